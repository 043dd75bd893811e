// The swatch sheet, as the artist points at it: a swatch names the entry it sets and where that
// entry shows on the counter; a click selects its entry (Shift or Ctrl adds and takes away), a
// double-click the row of shades it stands in; Alt+click (or the eyedropper) picks the colour of
// any pixel of it. This module owns the sheet's events.
import { pixelUnder } from "./draw.js";

const $ = (id) => document.getElementById(id);

export function attachSheet(editor) {
  const { state } = editor;
  const apply = (action) => editor.apply(action);
  const sheet = $("sheet");
  const swatchAt = ({ column, row }) => {
    for (const [entry, swatch] of state.swatches) {
      if (swatch.column === column && swatch.row === row) return entry;
    }
    return null;
  };
  const swatchUnder = (event) => (state.work ? swatchAt(pixelUnder(sheet, event)) : null);
  const adds = (event) => event.shiftKey || event.ctrlKey || event.metaKey || state.ui.adding;
  let pointerType = "mouse";

  for (const type of ["pointermove", "pointerdown"]) {
    sheet.addEventListener(type, (event) => {
      pointerType = event.pointerType;
      if (!state.work) return;
      const pixel = pixelUnder(sheet, event);
      apply({ type: "point", pointed: { on: "sheet", ...pixel, entry: swatchAt(pixel) } });
    });
  }
  // Alt+click, or a click or tap with the eyedropper on, picks the colour under the pointer,
  // swatch or not.
  sheet.addEventListener("click", (event) => {
    if (state.work && (event.altKey || state.ui.picking)) {
      apply({ type: "pick", on: "sheet", ...pixelUnder(sheet, event) });
      return;
    }
    const entry = swatchUnder(event);
    if (entry === null) return;
    if (state.ui.mode === "shades") apply({ type: "takeShades", entry });
    else apply({ type: "select", how: "one", entry, toggling: adds(event) });
  });
  sheet.addEventListener("dblclick", (event) => {
    const entry = swatchUnder(event);
    if (entry === null || state.ui.mode === "shades" || pointerType === "touch" ||
        event.altKey) {
      return;
    }
    apply({ type: "select", how: "row", entry, adding: adds(event) });
  });
}
