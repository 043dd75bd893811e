"use strict";
// This part: exploring and recolouring the counter shown. The artist points at a pixel to learn
// its palette entry, selects entries where they see them (a pixel, a cell of the colour table, a
// swatch of the sheet) and changes their colour; the counter code computes every colour. Each
// change is a snapshot of the whole colour table in a history, for Undo and Redo, and after each
// the counter code makes the two files offered.

let code = null; // the counter code, once loaded
let view = null; // the counter shown and being edited: see startEditing

const EDIT_CONTROLS = ["colour", "colour-text", "hue", "saturation", "lightness", "select-row",
  "select-similar", "ramp-dark", "ramp-light", "ramp-hue-shift", "make-ramp", "take-shades"];

// `run` is the counter code's outcome for the files given; `given` the colour table the edits
// start from (the new counter's, the prototype's own, or a palette file's); `sheet` the 24-bit
// sheet whose swatches the downloads repaint (null: a blank one); `lines` the console lines to
// show before any change (null: those of counterpal on the sheet offered).
function startEditing({ run, prototype, given, entries, sheetImage, sheet, lines }) {
  view = {
    run, prototype, given, entries, sheetImage, sheet,
    table: given.slice(),
    before: tableOf(prototype, run.paletteStart),
    history: [{ table: given.slice(), label: "the colours given" }],
    at: 0,
    saved: given.slice(),
    selected: new Set(),
    base: null, // the table and the selection's colours when the change under way began
    cursor: { column: 0, row: 0 },
    pointedSwatch: null,
    pointedEntry: null, // outlined on the new counter: pointed at on the sheet or a table
    pointedCell: 0, // where the keys move from in the colour tables
    urls: [],
    versions: [],
    comparing: null, // the version shown in place of the current colours
    workId: `${Date.now()}-${Math.random().toString(36).slice(2)}`, // its place in storage
  };
  fillPalette($("palette-before"), view.before);
  if (viewName !== "normal") drawBefore();
  rebase();
  describeSelection();
  showControls();
  drawEdits();
  offerDownloads(lines);
  showHistoryButtons();
  showVersions();
}

function stopEditing() {
  if (view) view.urls.forEach((url) => URL.revokeObjectURL(url));
  view = null;
  clearTimeout(settling);
  $("pointed-live").textContent = "";
  hideCursors();
}

// Changes neither downloaded nor kept in the browser's storage, which would be lost.
function hasUnsavedChanges() {
  return view !== null && !sameColours(view.table, view.saved) && !isKept();
}

function sameColours(first, second) {
  return first.every((value, i) => value === second[i]);
}

// --- What is drawn -------------------------------------------------------------------------

// The counters and the sheet are drawn as the chosen view shows them; the tables as they are.
// What the sentence under the pictures says is said again of the colours as they are now.
function drawEdits() {
  drawAfter();
  drawSheetAsShown();
  fillPalette($("palette-after"), view.table, { carried: new Set(view.run.swatches.keys()),
    selected: view.selected });
  if (view.pointedSentence) $("pointed").textContent = view.pointedSentence();
}

// Outlines can be hidden, to see a one-pixel border being edited as it is.
const outlined = () => $("show-outlines").checked;

function drawAfter() {
  if (!view.entries) return;
  const compared = view.versions[view.comparing];
  const table = shownTable(compared ? compared.table : view.table);
  $("after-figure").classList.toggle("comparing", Boolean(compared));
  $("comparing").textContent = compared ? `Showing \u201c${compared.name}\u201d, not the ` +
    "current colours: press Compare again to go back." : "";
  drawCounter($("after"), view.entries, table, outlined() ? view.selected : new Set(),
    outlined() ? view.pointedEntry : null);
  drawActual($("after-actual"), view.entries, table);
  drawActual($("editing-view"), view.entries, table);
}

function drawSheetAsShown() {
  drawSheet($("sheet"), shownSheetImage(), view.run.swatches, shownTable(view.table),
    outlined() ? view.selected : new Set(), outlined() ? view.pointedSwatch : null);
}

$("show-outlines").addEventListener("change", () => {
  if (view) drawEdits();
});

// --- Pointing ------------------------------------------------------------------------------

// What is pointed at shows in #pointed at once, and is spoken once the pointer rests a moment,
// not for every pixel it crosses.
const SETTLE_MILLISECONDS = 500;
let settling = 0;

// `sentence` gives what is pointed at, and is asked again after every change.
function tell(sentence) {
  view.pointedSentence = sentence;
  const text = sentence();
  $("pointed").textContent = text;
  clearTimeout(settling);
  settling = setTimeout(() => {
    $("pointed-live").textContent = text;
  }, SETTLE_MILLISECONDS);
}

