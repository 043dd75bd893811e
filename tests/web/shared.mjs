// What the page's tests share: the files they give, the console programs' outcomes on the same
// files, and skipping a case whose program is missing (failing it under COUNTERPAL_REQUIRE_ALL).
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

export const env = {
  page: process.env.COUNTERPAL_PAGE,
  moduleJs: process.env.COUNTERPAL_MODULE,
  moduleWasm: process.env.COUNTERPAL_MODULE_WASM,
  counterpal: process.env.COUNTERPAL,
  extract: process.env.COUNTERPAL_EXTRACT,
  examples: process.env.COUNTERPAL_EXAMPLES,
  python: process.env.COUNTERPAL_PYTHON || "python3",
  chromium: process.env.COUNTERPAL_CHROMIUM,
  firefox: process.env.COUNTERPAL_FIREFOX,
  screenshots: process.env.COUNTERPAL_SCREENSHOTS || tmpdir(),
  requireAll: process.env.COUNTERPAL_REQUIRE_ALL === "1",
};

// Skips the case, saying what it needs, when that is missing; fails it where every case must run.
export function need(t, available, what) {
  if (available) return true;
  if (env.requireAll) throw new Error(`needs ${what}, which is missing`);
  t.skip(`needs ${what}`);
  return false;
}

// The palette entries the swatch sheet carries, as the guide lists them.
export const isCarried = (entry) => (entry >= 2 && entry <= 127) ||
  (entry >= 144 && entry <= 243) || (entry >= 251 && entry <= 255);

export const sample = {
  sheet: { name: "swatch_sheet.bmp", bytes: readFileSync(join(env.examples, "swatch_sheet.bmp")) },
  prototype: { name: "prototype.bmp", bytes: readFileSync(join(env.examples, "prototype.bmp")) },
};

export function withBytes(bytes, offset, values) {
  const copy = Buffer.from(bytes);
  values.forEach((value, i) => { copy[offset + i] = value; });
  return copy;
}

const file = (name, bytes) => ({ name, bytes });

// Every kind of refusal the counter check gives, each a list of files in the order given.
export const refusals = [
  ["no file", []],
  ["three files", [sample.sheet, sample.prototype, sample.prototype]],
  ["the first is no bitmap", [file("notes.txt", Buffer.from("hello")), sample.prototype]],
  ["the second is no bitmap", [sample.sheet, file("empty.bmp", Buffer.alloc(0))]],
  ["the first is 65 wide", [file("wide.bmp", withBytes(sample.sheet.bytes, 18, [65])),
    sample.prototype]],
  ["the second is top-down", [sample.sheet,
    file("topdown.bmp", withBytes(sample.prototype.bytes, 22, [0xde, 0xff, 0xff, 0xff]))]],
  ["a sheet 320 wide", [sample.prototype, file("wide.bmp", withBytes(sample.sheet.bytes, 19, [1]))]],
  ["a sheet header of 64 bytes", [file("odd.bmp", withBytes(sample.sheet.bytes, 14, [64])),
    sample.prototype]],
  ["a prototype cut short", [sample.sheet, file("cut.bmp", sample.prototype.bytes.subarray(0, 1000))]],
  ["two prototypes", [sample.prototype, sample.prototype]],
  ["two sheets", [sample.sheet, sample.sheet]],
  ["32 bits beside 8", [file("alpha.bmp", withBytes(sample.sheet.bytes, 28, [32])),
    sample.prototype]],
  ["one sheet alone", [sample.sheet]],
  ["one prototype cut inside its colour table",
    [file("cut.bmp", sample.prototype.bytes.subarray(0, 1070))]],
];

