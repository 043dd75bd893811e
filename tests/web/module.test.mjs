// The page's module in Node: on the same files it must give what the console programs give,
// byte for byte and line for line, and a finding in plain words beside every refusal.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import test from "node:test";

import { env, native, need, realEncoderFiles, refusals, sample, sheetFiles } from "./shared.mjs";

const createCounterpal = createRequire(import.meta.url)(env.moduleJs);
// Node 20 cannot load the module's .wasm by its path through this loader: it is handed the bytes.
const module = await createCounterpal({ wasmBinary: readFileSync(env.moduleWasm) });

function copyIn(bytes) {
  const at = module._malloc(Math.max(bytes.length, 1));
  module.HEAPU8.set(bytes, at);
  return at;
}

function copyString(text) {
  const size = module.lengthBytesUTF8(text) + 1;
  const at = module._malloc(size);
  module.stringToUTF8(text, at, size);
  return at;
}

// The files through the module, as the page hands them in.
function throughModule(files) {
  const names = [copyString(files[0]?.name ?? ""), copyString(files[1]?.name ?? "")];
  module._cp_set_names(names[0], names[1]);
  names.forEach((at) => module._free(at));
  const at = files.map((f) => copyIn(f.bytes));
  const code = files.length === 2 ? module._cp_transfer(at[0], files[0].bytes.length, at[1],
    files[1].bytes.length)
    : files.length === 1 ? module._cp_extract(at[0], files[0].bytes.length)
      : module._cp_wrong_count();
  at.forEach((pointer) => module._free(pointer));
  const size = module._cp_output_size();
  return {
    code,
    lines: module.UTF8ToString(module._cp_lines()).split("\n").filter((line) => line !== ""),
    output: size ? Buffer.from(module.HEAPU8.slice(module._cp_output(), module._cp_output() + size))
      : null,
    finding: module.UTF8ToString(module._cp_finding()),
  };
}

function assertAsTheConsoleProgram(files) {
  const page = throughModule(files);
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

// A finding's last sentence is the step that mends the refusal.
const lastSentence = (text) => text.split(/\. (?=[A-Z])/).at(-1);
const STEP = /^(?:Give|Add|Save|Open|Paint|It was cut off|Check|Export|Mend)\b.*\.$/;

test("every refusal gives the console program's line and a finding that ends with the step", () => {
  for (const [what, files] of refusals) {
    const page = assertAsTheConsoleProgram(files);
    assert.equal(page.code, 1, what);
    assert.equal(page.lines.length, 1, what);
    const countWrong = files.length === 0 || files.length > 2;
    assert.equal(page.finding === "", countWrong, `${what}: "${page.finding}"`);
    if (countWrong) continue;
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
    [[{ name: "alpha.bmp", bytes: Buffer.from(sample.sheet.bytes).fill(32, 28, 29) },
      sample.prototype],
    "alpha.bmp has 32 bits per pixel (an alpha channel); the swatch sheet needs 24. Save the " +
      "swatch sheet as a 24-bit BMP without alpha (see Saving from your paint program)."],
    [[{ name: "Łódź 色 🎨.bmp", bytes: Buffer.from("\x89PNG\r\n\x1a\n", "latin1") }, sample.prototype],
      "Łódź 色 🎨.bmp is a PNG picture, not a BMP file. Give the swatch sheet as a 24-bit BMP " +
      "(see Saving from your paint program) and the prototype, the game's 8-bit counter.bmp."],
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
    assert.equal(throughModule(files).finding, finding);
  }
  need(t, real, "ImageMagick and Pillow (Debian: imagemagick python3-pil)");
});

function colourCall(body) {
  const pointers = [];
  const alloc = (size) => {
    const at = module._malloc(size);
    pointers.push(at);
    return at;
  };
  try {
    return body(alloc);
  } finally {
    pointers.forEach((at) => module._free(at));
  }
}

// The colours of `count` entries moved towards an average, as the page asks for them.
function recolour(colours, target) {
  return colourCall((alloc) => {
    const at = alloc(colours.length);
    module.HEAPU8.set(colours, at);
    const targetAt = alloc(3);
    module.HEAPU8.set(target, targetAt);
    const out = alloc(colours.length);
    module._cp_recolour(at, colours.length / 3, targetAt, out);
    return Array.from(module.HEAPU8.slice(out, out + colours.length));
  });
}

test("the colour calls set one colour exactly and keep a row's order", () => {
  assert.deepEqual(recolour([10, 20, 30], [200, 100, 50]), [200, 100, 50]);
  const greys = [30, 30, 30, 90, 90, 90, 150, 150, 150];
  const moved = recolour(greys, [140, 140, 140]);
  for (let i = 0; i < moved.length; i += 3) {
    assert.ok(moved[i] === moved[i + 1] && moved[i + 1] === moved[i + 2], `grey stays grey: ${moved}`);
    if (i > 0) assert.ok(moved[i] > moved[i - 3], `order kept: ${moved}`);
  }
  const average = colourCall((alloc) => {
    const at = alloc(greys.length);
    module.HEAPU8.set(greys, at);
    const lch = alloc(24);
    const rgb = alloc(3);
    module._cp_average(at, 3, lch, rgb);
    return { lch: Array.from(new Float64Array(module.HEAPU8.buffer, lch, 3)),
      rgb: Array.from(module.HEAPU8.slice(rgb, rgb + 3)) };
  });
  assert.equal(average.rgb[0], average.rgb[2], "a grey average");
  assert.ok(average.lch[0] > 0.3 && average.lch[0] < 0.7 && average.lch[1] < 1e-3, `${average.lch}`);
});

test("a recoloured table gives a sheet from which counterpal makes the same counter", () => {
  const table = new Uint8Array(256 * 3).map((_, i) => (i * 37 + 11) & 0xff);
  const { counter, sheet } = colourCall((alloc) => {
    const prototypeAt = alloc(sample.prototype.bytes.length);
    module.HEAPU8.set(sample.prototype.bytes, prototypeAt);
    const tableAt = alloc(table.length);
    module.HEAPU8.set(table, tableAt);
    assert.equal(module._cp_recoloured(prototypeAt, sample.prototype.bytes.length, tableAt), 0);
    const copy = (at, size) => Buffer.from(module.HEAPU8.slice(at, at + size));
    return { counter: copy(module._cp_output(), module._cp_output_size()),
      sheet: copy(module._cp_sheet(), module._cp_sheet_size()) };
  });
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

// A sheet as saved, through the module's reader: the 24-bit sheet of its pixels, or the finding.
function readSheet(file) {
  const name = copyString(file.name);
  module._cp_set_names(name, name);
  module._free(name);
  const at = copyIn(file.bytes);
  const code = module._cp_read_sheet(at, file.bytes.length);
  module._free(at);
  if (code !== 0) return { finding: module.UTF8ToString(module._cp_finding()) };
  return { sheet: Buffer.from(module.HEAPU8.slice(module._cp_sheet(), module._cp_sheet() +
    module._cp_sheet_size())), kind: module.UTF8ToString(module._cp_lines()) };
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
