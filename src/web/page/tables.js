// The colour tables, as palette panels and file lists take clicks: pointing, a tap or the keys
// tell a cell's entry and colours; in the table after, a click selects an entry, Shift-click the
// range from the last one clicked, Ctrl-click (Cmd on a Mac) adds or takes away one, a drag the
// range dragged over, a double-click the row of shades the sheet holds for that part. This module
// owns the tables' events and turns them into actions.
import { ENTRIES } from "./colours.js";
import { TABLE_COLUMNS } from "./draw.js";
import { isSelectKey, keyMove } from "./selection.js";

const $ = (id) => document.getElementById(id);

export function attachTables(editor) {
  const { state } = editor;
  const apply = (action) => editor.apply(action);
  const cellEntry = (event) => {
    const cell = event.target.closest("[data-entry]");
    return state.work && cell ? Number(cell.dataset.entry) : null;
  };
  const point = (entry) => apply({ type: "point", pointed: { on: "table", entry } });
  const toggles = (event) => event.ctrlKey || event.metaKey;

  // A click (or Enter) on a cell: the row whose shades to take, a range, or an entry.
  function choose(entry, event, adding) {
    if (state.ui.mode === "shades") {
      apply({ type: "takeShades", entry });
    } else if (event.shiftKey) {
      apply({ type: "select", how: "range", entry, adding: toggles(event) });
    } else {
      apply({ type: "select", how: "one", entry, toggling: adding });
    }
  }

  for (const table of [$("palette-before"), $("palette-after")]) {
    // A click takes the keys here, without the browser scrolling the table from under the
    // pointer to show it whole.
    table.addEventListener("mousedown", (event) => {
      event.preventDefault();
      table.focus({ preventScroll: true });
    });
    for (const type of ["pointerover", "pointerdown"]) {
      table.addEventListener(type, (event) => {
        const entry = cellEntry(event);
        if (entry !== null) point(entry);
      });
    }
    table.addEventListener("focus", () => state.work && point(state.ui.pointedCell));
    table.addEventListener("keydown", (event) => {
      if (!state.work) return;
      const cell = state.ui.pointedCell;
      const at = { column: cell % TABLE_COLUMNS, row: Math.floor(cell / TABLE_COLUMNS) };
      const moved = keyMove(event, at, TABLE_COLUMNS, ENTRIES / TABLE_COLUMNS);
      if (moved) {
        event.preventDefault();
        point(moved.row * TABLE_COLUMNS + moved.column);
      } else if (table.id === "palette-after" && isSelectKey(event)) {
        event.preventDefault();
        choose(cell, event, toggles(event));
      }
    });
  }

  const after = $("palette-after");
  let pointerType = "mouse";
  let dragFrom = null;
  let dragged = false;
  after.addEventListener("pointerdown", (event) => {
    pointerType = event.pointerType;
    const entry = cellEntry(event);
    if (entry === null || event.pointerType !== "mouse" || event.button !== 0) return;
    dragFrom = entry;
    dragged = false;
  });
  after.addEventListener("pointerover", (event) => {
    const entry = cellEntry(event);
    if (dragFrom === null || entry === null || entry === dragFrom || !(event.buttons & 1)) return;
    dragged = true;
    apply({ type: "select", how: "range", entry, from: dragFrom, adding: toggles(event) });
  });
  document.addEventListener("pointerup", () => {
    dragFrom = null;
  });
  after.addEventListener("click", (event) => {
    const entry = cellEntry(event);
    if (entry === null) return;
    if (dragged) {
      dragged = false;
      return;
    }
    choose(entry, event, toggles(event) || state.ui.adding);
  });
  // Two taps on neighbouring cells are no double-click.
  after.addEventListener("dblclick", (event) => {
    const entry = cellEntry(event);
    if (entry === null || state.ui.mode === "shades" || pointerType === "touch") return;
    apply({ type: "select", how: "row", entry, adding: event.shiftKey || toggles(event) ||
      state.ui.adding });
  });
}
