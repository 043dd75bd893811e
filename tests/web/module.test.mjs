// The page's module in Node, through the page's own calls (src/web/page/core.js): on the same
// files it must give what the console programs give, byte for byte and line for line, and a
// finding in plain words beside every refusal.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import test from "node:test";

import { startCore } from "../../src/web/page/core.js";
import { env, native, need, realEncoderFiles, refusals, sample, sheetFiles } from "./shared.mjs";

const createCounterpal = createRequire(import.meta.url)(env.moduleJs);
// Node 20 cannot load the module's .wasm by its path through this loader: it is handed the bytes.
const core = await startCore(createCounterpal, readFileSync(env.moduleWasm));

// The files through the page's own calls, as the page gives them: what it opens of them, and the
// file it first offers (the new counter after a pair, the sheet after a prototype alone).
function throughPage(files) {
  const opened = core.open(files.map((f) => ({ name: f.name, bytes: new Uint8Array(f.bytes) })));
  if (opened.outcome !== "counter") {
    return { code: 1, lines: opened.lines, output: null, finding: opened.finding };
  }
  const offered = core.downloads(files[opened.prototypeAt].bytes, opened.sheet, opened.table);
  const file = offered.files[opened.start === "alone" ? 1 : 0];
  return { code: 0, lines: opened.lines, output: Buffer.from(file.bytes), finding: "", opened };
}

function assertAsTheConsoleProgram(files) {
  const page = throughPage(files);
  const console = native(files);
  assert.deepEqual(page.lines, console.lines, "the console lines");
  assert.equal(page.code, console.code, "the exit code");
  assert.deepEqual(page.output, console.output, "the output, byte for byte");
  return page;
}

test("the sample pair, in either order, gives counterpal's counter and lines", () => {
  for (const files of [[sample.sheet, sample.prototype], [sample.prototype, sample.sheet]]) {
    const page = assertAsTheConsoleProgram(files);
    assert.equal(page.code, 0);
    assert.equal(page.lines.length, 20);
  }
});

test("a prototype alone gives counterpal-extract's sheet and line", () => {
  const page = assertAsTheConsoleProgram([sample.prototype]);
  assert.deepEqual(page.lines, ["Swatch sheet written: swatch_NEW.bmp"]);
});

test("files that ImageMagick and Pillow write, in either order", (t) => {
  const real = realEncoderFiles();
  if (!need(t, real, "ImageMagick and Pillow (Debian: imagemagick python3-pil)")) return;
  for (const sheet of [real.im_sheet, real.pil_sheet]) {
    for (const prototype of [real.im_proto, real.pil_proto]) {
      assert.equal(assertAsTheConsoleProgram([sheet, prototype]).code, 0);
      assert.equal(assertAsTheConsoleProgram([prototype, sheet]).code, 0);
    }
  }
  for (const prototype of [real.im_proto, real.pil_proto]) {
    assert.equal(assertAsTheConsoleProgram([prototype]).code, 0);
  }
});

// A finding's last sentence (or its last clause) is the step that mends the refusal.
const lastSentence = (text) => text.split(/(?:\. |; |: )(?=[A-Za-z])/).at(-1);
const STEP = /^(?:Give|Add|Save|Open|Paint|Copy|Check|Export|Mend)\b.*\.$/i;

test("every refusal gives the console program's line and a finding that ends with the step", () => {
  for (const [what, files] of refusals) {
    const page = assertAsTheConsoleProgram(files);
    assert.equal(page.code, 1, what);
    assert.equal(page.lines.length, 1, what);
    if (files.length === 0 || files.length > 2) {
      assert.equal(page.finding, "Give two files, the swatch sheet and the prototype, or one " +
        "prototype alone.", what);
      continue;
    }
    assert.ok(files.some((file) => page.finding.includes(file.name)), `${what}: names its file`);
    assert.match(lastSentence(page.finding), STEP, `${what}: ends with what to do`);
  }
});

const GIVE_PROTOTYPE = "Give the game's own 8-bit counter.bmp as the prototype (the copy you " +
  "kept, if this one was changed).";

test("findings name the file, what was found, what is needed and what to do", (t) => {
  const cases = [
    [[sample.sheet, { name: "wide.bmp", bytes: Buffer.from(sample.prototype.bytes).fill(0, 18, 19) }],
      "wide.bmp is 0\u00d734 pixels; a counter is 64\u00d734. " + GIVE_PROTOTYPE],
    // Beside a prototype, a picture of another kind is read as the sheet, or refused as one.
    [[{ name: "Łódź 色 🎨.jpg", bytes: Buffer.from("\xff\xd8\xff\xe0", "latin1") }, sample.prototype],
      "Łódź 色 🎨.jpg is a JPEG picture, whose colours are never exact; save the sheet as PNG or " +
      "as a 24-bit BMP."],
    [[sample.sheet], "swatch_sheet.bmp is a swatch sheet (24 bits per pixel), not a prototype. " +
      "Add its prototype, the game's 8-bit counter.bmp, to make the counter."],
  ];
  const real = realEncoderFiles();
  if (real) {
    cases.push([[real.pil_sheet, real.pil_proto_200],
      "pil_proto_200.bmp has a colour table of 200 entries; a prototype needs all 256. Save it " +
      "with all 256 colours (see Saving from your paint program), or take the game's own " +
      "counter.bmp again."]);
  }
  for (const [files, finding] of cases) {
    assert.equal(throughPage(files).finding, finding);
  }
  need(t, real, "ImageMagick and Pillow (Debian: imagemagick python3-pil)");
});

