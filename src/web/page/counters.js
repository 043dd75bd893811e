// The counters on the page, as the artist points at them and selects on them: pointing (or the
// arrow keys) names a pixel's entry; on the new counter a click selects an entry (Shift or Ctrl
// adds and takes away), a double-click (two quick taps on a touch screen) the whole part as a
// magic wand grows it, and the keys Enter, P and C select, take the part and go to the colour;
// Alt+click on either counter (or a click or tap with the eyedropper on) picks a pixel's colour.
// This module owns the counters' events and turns them into actions.
import { HEIGHT, WIDTH } from "./colours.js";
import { pixelUnder } from "./draw.js";
import { isSelectKey, keyMove } from "./selection.js";

const $ = (id) => document.getElementById(id);

const DOUBLE_TAP_MILLISECONDS = 400;
const DOUBLE_TAP_DISTANCE = 24; // CSS pixels between the taps of a double tap

export function attachCounters(editor) {
  const { state } = editor;
  const apply = (action) => editor.apply(action);
  const entryAt = ({ column, row }) => state.counter?.pixels?.[row * WIDTH + column] ?? null;
  const adds = (event) => event.shiftKey || event.ctrlKey || event.metaKey || state.ui.adding;
  const waitingForShades = () => state.ui.mode === "shades";
  let pointerType = "mouse";

  function point(pixel) {
    apply({ type: "point", pointed: { on: "counter", ...pixel, entry: entryAt(pixel) } });
  }

  // A click or a tap on a pixel: the part whose shades to take, or an entry selected.
  function choose(pixel, adding) {
    const entry = entryAt(pixel);
    if (entry === null) return;
    if (waitingForShades()) {
      const source = editor.partAt(pixel.column, pixel.row);
      apply({ type: "takeShades", entry, source });
      return;
    }
    apply({ type: "select", how: "one", entry, toggling: adding });
  }

  const selectPart = (pixel, adding) => apply({ type: "select", how: "part", ...pixel, adding });

  // Alt+click (Option on a Mac), or any click or tap with the eyedropper on, picks a colour.
  const picks = (event) => event.altKey || state.ui.picking;
  const pick = (canvas, event) =>
    apply({ type: "pick", on: canvas.id === "before" ? "before" : "after",
      ...pixelUnder(canvas, event) });

  const before = $("before");
  before.addEventListener("click", (event) => {
    if (state.work && pointerType !== "touch" && picks(event)) pick(before, event);
  });
  before.addEventListener("pointerup", (event) => {
    if (state.work && event.pointerType === "touch" && state.ui.picking) pick(before, event);
  });

  for (const canvas of [$("before"), $("after")]) {
    // A click takes the keys here, without the browser scrolling the counter from under the
    // pointer to show it whole.
    canvas.addEventListener("mousedown", (event) => {
      event.preventDefault();
      canvas.focus({ preventScroll: true });
    });
    for (const type of ["pointermove", "pointerdown"]) {
      canvas.addEventListener(type, (event) => {
        pointerType = event.pointerType;
        point(pixelUnder(canvas, event));
      });
    }
    canvas.addEventListener("focus", () => state.work && point(state.ui.cursor));
    canvas.addEventListener("keydown", (event) => {
      if (!state.work) return;
      const moved = keyMove(event, state.ui.cursor, WIDTH, HEIGHT);
      if (!moved) return;
      event.preventDefault();
      point(moved);
    });
  }

  // Every counter that shows the work takes clicks as the large one: the new counter at any size.
  for (const canvas of [$("after"), $("after-actual")]) {
    // Mouse clicks only: taps are taken from their pointer events, at the finger's centre, since
    // a browser may move a tap's click to a nearby element.
    canvas.addEventListener("pointerdown", (event) => {
      pointerType = event.pointerType;
    });
    canvas.addEventListener("click", (event) => {
      if (!state.work || pointerType === "touch") return;
      if (picks(event)) pick(canvas, event);
      else choose(pixelUnder(canvas, event), adds(event));
    });
    canvas.addEventListener("dblclick", (event) => {
      if (!state.work || pointerType === "touch" || waitingForShades() || event.altKey) return;
      selectPart(pixelUnder(canvas, event), adds(event));
    });

    // Two taps in quick succession, near each other, are a double tap.
    let lastTap = null;
    canvas.addEventListener("pointerup", (event) => {
      if (!state.work || event.pointerType !== "touch") return;
      if (state.ui.picking) {
        pick(canvas, event);
        return;
      }
      const pixel = pixelUnder(canvas, event);
      const now = performance.now();
      const second = lastTap && now - lastTap.time < DOUBLE_TAP_MILLISECONDS &&
        Math.hypot(event.clientX - lastTap.x, event.clientY - lastTap.y) < DOUBLE_TAP_DISTANCE;
      lastTap = second ? null : { time: now, x: event.clientX, y: event.clientY };
      if (second) {
        if (!waitingForShades()) selectPart(pixel, state.ui.adding);
        return;
      }
      choose(pixel, state.ui.adding);
    });
  }

  const after = $("after");

  after.addEventListener("keydown", (event) => {
    if (!state.work) return;
    const pixel = state.ui.cursor;
    const key = event.key.toLowerCase();
    if (isSelectKey(event)) {
      event.preventDefault();
      choose(pixel, adds(event));
    } else if (key === "p") {
      event.preventDefault();
      selectPart(pixel, event.shiftKey);
    } else if (key === "c" && !event.ctrlKey && !event.metaKey) {
      event.preventDefault();
      if (state.ui.selection.entries.size === 0) return;
      // The colour field gives the focus back here after Enter.
      $("colour-text").dataset.returnTo = "after";
      $("colour-text").focus();
      $("colour-text").select();
    }
  });
}
