"use strict";
// This part: making colours as painters make them, and seeing the counter as players will. A
// ramp between two colours, the shades of another part and the artist's own palette as choices
// each give the selection new colours in one step of Undo; a view draws the counters and the
// sheet in values alone or as dichromats see them, and never touches the downloads. The counter
// code computes every colour.

// --- A ramp --------------------------------------------------------------------------------

// The ends follow the selection (its darkest and lightest colours) until the artist picks one.
let rampEndsPicked = false;

function showRampEnds() {
  if (rampEndsPicked || view.selected.size === 0) return;
  const entries = selectedEntries();
  const order = lightnessOrderOf(code, coloursOfEntries(view.table, entries));
  $("ramp-dark").value = hexOf(view.table, entries[order[0]]);
  $("ramp-light").value = hexOf(view.table, entries[order[order.length - 1]]);
}

function makeRamp() {
  const dark = rgbOfHex($("ramp-dark").value);
  const light = rgbOfHex($("ramp-light").value);
  const hueShift = Number($("ramp-hue-shift").value) || 0;
  timed("rampMilliseconds", () => {
    preview((colours) => rampOf(code, colours, dark, light, hueShift));
    commit(`${selectionLabel()} \u2192 a ramp from ${hexOfRgb(dark)} to ${hexOfRgb(light)}` +
      (hueShift ? `, bent ${hueShift}\u00b0` : ""));
  });
}

for (const id of ["ramp-dark", "ramp-light"]) {
  $(id).addEventListener("input", () => {
    rampEndsPicked = true;
  });
}
$("make-ramp").addEventListener("click", makeRamp);

// Read by the benchmark: from a change asked for to the counter drawn.
function timed(name, work) {
  const started = performance.now();
  work();
  document.body.dataset[name] = String(performance.now() - started);
}

// --- The shades of another part ------------------------------------------------------------

let shadesWanted = false;

const takingShades = () => shadesWanted;

function waitForShades(on) {
  shadesWanted = on;
  $("take-shades").setAttribute("aria-pressed", String(on));
  if (on) {
    $("selection").textContent = "Now click the part whose shades to take: on the new counter " +
      "the whole part under the pointer, in its colour table or on the sheet the row of shades. " +
      "Esc or the button again stops.";
  } else if (view) {
    describeSelection();
  }
}

// The click that answers "Take the shades of…": the selection takes the shades of `source`, or
// of the row of `entry`. False when no such click is awaited.
function takeShadesFrom(entry, source = null) {
  if (!shadesWanted) return false;
  waitForShades(false);
  if (!view.run.swatches.has(entry)) {
    $("selection").textContent = `Palette entry ${entry} is not on the swatch sheet; click a ` +
      "part the sheet sets to take its shades.";
    return true;
  }
  source ??= rowOf(entry);
  const shades = coloursOfEntries(view.table, source);
  const label = `${selectionLabel()} \u2192 the shades of entries ${runsOf(source)}`;
  preview((colours) => takeShadesOf(code, colours, shades));
  commit(label);
  $("selection").textContent = `The ${view.selected.size} selected entries took the shades ` +
    `of entries ${runsOf(source)}, in order of lightness.`;
  return true;
}

$("take-shades").addEventListener("click", () => waitForShades(!shadesWanted));
document.addEventListener("keydown", (event) => {
  if (event.key === "Escape" && shadesWanted) waitForShades(false);
});

function coloursOfEntries(table, entries) {
  const colours = new Uint8Array(entries.length * 3);
  entries.forEach((entry, i) => colours.set(table.subarray(entry * 3, entry * 3 + 3), i * 3));
  return colours;
}

// "2–15, 30": entries in runs.
function runsOf(entries) {
  const sorted = [...entries].sort((a, b) => a - b);
  const runs = [];
  for (const entry of sorted) {
    const last = runs[runs.length - 1];
    if (last && entry === last[1] + 1) last[1] = entry;
    else runs.push([entry, entry]);
  }
  return runs.map(([from, to]) => from === to ? `${from}` : `${from}\u2013${to}`).join(", ");
}

// --- The artist's palette as choices -------------------------------------------------------

// They stay while new files are given, until another palette brings others.
const choices = { colours: new Uint8Array(0), names: [], from: "" };

function keepChoices(palette, fileName) {
  choices.colours = palette.colours;
  choices.names = palette.names;
  choices.from = fileName;
  showChoices();
}

function choicesSentence() {
  const count = choices.colours.length / 3;
  return `The ${count} ${count === 1 ? "colour" : "colours"} of ${choices.from} are your ` +
    "choices";
}