// A table whose entry n is (n, 255 - n, 7n), every channel differing between neighbours.
const numbered = new Uint8Array(256 * 3).map((_, i) => [i / 3, 255 - (i - 1) / 3, (i - 2) * 7 / 3][i % 3] & 0xff);
const colourOf = (table, entry) => Array.from(table.subarray(entry * 3, entry * 3 + 3));

test("the colour calls set one colour exactly and keep a row's order", () => {
  const one = core.recolour(numbered, [40], [200, 100, 50]);
  assert.deepEqual(colourOf(one.table, 40), [200, 100, 50]);
  assert.deepEqual(colourOf(one.table, 41), colourOf(numbered, 41), "no other entry changes");
  const greys = numbered.slice();
  [[10, 30], [11, 90], [12, 150]].forEach(([entry, value]) => greys.fill(value, entry * 3, entry * 3 + 3));
  const moved = core.recolour(greys, [10, 11, 12], [140, 140, 140]);
  const row = [10, 11, 12].map((entry) => colourOf(moved.table, entry));
  for (const [i, [red, green, blue]] of row.entries()) {
    assert.ok(red === green && green === blue, `grey stays grey: ${row}`);
    if (i > 0) assert.ok(red > row[i - 1][0], `order kept: ${row}`);
  }
  const facts = core.facts(greys, [10, 11, 12]);
  assert.equal(facts.colour[0], facts.colour[2], "a grey average");
  assert.ok(facts.average.lightness > 0.3 && facts.average.lightness < 0.7 &&
    facts.average.chroma < 1e-3, JSON.stringify(facts.average));
  assert.deepEqual(Array.from(facts.darkest), [30, 30, 30]);
  assert.deepEqual(facts.order, [0, 1, 2]);
});

test("a recoloured table gives a sheet from which counterpal makes the same counter", () => {
  const table = new Uint8Array(256 * 3).map((_, i) => (i * 37 + 11) & 0xff);
  const offered = core.downloads(sample.prototype.bytes, new Uint8Array(0), table);
  assert.deepEqual(offered.files.map((file) => file.name), ["counter_NEW.bmp", "swatch_NEW.bmp",
    "counter_NEW.gpl", "counter_NEW.pal", "counter_NEW.act", "counter_NEW.hex"]);
  const [counter, sheet] = offered.files.map((file) => Buffer.from(file.bytes));
  const console = native([{ name: "swatch_NEW.bmp", bytes: sheet }, sample.prototype]);
  assert.deepEqual(counter, console.output);
  const start = 14 + sample.prototype.bytes.readUInt32LE(14);
  for (const entry of [2, 127, 144, 243, 251, 255]) {
    assert.deepEqual(Array.from(counter.subarray(start + entry * 4, start + entry * 4 + 3)),
      Array.from(table.subarray(entry * 3, entry * 3 + 3)).reverse(), `entry ${entry}`);
  }
  for (const entry of [0, 1, 128, 143, 244, 250]) {
    assert.deepEqual(counter.subarray(start + entry * 4, start + entry * 4 + 4),
      sample.prototype.bytes.subarray(start + entry * 4, start + entry * 4 + 4), `entry ${entry} kept`);
  }
});

// A sheet as saved, beside the prototype: the 24-bit sheet of its pixels, or the finding.
function readSheet(file) {
  // An 8-bit sheet is asked about, and said to be the sheet.
  const opened = core.open([file, sample.prototype].map((f) =>
    ({ name: f.name, bytes: new Uint8Array(f.bytes) })), "first");
  if (opened.outcome !== "counter") return { finding: opened.finding };
  return { sheet: Buffer.from(opened.sheet), kind: opened.kind };
}

test("sheets that Pillow and ImageMagick save read as the 24-bit sheet of their pixels", (t) => {
  const sheets = sheetFiles();
  if (!need(t, sheets, "ImageMagick and Pillow (Debian: imagemagick python3-pil)")) return;
  const pixelsOf = (bmp) => bmp.subarray(bmp.readUInt32LE(10));
  const cases = [
    ["pil_sheet.png", "a PNG", "sheet24.bmp"],
    ["pil_sheet_rgba.png", "a PNG", "sheet24.bmp"],
    ["pil_gamma_one.png", "a PNG", "sheet24.bmp"],
    ["im_sheet.png", "a PNG", "sheet24.bmp"],
    ["im_sheet32.bmp", "a 32-bit BMP", "sheet24.bmp"],
    ["pil_sheet32.bmp", "a 32-bit BMP", "sheet24.bmp"],
    ["im_sixteen4.bmp", "a 4-bit BMP", "sixteen24.bmp"],
    ["pil_few8.bmp", "an 8-bit BMP", "few24.bmp"],
    ["im_few8.bmp", "an 8-bit BMP", "few24.bmp"],
  ];
  for (const [name, kind, meant] of cases) {
    const read = readSheet(sheets[name]);
    assert.equal(read.finding, undefined, `${name}: ${read.finding}`);
    assert.equal(read.kind, kind, name);
    assert.ok(pixelsOf(read.sheet).equals(pixelsOf(sheets[meant].bytes)), `${name}: every pixel`);
  }
  for (const name of ["pil_sheet.jpg", "pil_clear_swatch.png", "pil_wide.png", "im_sheet16.png"]) {
    assert.match(readSheet(sheets[name]).finding ?? "", new RegExp(`^${name.replace(".", "\\.")} `));
  }
});
