"use strict";
// This part: selecting what to recolour where the artist sees it, as palette panels and file
// lists do. A click selects one entry. In the colour table Shift-click takes the range from the
// last entry clicked, Ctrl-click (Cmd-click on a Mac) adds or takes away one, and a drag takes the
// range dragged over; on the counters and the sheet Shift- or Ctrl-click adds or takes away one.
// A double-click on the counter (two quick taps on a touch screen) takes the part around the
// pixel, as a magic wand grows it; in the table or on the sheet, the row of shades. Shift with
// a double-click adds instead. A touch screen has no Shift: "Add to the selection" makes taps
// add and take away. Only entries the sheet carries can be selected.

const DOUBLE_TAP_MILLISECONDS = 400;
const DOUBLE_TAP_DISTANCE = 24; // CSS pixels between the taps of a double tap

let addingByTouch = false;

const adds = (event) => event.shiftKey || event.ctrlKey || event.metaKey || addingByTouch;
const howAlike = () => Number($("alike").value);

function selectionChanged() {
  rebase();
  describeSelection();
  showControls();
  drawEdits();
}

// Replaces the selection, or adds to it; says why when nothing could be taken.
function selectEntries(entries, adding, why = "") {
  const carried = entries.filter((entry) => view.run.swatches.has(entry));
  view.selected = new Set(adding ? [...view.selected, ...carried] : carried);
  selectionChanged();
  if (why) $("selection").textContent = why;
}

// One entry: alone, or added and taken away.
function select(entry, toggling = false) {
  if (!view.run.swatches.has(entry)) {
    selectEntries(toggling ? [...view.selected] : [], false, `Palette entry ${entry} is not on ` +
      "the swatch sheet, so counterpal could not make a counter with it changed; it stays as it " +
      (toggling ? "is." : "is, and nothing is selected."));
    return;
  }
  view.anchor = entry;
  if (!toggling) {
    selectEntries([entry], false);
    return;
  }
  if (view.selected.has(entry)) view.selected.delete(entry);
  else view.selected.add(entry);
  selectionChanged();
}

// The entries from the last one clicked to `entry`, those the sheet carries.
function selectRange(entry, adding = false) {
  const from = view.anchor ?? entry;
  const [low, high] = from < entry ? [from, entry] : [entry, from];
  const range = Array.from({ length: high - low + 1 }, (_, i) => low + i);
  selectEntries(range, adding);
}

// The shades of one part, as the sheet holds them: a row of a grid. A single swatch is alone.
function rowOf(entry) {
  const swatch = view.run.swatches.get(entry);
  if (!swatch || swatch.region === 2) return [entry];
  const row = [];
  for (const [other, place] of view.run.swatches) {
    if (place.region === swatch.region && place.row === swatch.row) row.push(other);
  }
  return row;
}

function selectRow(entry, adding = false) {
  if (!view.run.swatches.has(entry)) {
    select(entry);
    return;
  }
  view.anchor = entry;
  selectEntries(rowOf(entry), adding);
}

// The part of the counter around a pixel, as the magic wand grows it with "How alike".
function selectPart(column, row, adding = false) {
  if (!view.entries) return;
  const entries = partOf(code, view.entries, view.table, column, row, howAlike());
  if (entries.length === 0) {
    selectEntries(adding ? [...view.selected] : [], false, `The part at column ${column}, row ` +
      `${row} uses no entry the swatch sheet sets, so it stays as it is.`);
    return;
  }
  view.anchor = entries[0];
  selectEntries(entries, adding);
}

function selectSimilar() {
  const similar = alikeEntriesOf(code, view.table, selectedEntries(), howAlike());
  selectEntries(similar, true);
}

function selectedEntries() {
  return [...view.selected].sort((a, b) => a - b);
}

function coloursOfSelection(table) {
  return coloursOfEntries(table, selectedEntries());
}

function describeSelection() {
  const entries = selectedEntries();
  if (entries.length === 0) {
    $("selection").textContent = "Click a pixel of the new counter, a cell of its colour table " +
      "or a swatch of the sheet to choose a colour to change. Double-click the counter for the " +
      "whole part; in the table, Shift-click takes a range and Ctrl-click adds one.";
    return;
  }
  if (entries.length === 1) {
    const swatch = view.run.swatches.get(entries[0]);
    $("selection").textContent = `Palette entry ${entries[0]} selected, ` +
      `${hexOf(view.table, entries[0])}: set by the swatch pixel at column ${swatch.column}, ` +
      `row ${swatch.row} from the top (${REGION_NAMES[swatch.region]}).`;
    return;
  }
  $("selection").textContent = `${entries.length} palette entries selected ` +
    `(${runsOf(entries)}): they change as one part, each keeping its lightness against the ` +
    "others.";
}

// --- Where the artist points ---------------------------------------------------------------

function cellEntry(event) {
  const cell = event.target.closest("[data-entry]");
  return view && cell ? Number(cell.dataset.entry) : null;
}

function swatchEntry(event) {
  if (!view) return null;
  const pixel = pixelUnder($("sheet"), event);
  return swatchAt(pixel.column, pixel.row);
}