function showChoices() {
  const count = choices.colours.length / 3;
  $("choices-field").hidden = count === 0;
  $("choices-caption").textContent = `${choicesSentence()}: click one to give it to the ` +
    "selection, or fit the selection to the nearest of them.";
  const buttons = [];
  for (let i = 0; i < count; i += 1) {
    const hex = hexOf(choices.colours, i);
    const button = document.createElement("button");
    button.type = "button";
    button.dataset.colour = hex;
    button.style.background = hex;
    // A name from the file is text, never markup.
    const label = choices.names[i] ? `${choices.names[i]} (${hex})` : hex;
    button.title = label;
    const name = document.createElement("span");
    name.className = "for-screen-readers";
    name.textContent = label;
    button.append(name);
    buttons.push(button);
  }
  $("choices").replaceChildren(...buttons);
}

$("choices").addEventListener("click", (event) => {
  const button = event.target.closest("button[data-colour]");
  if (!button || !view) return;
  if (view.selected.size === 0) {
    $("selection").textContent = "Select the entries to colour first, then click a choice.";
    return;
  }
  const rgb = rgbOfHex(button.dataset.colour);
  $("colour").value = button.dataset.colour;
  previewColour(rgb);
  commit(`${selectionLabel()} \u2192 ${button.title}`);
});

$("fit-choices").addEventListener("click", () => {
  timed("fitMilliseconds", () => {
    preview((colours) => fitToChoices(code, colours, choices.colours));
    commit(`${selectionLabel()} fitted to ${choices.from}`);
  });
});

// --- Views ---------------------------------------------------------------------------------

let viewName = "normal";

function shownTable(table) {
  return viewName === "normal" ? table : seenIn(code, viewName, table);
}

// The sheet as given, every pixel as the view shows it; made once for each view.
function shownSheetImage() {
  if (viewName === "normal" || !view.sheetImage) return view.sheetImage;
  view.shownSheets ??= new Map();
  if (!view.shownSheets.has(viewName)) {
    const canvas = new OffscreenCanvas(WIDTH, HEIGHT);
    const context = canvas.getContext("2d", { willReadFrequently: true });
    context.drawImage(view.sheetImage, 0, 0);
    const pixels = context.getImageData(0, 0, WIDTH, HEIGHT);
    const colours = new Uint8Array(WIDTH * HEIGHT * 3);
    for (let i = 0; i < WIDTH * HEIGHT; i += 1) {
      colours.set(pixels.data.subarray(i * 4, i * 4 + 3), i * 3);
    }
    const seen = seenIn(code, viewName, colours);
    for (let i = 0; i < WIDTH * HEIGHT; i += 1) {
      pixels.data.set(seen.subarray(i * 3, i * 3 + 3), i * 4);
    }
    context.putImageData(pixels, 0, 0);
    view.shownSheets.set(viewName, canvas);
  }
  return view.shownSheets.get(viewName);
}

function drawBefore() {
  if (view.entries) drawCounter($("before"), view.entries, shownTable(view.before), new Set());
}

// Parts of the selection as the sheet holds them: the selected entries of each row.
function selectedParts() {
  const parts = new Map();
  for (const entry of selectedEntries()) {
    const first = rowOf(entry)[0];
    if (!parts.has(first)) parts.set(first, []);
    parts.get(first).push(entry);
  }
  return [...parts.values()];
}

// Selected parts that this view makes hard to tell apart, though normal sight tells them.
function tellWhatLooksAlike() {
  $("view-note").textContent = "";
  if (!view || viewName === "normal") return;
  const parts = selectedParts();
  const alike = [];
  const closest = code._cp_alike_distance();
  for (let i = 0; i < parts.length; i += 1) {
    for (let j = i + 1; j < parts.length; j += 1) {
      const [first, second] = [parts[i], parts[j]].map((part) =>
        coloursOfEntries(view.table, part));
      if (apartIn(code, viewName, first, second) < closest &&
          apartIn(code, "normal", first, second) >= closest) {
        alike.push(`entries ${runsOf(parts[i])} and entries ${runsOf(parts[j])}`);
      }
    }
  }
  if (alike.length === 0) return;
  const shown = $("view").selectedOptions[0].textContent;
  $("view-note").textContent = `Shown ${shown}, parts you selected look alike: ` +
    `${alike.join("; ")} (their mean colours lie closer than ${closest} in OKLab). Players ` +
    "who see so may not tell them apart.";
}

$("view").addEventListener("change", () => {
  viewName = $("view").value;
  if (!view) return;
  timed("viewMilliseconds", () => {
    drawBefore();
    drawEdits();
  });
  tellWhatLooksAlike();
});

// Called whenever the selection or its colours change.
function showMakingControls() {
  $("fit-choices").disabled = view.selected.size === 0 || choices.colours.length === 0;
  if (view.selected.size === 0 && shadesWanted) waitForShades(false);
  showRampEnds();
  tellWhatLooksAlike();
}