function entryAt(column, row) {
  return view.entries ? view.entries[row * WIDTH + column] : null;
}

// "#3a7bd5 (before: #112233)": the entry's colour now and in the prototype.
function coloursOf(entry) {
  const now = hexOf(view.table, entry);
  const before = hexOf(view.before, entry);
  return now === before ? `${now} (as before)` : `${now} (before: ${before})`;
}

function swatchPlace(swatch) {
  return `the swatch pixel at column ${swatch.column}, row ${swatch.row} from the top ` +
    `(${REGION_NAMES[swatch.region]})`;
}

function pixelsOf(entry) {
  if (!view.entries) return "";
  const count = view.entries.reduce((sum, each) => sum + (each === entry ? 1 : 0), 0);
  if (count === 0) return "; no pixel of the counter has it";
  return `; it colours ${count} ${count === 1 ? "pixel" : "pixels"} of the counter` +
    (outlined() ? ", outlined in blue" : "");
}

// Marks what is pointed at: the swatch on the sheet, the entry's cells, its pixels on the new
// counter when pointed at elsewhere than on a counter.
function showPointed(entry, swatch, counterEntry) {
  const redrawCounter = counterEntry !== view.pointedEntry;
  view.pointedSwatch = swatch;
  view.pointedEntry = counterEntry;
  if (redrawCounter) drawAfter();
  drawSheetAsShown();
  markPointedCells(entry);
}

function point(column, row) {
  if (!view) return;
  view.cursor = { column, row };
  showCursor(column, row);
  const where = `Column ${column}, row ${row} from the top`;
  const entry = entryAt(column, row);
  if (entry === null) {
    tell(() => `${where}: this browser cannot tell its palette entry.`);
    return;
  }
  const swatch = view.run.swatches.get(entry);
  tell(() => swatch
    ? `${where}: palette entry ${entry}, ${coloursOf(entry)}, set by ${swatchPlace(swatch)}.`
    : `${where}: palette entry ${entry}, ${hexOf(view.table, entry)}, kept from the prototype.`);
  showPointed(entry, swatch ?? null, null);
}

function swatchAt(column, row) {
  for (const [entry, swatch] of view.run.swatches) {
    if (swatch.column === column && swatch.row === row) return entry;
  }
  return null;
}

function pointSheet(column, row) {
  if (!view) return;
  hideCursors();
  const entry = swatchAt(column, row);
  if (entry === null) {
    tell(() => `Column ${column}, row ${row} of the sheet: not a swatch; counterpal does not ` +
      "read this pixel.");
    showPointed(null, null, null);
    return;
  }
  const swatch = view.run.swatches.get(entry);
  tell(() => `The swatch pixel at column ${column}, row ${row} from the top ` +
    `(${REGION_NAMES[swatch.region]}) sets palette entry ${entry}, ${coloursOf(entry)}` +
    `${pixelsOf(entry)}.`);
  showPointed(entry, swatch, entry);
}

function pointEntry(entry) {
  if (!view) return;
  hideCursors();
  view.pointedCell = entry;
  const swatch = view.run.swatches.get(entry);
  tell(() => `Palette entry ${entry}, ${coloursOf(entry)}, ` +
    (swatch ? `set by ${swatchPlace(swatch)}` : "kept from the prototype") +
    `${pixelsOf(entry)}.`);
  showPointed(entry, swatch ?? null, entry);
}

// Arrow keys step a pixel, with Shift eight; Home and End go to the row's ends.
const KEY_STEPS = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
const SHIFT_STEP = 8;

function keyMove(event, { column, row }, width, height) {
  if (event.key === "Home") return { column: 0, row };
  if (event.key === "End") return { column: width - 1, row };
  const step = KEY_STEPS[event.key];
  if (!step) return null;
  const size = event.shiftKey ? SHIFT_STEP : 1;
  return {
    column: Math.min(Math.max(column + step[0] * size, 0), width - 1),
    row: Math.min(Math.max(row + step[1] * size, 0), height - 1),
  };
}

const isSelectKey = (event) => event.key === "Enter" || event.key === " ";