// Mouse clicks only: taps are taken from their pointer events, at the finger's centre, since a
// browser may move a tap's click to a nearby element.
let pointerType = "mouse";
document.addEventListener("pointerdown", (event) => {
  pointerType = event.pointerType;
}, true);
const byTouch = () => pointerType === "touch";

// The new counter: a click selects, a double-click the part.
$("after").addEventListener("click", (event) => {
  if (!view || byTouch()) return;
  const { column, row } = pixelUnder($("after"), event);
  const entry = entryAt(column, row);
  if (entry === null || takeShadesFrom(entry, partUnder(column, row))) return;
  select(entry, adds(event));
});

// The entries of the part under a pixel that the sheet carries, for "Take the shades of…".
function partUnder(column, row) {
  if (!takingShades() || !view.entries) return null;
  return partOf(code, view.entries, view.table, column, row, howAlike());
}
$("after").addEventListener("dblclick", (event) => {
  if (!view || byTouch() || takingShades()) return;
  const { column, row } = pixelUnder($("after"), event);
  selectPart(column, row, adds(event));
});

// Two taps in quick succession, near each other, are a double tap.
let lastTap = null;
$("after").addEventListener("pointerup", (event) => {
  if (!view || event.pointerType !== "touch") return;
  const { column, row } = pixelUnder($("after"), event);
  const now = performance.now();
  const second = lastTap && now - lastTap.time < DOUBLE_TAP_MILLISECONDS &&
    Math.hypot(event.clientX - lastTap.x, event.clientY - lastTap.y) < DOUBLE_TAP_DISTANCE;
  lastTap = second ? null : { time: now, x: event.clientX, y: event.clientY };
  const entry = entryAt(column, row);
  if (entry === null) return;
  if (second) {
    if (!takingShades()) selectPart(column, row, addingByTouch);
    return;
  }
  if (!takeShadesFrom(entry, partUnder(column, row))) select(entry, addingByTouch);
});

$("after").addEventListener("keydown", (event) => {
  if (!view) return;
  const { column, row } = view.cursor;
  const entry = entryAt(column, row);
  if (isSelectKey(event) && entry !== null) {
    event.preventDefault();
    if (!takeShadesFrom(entry, partUnder(column, row))) select(entry, adds(event));
  } else if (event.key.toLowerCase() === "p") {
    event.preventDefault();
    selectPart(column, row, event.shiftKey);
  } else if (event.key.toLowerCase() === "c" && !event.ctrlKey && !event.metaKey) {
    event.preventDefault();
    chooseColourFrom($("after"));
  }
});

// The colour table: clicks, ranges, toggles and drags.
let dragFrom = null;
let dragged = false;
$("palette-after").addEventListener("pointerdown", (event) => {
  const entry = cellEntry(event);
  if (entry === null || event.pointerType !== "mouse" || event.button !== 0) return;
  dragFrom = entry;
  dragged = false;
});
$("palette-after").addEventListener("pointerover", (event) => {
  const entry = cellEntry(event);
  if (dragFrom === null || entry === null || entry === dragFrom || !(event.buttons & 1)) return;
  dragged = true;
  view.anchor = dragFrom;
  selectRange(entry, event.ctrlKey || event.metaKey);
});
document.addEventListener("pointerup", () => {
  dragFrom = null;
});
$("palette-after").addEventListener("click", (event) => {
  const entry = cellEntry(event);
  if (entry === null) return;
  if (dragged) {
    dragged = false;
    return;
  }
  if (takeShadesFrom(entry)) return;
  if (event.shiftKey) selectRange(entry, event.ctrlKey || event.metaKey);
  else select(entry, event.ctrlKey || event.metaKey || addingByTouch);
});
// Two taps on neighbouring cells are no double-click.
$("palette-after").addEventListener("dblclick", (event) => {
  const entry = cellEntry(event);
  if (entry !== null && !takingShades() && !byTouch()) selectRow(entry, adds(event));
});
$("palette-after").addEventListener("keydown", (event) => {
  if (!view || !isSelectKey(event)) return;
  event.preventDefault();
  const entry = view.pointedCell;
  if (takeShadesFrom(entry)) return;
  if (event.shiftKey) selectRange(entry, event.ctrlKey || event.metaKey);
  else select(entry, event.ctrlKey || event.metaKey);
});

// The sheet: a swatch, or its row.
$("sheet").addEventListener("click", (event) => {
  const entry = swatchEntry(event);
  if (entry === null || takeShadesFrom(entry)) return;
  select(entry, adds(event));
});
$("sheet").addEventListener("dblclick", (event) => {
  const entry = swatchEntry(event);
  if (entry !== null && !takingShades() && !byTouch()) selectRow(entry, adds(event));
});

$("select-row").addEventListener("click", () => {
  const entries = selectedEntries();
  if (entries.length > 0) selectRow(entries[0]);
});
$("select-similar").addEventListener("click", selectSimilar);
$("add-mode").addEventListener("click", () => {
  addingByTouch = !addingByTouch;
  $("add-mode").setAttribute("aria-pressed", String(addingByTouch));
});
$("alike").addEventListener("input", () => {
  $("alike-value").textContent = Number($("alike").value).toFixed(2);
});
