"use strict";
// counterpal in the page. The counter code (WebAssembly, built from the console programs' own
// sources) does every check, the splice, the extraction and every colour computed; the scripts
// take the files, hand their bytes in, draw what comes back, keep the artist's edits and offer
// the outputs. Nothing leaves the page.
//
// This part: the calls into the counter code. Colours travel as red, green, blue bytes.

const WIDTH = 64;
const HEIGHT = 34;
const ENTRIES = 256;

const counterCode = createCounterpal({ wasmBinary: bytesOfBase64(COUNTERPAL_WASM) });
// Read by the benchmark: from opening the page to its being ready for files.
counterCode.then(() => {
  document.body.dataset.readyMilliseconds = String(performance.now());
});

function bytesOfBase64(text) {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

function copyIn(module, bytes) {
  const at = module._malloc(Math.max(bytes.length, 1));
  module.HEAPU8.set(bytes, at);
  return at;
}

function copyString(module, text) {
  const size = module.lengthBytesUTF8(text) + 1;
  const at = module._malloc(size);
  module.stringToUTF8(text, at, size);
  return at;
}

function bytesAt(module, at, size) {
  return module.HEAPU8.slice(at, at + size);
}

function setNames(module, names) {
  const nameAt = [copyString(module, names[0] ?? ""), copyString(module, names[1] ?? "")];
  module._cp_set_names(nameAt[0], nameAt[1]);
  nameAt.forEach((at) => module._free(at));
}

// Runs the counter code as the console programs run it: two files as counterpal, one as
// counterpal-extract. Gives back everything the page shows.
function runCounterCode(module, inputs, names) {
  setNames(module, names);
  const at = inputs.map((bytes) => copyIn(module, bytes));
  let code;
  if (inputs.length === 2) {
    code = module._cp_transfer(at[0], inputs[0].length, at[1], inputs[1].length);
  } else if (inputs.length === 1) {
    code = module._cp_extract(at[0], inputs[0].length);
  } else {
    code = module._cp_wrong_count();
  }
  at.forEach((pointer) => module._free(pointer));

  return {
    code,
    extracted: inputs.length === 1,
    lines: linesOf(module),
    finding: module.UTF8ToString(module._cp_finding()),
    output: bytesAt(module, module._cp_output(), module._cp_output_size()),
    prototypeInput: module._cp_prototype_input(),
    paletteStart: module._cp_palette_start(),
    indexProbe: bytesAt(module, module._cp_index_probe(), module._cp_index_probe_size()),
    swatches: swatchesOf(module),
  };
}

// The outcome for a file the page did not read: the read-failure line for its place, and why.
function unreadOutcome(module, names, input, size) {
  setNames(module, names);
  const code = module._cp_unread(input, size ?? -1);
  return { code, lines: linesOf(module), finding: module.UTF8ToString(module._cp_finding()) };
}

// A saved sheet (a PNG) the page reads, given without a prototype: alone, or beside `other`, a
// file that is no 8-bit BMP. The console's line for the files, and what is missing.
function sheetWithoutPrototype(module, inputs, names, sheetAt) {
  const run = runCounterCode(module, inputs, names);
  const otherAt = 1 - sheetAt;
  setNames(module, [names[sheetAt], names[otherAt] ?? ""]);
  const other = inputs.length === 2 ? copyIn(module, inputs[otherAt]) : 0;
  module._cp_sheet_without_prototype(other, other ? inputs[otherAt].length : 0);
  if (other) module._free(other);
  return { code: 1, lines: run.lines, finding: module.UTF8ToString(module._cp_finding()) };
}

// What a file is, from its header: a BMP's bits per pixel (0 for no BMP), and whether a PNG.
const HEADER_BYTES = 64;

function fromHeader(module, bytes, call) {
  const header = bytes.subarray(0, HEADER_BYTES);
  const at = copyIn(module, header);
  const answer = call(at, header.length);
  module._free(at);
  return answer;
}

const bmpBits = (module, bytes) => fromHeader(module, bytes, module._cp_bmp_bits);
const isPng = (module, bytes) => fromHeader(module, bytes, module._cp_is_png) === 1;

function linesOf(module) {
  return module.UTF8ToString(module._cp_lines()).split("\n").filter((line) => line !== "");
}

// Palette entry -> its swatch pixel, with the row counted from the top as the guide counts.
function swatchesOf(module) {
  const count = module._cp_swatch_count();
  const records = new Int32Array(module.HEAPU8.buffer, module._cp_swatches(), count * 4);
  const byEntry = new Map();
  for (let i = 0; i < count; i += 1) {
    const [entry, column, storedRow, region] = records.subarray(i * 4, i * 4 + 4);
    byEntry.set(entry, { column, row: HEIGHT - 1 - storedRow, region });
  }
  return byEntry;
}

// The two files the page offers for a colour table being edited: the swatch sheet painted with
// its carried colours (the artist's own `sheet` when there is one, else a blank one), and the
// counter `counterpal` makes from that sheet and the prototype.
function recolouredPair(module, prototype, table, sheet = null) {
  const prototypeAt = copyIn(module, prototype);
  const tableAt = copyIn(module, table);
  const sheetAt = copyIn(module, sheet ?? new Uint8Array(0));
  module._cp_recoloured(prototypeAt, prototype.length, tableAt, sheetAt, sheet ? sheet.length : 0);
  [prototypeAt, tableAt, sheetAt].forEach((at) => module._free(at));
  return {
    counter: bytesAt(module, module._cp_output(), module._cp_output_size()),
    sheet: bytesAt(module, module._cp_sheet(), module._cp_sheet_size()),
    lines: linesOf(module),
  };
}

// Calls `body(coloursAt, count, outAt)` with `colours` in the module's memory and room for as
// many colours out; gives back the colours written there.
function withColours(module, colours, body) {
  const count = colours.length / 3;
  const at = copyIn(module, colours);
  const outAt = module._malloc(Math.max(colours.length, 3));
  body(at, count, outAt);
  const out = bytesAt(module, outAt, colours.length);
  module._free(at);
  module._free(outAt);
  return out;
}

// `colours` moved as one part so that their average becomes `target` ([red, green, blue]).
function recolourTo(module, colours, target) {
  const targetAt = copyIn(module, Uint8Array.from(target));
  const out = withColours(module, colours, (at, count, outAt) =>
    module._cp_recolour(at, count, targetAt, outAt));
  module._free(targetAt);
  return out;
}

// What the last move to a colour took: { broughtIntoSrgb, narrowed }.
function lastAdjustments(module) {
  return { broughtIntoSrgb: module._cp_brought_into_srgb(), narrowed: module._cp_narrowed() === 1 };
}

// A colour as paint programs give it: [hue in degrees, saturation 0-1, lightness 0-1].
function hslOf(module, rgb) {
  const rgbAt = copyIn(module, Uint8Array.from(rgb));
  const hslAt = module._malloc(3 * 8);
  module._cp_hsl(rgbAt, hslAt);
  const hsl = Array.from(new Float64Array(module.HEAPU8.buffer, hslAt, 3));
  [rgbAt, hslAt].forEach((at) => module._free(at));
  return hsl;
}

function rgbOfHsl(module, hsl) {
  const hslAt = module._malloc(3 * 8);
  new Float64Array(module.HEAPU8.buffer, hslAt, 3).set(hsl);
  const rgbAt = module._malloc(3);
  module._cp_rgb_of_hsl(hslAt, rgbAt);
  const rgb = Array.from(bytesAt(module, rgbAt, 3));
  [hslAt, rgbAt].forEach((at) => module._free(at));
  return rgb;
}

// Entries found by `call(outAt)`, which writes up to 256 of them and gives their count.
function entriesFrom(module, call) {
  const outAt = module._malloc(ENTRIES * 4);
  const count = call(outAt);
  const entries = Array.from(new Int32Array(module.HEAPU8.buffer, outAt, count));
  module._free(outAt);
  return entries;
}

// The entries the sheet carries of the part of the counter around a pixel, as a magic wand grows
// it: `entries` each pixel's palette entry, `table` the colours, `alike` how alike neighbours are.
function partOf(module, entries, table, column, row, alike) {
  const entriesAt = copyIn(module, entries);
  const tableAt = copyIn(module, table);
  const found = entriesFrom(module, (outAt) =>
    module._cp_part(entriesAt, tableAt, column, row, alike, outAt));
  [entriesAt, tableAt].forEach((at) => module._free(at));
  return found;
}

// The entries the sheet carries whose colours lie within `alike` of one of `chosen`.
function alikeEntriesOf(module, table, chosen, alike) {
  const tableAt = copyIn(module, table);
  const chosenAt = module._malloc(Math.max(chosen.length, 1) * 4);
  new Int32Array(module.HEAPU8.buffer, chosenAt, chosen.length).set(chosen);
  const found = entriesFrom(module, (outAt) =>
    module._cp_alike_entries(tableAt, chosenAt, chosen.length, alike, outAt));
  [tableAt, chosenAt].forEach((at) => module._free(at));
  return found;
}

// The average of `colours`: { lch: [lightness, chroma, hue], rgb: [red, green, blue] }.
function averageColour(module, colours) {
  const lchAt = module._malloc(3 * 8);
  const rgbAt = module._malloc(3);
  const coloursAt = copyIn(module, colours);
  module._cp_average(coloursAt, colours.length / 3, lchAt, rgbAt);
  const average = {
    lch: Array.from(new Float64Array(module.HEAPU8.buffer, lchAt, 3)),
    rgb: Array.from(bytesAt(module, rgbAt, 3)),
  };
  [lchAt, rgbAt, coloursAt].forEach((at) => module._free(at));
  return average;
}

// The positions of `colours`, darkest first (ties in the order given).
function lightnessOrderOf(module, colours) {
  const count = colours.length / 3;
  const coloursAt = copyIn(module, colours);
  const orderAt = module._malloc(Math.max(count, 1) * 4);
  module._cp_lightness_order(coloursAt, count, orderAt);
  const order = Array.from(new Int32Array(module.HEAPU8.buffer, orderAt, count));
  [coloursAt, orderAt].forEach((at) => module._free(at));
  return order;
}

// `colours` set as a ramp by their lightness, from `dark` to `light` ([red, green, blue]), the
// shadows and lights turned `hueShift` degrees apart.
function rampOf(module, colours, dark, light, hueShift) {
  const darkAt = copyIn(module, Uint8Array.from(dark));
  const lightAt = copyIn(module, Uint8Array.from(light));
  const out = withColours(module, colours, (at, count, outAt) =>
    module._cp_ramp(at, count, darkAt, lightAt, hueShift, outAt));
  [darkAt, lightAt].forEach((at) => module._free(at));
  return out;
}

// Calls `body(coloursAt, count, othersAt, otherCount, outAt)` with a second set of colours in
// the module's memory too.
function withTwoSets(module, colours, others, body) {
  const othersAt = copyIn(module, others);
  const out = withColours(module, colours, (at, count, outAt) =>
    body(at, count, othersAt, others.length / 3, outAt));
  module._free(othersAt);
  return out;
}

// `colours` given the shades of another set, both in lightness order.
const takeShadesOf = (module, colours, shades) => withTwoSets(module, colours, shades,
  module._cp_take_shades);

// Each of `colours` made the nearest of `choices`.
const fitToChoices = (module, colours, choices) => withTwoSets(module, colours, choices,
  module._cp_fit);

// `colours` as drawn in a view: "normal", "values", "protanopia", "deuteranopia", "tritanopia".
function seenIn(module, viewName, colours) {
  const nameAt = copyString(module, viewName);
  const out = withColours(module, colours, (at, count, outAt) =>
    module._cp_seen(nameAt, at, count, outAt));
  module._free(nameAt);
  return out;
}

// How far apart two sets of colours look in a view (OKLab distance of their means).
function apartIn(module, viewName, first, second) {
  const nameAt = copyString(module, viewName);
  const [firstAt, secondAt] = [copyIn(module, first), copyIn(module, second)];
  const apart = module._cp_apart(nameAt, firstAt, first.length / 3, secondAt, second.length / 3);
  [nameAt, firstAt, secondAt].forEach((at) => module._free(at));
  return apart;
}

// --- What paint programs save ----------------------------------------------------------------

// A file handed in under its name: `read(at, size)` gives 0 or 1, as the module's readers do.
function readNamed(module, name, bytes, read) {
  setNames(module, [name]);
  const at = copyIn(module, bytes);
  const code = read(at, bytes.length);
  module._free(at);
  return code;
}

// A palette file's colours (256 make a whole colour table; any other number are choices), with
// the names the file gives them (empty where none), or why it gives none.
function readPalette(module, name, bytes) {
  if (readNamed(module, name, bytes, module._cp_read_palette) !== 0) {
    return { finding: module.UTF8ToString(module._cp_finding()) };
  }
  const count = module._cp_palette_count();
  const names = [];
  for (let i = 0; i < count; i += 1) names.push(module.UTF8ToString(module._cp_palette_name(i)));
  return { colours: bytesAt(module, module._cp_palette(), count * 3), names,
    whole: count === ENTRIES };
}

// The sentence naming the entries of a palette that stay as the prototype has them.
function keptEntries(module, name, given, current) {
  setNames(module, [name]);
  const givenAt = copyIn(module, given);
  const currentAt = copyIn(module, current);
  const note = module.UTF8ToString(module._cp_kept_entries(givenAt, currentAt));
  [givenAt, currentAt].forEach((at) => module._free(at));
  return note;
}

// The colour table as a palette file: `format` 0 .gpl, 1 .pal, 2 .act, 3 .hex.
function paletteFile(module, table, format) {
  const at = copyIn(module, table);
  const fileAt = module._cp_palette_file(at, format);
  const bytes = bytesAt(module, fileAt, module._cp_palette_file_size());
  module._free(at);
  return bytes;
}

// One .zip holding `files` ({ name, bytes }), stored.
function zipOf(module, files) {
  for (const file of files) {
    const nameAt = copyString(module, file.name);
    const at = copyIn(module, file.bytes);
    module._cp_zip_add(nameAt, at, file.bytes.length);
    [nameAt, at].forEach((pointer) => module._free(pointer));
  }
  const zipAt = module._cp_zip();
  return bytesAt(module, zipAt, module._cp_zip_size());
}

// A swatch sheet as the artist saved it (PNG, or a BMP of any kind) as the 24-bit sheet of its
// pixels, with what it was read as; or why it cannot be one.
function readSheet(module, name, bytes) {
  if (readNamed(module, name, bytes, module._cp_read_sheet) !== 0) {
    return { finding: module.UTF8ToString(module._cp_finding()) };
  }
  return { sheet: bytesAt(module, module._cp_sheet(), module._cp_sheet_size()),
    kind: module.UTF8ToString(module._cp_lines()) };
}