for (const canvas of [$("before"), $("after")]) {
  canvas.addEventListener("pointermove", (event) => {
    const pixel = pixelUnder(canvas, event);
    point(pixel.column, pixel.row);
  });
  canvas.addEventListener("pointerdown", (event) => {
    const pixel = pixelUnder(canvas, event);
    point(pixel.column, pixel.row);
  });
  canvas.addEventListener("focus", () => view && point(view.cursor.column, view.cursor.row));
  canvas.addEventListener("keydown", (event) => {
    if (!view) return;
    const moved = keyMove(event, view.cursor, WIDTH, HEIGHT);
    if (moved) {
      event.preventDefault();
      point(moved.column, moved.row);
      return;
    }
  });
}

for (const type of ["pointermove", "pointerdown"]) {
  $("sheet").addEventListener(type, (event) => {
    const pixel = pixelUnder($("sheet"), event);
    pointSheet(pixel.column, pixel.row);
  });
}

// The colour tables: pointing, a tap or the keys tell a cell's entry and colours.
for (const table of [$("palette-before"), $("palette-after")]) {
  for (const type of ["pointerover", "pointerdown"]) {
    table.addEventListener(type, (event) => {
      const entry = cellEntry(event);
      if (entry !== null) pointEntry(entry);
    });
  }
  table.addEventListener("focus", () => view && pointEntry(view.pointedCell));
  table.addEventListener("keydown", (event) => {
    if (!view) return;
    const at = { column: view.pointedCell % TABLE_COLUMNS,
      row: Math.floor(view.pointedCell / TABLE_COLUMNS) };
    const moved = keyMove(event, at, TABLE_COLUMNS, ENTRIES / TABLE_COLUMNS);
    if (moved) {
      event.preventDefault();
      pointEntry(moved.row * TABLE_COLUMNS + moved.column);
      return;
    }
  });
}

// --- Changing ------------------------------------------------------------------------------

function rgbOfHex(text) {
  const digits = /^#?([0-9a-f]{6})$/i.exec(text.trim());
  if (!digits) return null;
  const value = parseInt(digits[1], 16);
  return [value >> 16, (value >> 8) & 0xff, value & 0xff];
}

// Where the change under way began: the table, and the selection's colours in it.
function rebase() {
  view.base = { table: view.table.slice(), colours: coloursOfSelection(view.table) };
}

function showControls() {
  const none = view.selected.size === 0;
  for (const id of EDIT_CONTROLS) $(id).disabled = none;
  showMakingControls();
  if (none) return;
  const average = averageColour(code, view.base.colours);
  const hex = view.selected.size === 1 ? hexOf(view.table, selectedEntries()[0])
    : hexOfRgb(average.rgb);
  $("colour").value = hex;
  $("colour-text").value = hex;
  showSliders(hslOf(code, rgbOfHex(hex)));
}

// Hue in degrees, saturation and lightness in percent, as paint programs show a colour: those of
// the selection's average (its one colour, when alone). Each track shows the colours its places
// would give the selection.
const SLIDERS = ["hue", "saturation", "lightness"];

function showSliders([hue, saturation, lightness]) {
  $("hue").value = String(Math.round(hue));
  $("saturation").value = String(Math.round(saturation * 100));
  $("lightness").value = String(Math.round(lightness * 100));
  showSliderValues();
}

function sliderHsl() {
  return [Number($("hue").value), Number($("saturation").value) / 100,
    Number($("lightness").value) / 100];
}

function showSliderValues() {
  const [hue, saturation, lightness] = sliderHsl();
  $("hue-value").textContent = `${Math.round(hue)}\u00b0`;
  $("saturation-value").textContent = `${Math.round(saturation * 100)}%`;
  $("lightness-value").textContent = `${Math.round(lightness * 100)}%`;
  paintTracks([hue, saturation, lightness]);
}

function paintTracks(hsl) {
  const stops = { hue: [0, 360, 12], saturation: [0, 1, 4], lightness: [0, 1, 10] };
  SLIDERS.forEach((id, place) => {
    const [from, to, steps] = stops[id];
    const colours = [];
    for (let step = 0; step <= steps; step += 1) {
      const at = [...hsl];
      at[place] = from + ((to - from) * step) / steps;
      colours.push(hexOfRgb(rgbOfHsl(code, at)));
    }
    $(id).style.background = `linear-gradient(to right, ${colours.join(", ")})`;
  });
}

// Shows the selection's colours as `compute` moves them from where the change began; nothing
// is kept until commit().
function preview(compute) {
  if (!view || view.selected.size === 0) return;
  const started = performance.now();
  const moved = compute(view.base.colours);
  view.table = view.base.table.slice();
  selectedEntries().forEach((entry, i) => view.table.set(moved.subarray(i * 3, i * 3 + 3),
    entry * 3));
  drawEdits();
  // Read by the benchmark: from a change to the counter drawn.
  document.body.dataset.changeMilliseconds = String(performance.now() - started);
}