// What the console program does with the files in a fresh folder, started by its bare name:
// its lines, its exit code and the file it leaves (or null).
export function native(files) {
  const folder = mkdtempSync(join(tmpdir(), "counterpal-web-"));
  try {
    const names = files.map((f, i) => {
      const name = `${i}-${f.name}`; // the same name twice must be two files
      writeFileSync(join(folder, name), f.bytes);
      return name;
    });
    const extract = files.length === 1;
    const program = extract ? env.extract : env.counterpal;
    const run = spawnSync(program, names, {
      cwd: folder,
      argv0: extract ? "counterpal-extract" : "counterpal",
      stdio: ["ignore", "pipe", "inherit"],
    });
    const outputPath = join(folder, extract ? "swatch_NEW.bmp" : "counter_NEW.bmp");
    return {
      code: run.status,
      lines: run.stdout.toString("utf8").split("\n").filter((line) => line !== ""),
      output: existsSync(outputPath) ? readFileSync(outputPath) : null,
    };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// The files a script of this folder writes into a fresh folder, by name, read once; null when
// the script could not write them (an encoder is missing).
const made = new Map();
function filesMadeBy(script) {
  if (made.has(script)) return made.get(script);
  const folder = mkdtempSync(join(tmpdir(), "counterpal-made-"));
  const run = spawnSync(env.python, [new URL(script, import.meta.url).pathname, folder],
    { stdio: ["ignore", "inherit", "inherit"] });
  let files = null;
  if (run.status === 0) {
    files = {};
    for (const name of readdirSync(folder)) files[name] = file(name, readFileSync(join(folder, name)));
  }
  rmSync(folder, { recursive: true, force: true });
  made.set(script, files);
  return files;
}

// Counters that ImageMagick and Pillow write, by name without ".bmp"; null when one is missing.
export function realEncoderFiles() {
  const files = filesMadeBy("make_real_files.py");
  if (!files) return null;
  return Object.fromEntries(Object.entries(files).map(([name, f]) => [name.replace(/\.bmp$/, ""), f]));
}

// Sheets as paint programs save them, by file name; null when an encoder is missing.
export function sheetFiles() {
  return filesMadeBy("make_sheet_files.py");
}

// A palette file of `colours` ([red, green, blue] each; 256 for a whole colour table, at most 256
// for the .act) as each format lays it out, written here from the formats' own descriptions
// rather than by the page.
export function paletteFiles(colours, name = "mine") {
  const line = ([r, g, b]) => `${r} ${g} ${b}`;
  const hex = (c) => c.map((v) => v.toString(16).padStart(2, "0")).join("");
  return {
    gpl: file(`${name}.gpl`, Buffer.from(["GIMP Palette", `Name: ${name}`, "Columns: 16",
      "# a comment", ...colours.map((c, i) => `${line(c)}\tcolour ${i}`)].join("\n") + "\n")),
    pal: file(`${name}.pal`, Buffer.from(["JASC-PAL", "0100", String(colours.length),
      ...colours.map(line)].join("\r\n") + "\r\n")),
    act: file(`${name}.act`, Buffer.concat([Buffer.from(colours.slice(0, 256).flat()),
      Buffer.alloc(3 * Math.max(256 - colours.length, 0)),
      Buffer.from([colours.length >> 8, colours.length & 0xff, 0xff, 0xff])])),
    hex: file(`${name}.hex`, Buffer.from(colours.map(hex).join("\n") + "\n")),
  };
}

// The files of a .zip, read by Python's zipfile: { name: bytes }.
export function unzipped(bytes) {
  const folder = mkdtempSync(join(tmpdir(), "counterpal-zip-"));
  try {
    writeFileSync(join(folder, "a.zip"), bytes);
    const run = spawnSync(env.python, ["-c", `import zipfile, sys, json, base64
z = zipfile.ZipFile(sys.argv[1])
assert z.testzip() is None
print(json.dumps({i.filename: base64.b64encode(z.read(i)).decode() for i in z.infolist()}))`,
    join(folder, "a.zip")], { encoding: "utf8" });
    assert.equal(run.status, 0, run.stderr);
    return Object.fromEntries(Object.entries(JSON.parse(run.stdout))
      .map(([name, text]) => [name, Buffer.from(text, "base64")]));
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}