// The selection moved to a colour, as the colour control, the sliders and the choices move it;
// what that took beyond the move is said.
function previewColour(rgb) {
  preview((colours) => recolourTo(code, colours, rgb));
  const { broughtIntoSrgb, narrowed } = lastAdjustments(code);
  const said = [];
  if (narrowed) said.push("the shades' spread of lightness was narrowed to fit between black and white");
  if (broughtIntoSrgb > 0) {
    said.push(`${broughtIntoSrgb} of the ${view.selected.size} colours lost some saturation to ` +
      "fit what a screen shows");
  }
  $("adjusted").textContent = said.length ? `To reach ${hexOfRgb(rgb)}, ${said.join(", and ")}.`
    : "";
}

// A step of the history. Steps with the same `mergeKey` in quick succession (a run of key presses
// on a slider) are one step.
const MERGE_MILLISECONDS = 2000;

// `label` says what the step did, in the history list.
function commit(label, mergeKey = null) {
  if (!view || sameColours(view.table, view.history[view.at].table)) return;
  const now = performance.now();
  const last = view.lastCommit;
  const merging = mergeKey !== null && last && last.key === mergeKey &&
    now - last.time < MERGE_MILLISECONDS && view.at === view.history.length - 1 && view.at > 0;
  const step = { table: view.table.slice(), label };
  if (merging) {
    view.history[view.at] = step;
  } else {
    view.history.splice(view.at + 1);
    view.history.push(step);
    view.at = view.history.length - 1;
  }
  view.lastCommit = { key: mergeKey, time: now };
  historyMoved();
}

// "entry 40", "entries 10–73": the selection, for a step's label.
function selectionLabel() {
  const entries = selectedEntries();
  return `${entries.length === 1 ? "entry" : "entries"} ${runsOf(entries)}`;
}

function historyMoved() {
  rebase();
  describeSelection();
  showControls();
  drawEdits();
  offerDownloads();
  showHistoryButtons();
  keepWork();
}

$("colour").addEventListener("input", () => {
  $("colour-text").value = $("colour").value;
  previewColour(rgbOfHex($("colour").value));
});
$("colour").addEventListener("change", () =>
  commit(`${selectionLabel()} \u2192 ${$("colour").value}`));

// The colour field, reached from the counter by the key C, gives the focus back after Enter.
let returnFocusTo = null;

function chooseColourFrom(element) {
  if (view.selected.size === 0) return;
  returnFocusTo = element;
  $("colour-text").focus();
  $("colour-text").select();
}

$("colour-text").addEventListener("change", () => {
  const rgb = rgbOfHex($("colour-text").value);
  if (!rgb) {
    $("selection").textContent = `"${$("colour-text").value}" is no colour: give one as ` +
      "#rrggbb, for instance #3a7bd5.";
    $("colour-text").value = $("colour").value;
    return;
  }
  $("colour").value = hexOfRgb(rgb);
  previewColour(rgb);
  commit(`${selectionLabel()} \u2192 ${hexOfRgb(rgb)}`);
  if (returnFocusTo) returnFocusTo.focus({ preventScroll: true });
  returnFocusTo = null;
});
$("colour-text").addEventListener("blur", () => {
  returnFocusTo = null;
});

for (const id of SLIDERS) {
  $(id).addEventListener("input", () => {
    previewColour(rgbOfHsl(code, sliderHsl()));
    showSliderValues();
  });
  $(id).addEventListener("change", () =>
    commit(`${selectionLabel()}: ${id} ${$(`${id}-value`).textContent}`, id));
}

// --- History -------------------------------------------------------------------------------

// Goes to a step of the history: Undo and Redo walk the list one step at a time.
function goTo(step) {
  if (!view || step < 0 || step >= view.history.length || step === view.at) return;
  view.at = step;
  view.table = view.history[step].table.slice();
  view.lastCommit = null;
  historyMoved();
}

const undo = () => view && goTo(view.at - 1);
const redo = () => view && goTo(view.at + 1);

function backToGiven() {
  if (!view) return;
  view.table = view.given.slice();
  commit("back to the colours given");
}

function showHistoryButtons() {
  $("undo").disabled = view.at === 0;
  $("redo").disabled = view.at === view.history.length - 1;
  $("reset").disabled = sameColours(view.table, view.given);
  showHistoryList();
}

// Every step, oldest first, each a button that goes back (or forward) to it. The list is
// brought up to date from the first step that differs, so that a step added to an hour's
// history costs one item, not the whole list again.
let shownSteps = [];

function showHistoryList() {
  const list = $("history");
  let same = 0;
  while (same < shownSteps.length && same < view.history.length &&
    shownSteps[same] === view.history[same]) same += 1;
  while (list.children.length > same) list.lastElementChild.remove();
  list.append(...view.history.slice(same).map((step, i) => historyItem(step, same + i)));
  shownSteps = view.history.slice();
  list.querySelector('[aria-current="step"]')?.removeAttribute("aria-current");
  const current = list.children[view.at];
  current?.firstElementChild.setAttribute("aria-current", "step");
  current?.scrollIntoView({ block: "nearest" });
}

function historyItem(step, index) {
  const button = document.createElement("button");
  button.type = "button";
  button.textContent = step.label;
  button.dataset.step = String(index);
  const item = document.createElement("li");
  item.append(button);
  return item;
}

$("history").addEventListener("click", (event) => {
  const button = event.target.closest("button[data-step]");
  if (button) goTo(Number(button.dataset.step));
});

$("undo").addEventListener("click", undo);
$("redo").addEventListener("click", redo);
$("reset").addEventListener("click", backToGiven);

document.addEventListener("keydown", (event) => {
  if (!view || !(event.ctrlKey || event.metaKey)) return;
  if (event.target instanceof HTMLInputElement && event.target.type === "text") return;
  const key = event.key.toLowerCase();
  if (key === "z" && !event.shiftKey) {
    event.preventDefault();
    undo();
  } else if ((key === "z" && event.shiftKey) || key === "y") {
    event.preventDefault();
    redo();
  }
});

// --- Taking it away ------------------------------------------------------------------------

// Every file of a colour table, made by the counter code: the sheet by the extraction (into the
// artist's own sheet, when there is one), the counter by the splice of that sheet into the
// prototype, as counterpal would, and the palette files.
function filesOf(table) {
  const pair = recolouredPair(code, view.prototype, table, view.sheet);
  const files = [
    { link: "download-counter", name: "counter_NEW.bmp", bytes: pair.counter, type: "image/bmp" },
    { link: "download-sheet", name: "swatch_NEW.bmp", bytes: pair.sheet, type: "image/bmp" },
  ];
  for (const link of document.querySelectorAll("a[data-format]")) {
    files.push({ link: link.id, name: link.download, type: "application/octet-stream",
      bytes: paletteFile(code, table, Number(link.dataset.format)) });
  }
  return { files, lines: pair.lines };
}

// A file offered by a link, its address kept to be let go with the next.
function offer(link, bytes, type, urls) {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  urls.push(url);
  link.href = url;
}

// Everything of the table as it stands, each file on its own and all in one .zip: a browser asks
// before a page's eleventh download, and an afternoon of recolouring would meet that question.
// What counterpal prints is shown at once; the files and their addresses (some 5 ms) are made
// once the frame that shows the change is drawn, or sooner when a download is reached for.
let downloadsDue = false;

function offerDownloads(lines) {
  const printed = lines ?? recolouredPair(code, view.prototype, view.table, view.sheet).lines;
  $("lines").textContent = printed.join("\n");
  $("downloads-hint").textContent = sameColours(view.table, view.given)
    ? "counterpal gives this counter from this swatch sheet and your prototype."
    : "With your changes: counterpal gives this counter from this swatch sheet and your prototype.";
  if (downloadsDue) return;
  downloadsDue = true;
  document.body.dataset.downloadsDue = "";
  requestAnimationFrame(() => setTimeout(makeDownloads));
}

function makeDownloads() {
  if (!downloadsDue) return;
  downloadsDue = false;
  delete document.body.dataset.downloadsDue;
  if (!view) return;
  const made = filesOf(view.table);
  view.urls.forEach((url) => URL.revokeObjectURL(url));
  view.urls = [];
  for (const file of made.files) offer($(file.link), file.bytes, file.type, view.urls);
  offer($("download-all"), zipOf(code, made.files), "application/zip", view.urls);
}

// A download pointed at, focused or clicked is brought up to date first.
for (const type of ["pointerdown", "focusin", "click"]) {
  $("result").addEventListener(type, (event) => {
    if (event.target.closest("a[download]")) makeDownloads();
  }, true);
}

for (const id of ["download-counter", "download-sheet", "download-all"]) {
  $(id).addEventListener("click", () => {
    if (view) view.saved = view.table.slice();
  });
}

window.addEventListener("beforeunload", (event) => {
  if (!hasUnsavedChanges()) return;
  event.preventDefault();
  event.returnValue = "";
});
