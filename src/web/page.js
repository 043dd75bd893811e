"use strict";
// counterpal in the page. The counter code (WebAssembly, built from the console programs' own
// sources) does every check, the splice and the extraction; this script only takes the files,
// hands their bytes in, draws what comes back and offers the output. Nothing leaves the page.

const SCALE = 8; // the swatch sheet's enlargement
const WIDTH = 64;
const HEIGHT = 34;
const REGION_NAMES = ["left grid", "right grid", "single swatch"];

const counterCode = createCounterpal({ wasmBinary: bytesOfBase64(COUNTERPAL_WASM) });
const $ = (id) => document.getElementById(id);

let shown = null; // what the pointer and the keys explore: see showResult
let downloadUrl = null;

function bytesOfBase64(text) {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

// --- The counter code ----------------------------------------------------------------------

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

// Runs the counter code as the console programs run it: two files as counterpal, one as
// counterpal-extract. Gives back everything the page shows.
function runCounterCode(module, inputs, names) {
  const nameAt = [copyString(module, names[0] ?? ""), copyString(module, names[1] ?? "")];
  module._cp_set_names(nameAt[0], nameAt[1]);
  nameAt.forEach((at) => module._free(at));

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
    lines: module.UTF8ToString(module._cp_lines()).split("\n").filter((line) => line !== ""),
    finding: module.UTF8ToString(module._cp_finding()),
    output: bytesAt(module, module._cp_output(), module._cp_output_size()),
    prototypeInput: module._cp_prototype_input(),
    paletteStart: module._cp_palette_start(),
    indexProbe: bytesAt(module, module._cp_index_probe(), module._cp_index_probe_size()),
    swatches: swatchesOf(module),
  };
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

// --- Taking files --------------------------------------------------------------------------

async function takeFiles(fileList) {
  const started = performance.now();
  const files = Array.from(fileList);
  startOver();
  // The browser decodes the pictures while the counter code runs.
  const pictures = files.length <= 2 ? files.map((f) => decoded(f, f.name)) : [];
  const [module, inputs] = await Promise.all([
    counterCode,
    Promise.all(files.map(async (file) => new Uint8Array(await file.arrayBuffer()))),
  ]);
  const run = runCounterCode(module, inputs, files.map((file) => file.name));
  if (run.code === 0) {
    await showResult(run, inputs, await Promise.all(pictures), files.map((file) => file.name));
  } else {
    showRefusal(run);
  }
  // Read by the benchmark: from the files given to the result shown.
  document.body.dataset.runMilliseconds = String(performance.now() - started);
}

function startOver() {
  shown = null;
  for (const cursor of document.querySelectorAll(".cursor")) cursor.hidden = true;
  $("refusal").hidden = true;
  $("result").hidden = true;
  if (downloadUrl) URL.revokeObjectURL(downloadUrl);
  downloadUrl = null;
}

$("files").addEventListener("change", (event) => {
  if (event.target.files.length > 0) takeFiles(event.target.files);
});

document.addEventListener("dragover", (event) => {
  event.preventDefault();
  document.body.classList.add("dragging");
});
document.addEventListener("dragleave", (event) => {
  if (event.relatedTarget === null) document.body.classList.remove("dragging");
});
document.addEventListener("drop", (event) => {
  event.preventDefault();
  document.body.classList.remove("dragging");
  if (event.dataTransfer.files.length > 0) takeFiles(event.dataTransfer.files);
});

// --- A refusal -----------------------------------------------------------------------------

function showRefusal(run) {
  $("failure-line").textContent = run.lines.join("\n");
  $("finding").textContent = run.finding || explanationOfCount(run);
  $("refusal").hidden = false;
}

function explanationOfCount(run) {
  if (run.lines[0] !== "Too many arguments or missing input files") return "";
  return "Give two files, the swatch sheet and the prototype, or one prototype alone.";
}

// --- A result ------------------------------------------------------------------------------

async function showResult(run, inputs, pictures, names) {
  const prototype = inputs[run.prototypeInput];
  const sheet = run.extracted ? run.output : inputs[1 - run.prototypeInput];
  const outputName = run.extracted ? "swatch_NEW.bmp" : "counter_NEW.bmp";

  downloadUrl = URL.createObjectURL(new Blob([run.output], { type: "image/bmp" }));
  const link = $("download");
  link.href = downloadUrl;
  link.download = outputName;
  link.textContent = `Download ${outputName}`;
  $("lines").textContent = run.lines.join("\n");

  const after = run.extracted ? null : run.output;
  $("after").parentElement.hidden = after === null;
  $("palette-after-figure").hidden = after === null;
  $("sheet-caption").textContent = run.extracted
    ? "swatch_NEW.bmp, its swatches outlined"
    : `The swatch sheet, ${names[1 - run.prototypeInput]}, its swatches outlined`;

  const [afterImage, sheetImage, probeImage] = await Promise.all([
    after && decoded(new Blob([after]), outputName),
    run.extracted ? decoded(new Blob([sheet]), outputName) : pictures[1 - run.prototypeInput],
    decoded(new Blob([run.indexProbe]), names[run.prototypeInput]),
  ]);
  const problems = [pictures[run.prototypeInput], afterImage, sheetImage, probeImage]
    .filter((picture) => picture?.problem).map((picture) => picture.problem);
  drawCounter($("before"), pictures[run.prototypeInput]);
  if (after) drawCounter($("after"), afterImage);
  shown = { run, sheetImage: sheetImage.image, entries: entriesOf(probeImage.image),
    cursor: { column: 0, row: 0 } };
  drawSheet(null);
  fillPalette($("palette-before"), prototype, run, "before", false);
  if (after) fillPalette($("palette-after"), after, run, "after", true);
  $("pointed").textContent = problems.length
    ? problems.join(" ")
    : "Point at a pixel of the counter, or move with the arrow keys, to see which palette " +
      "entry colours it and which swatch sets that entry.";
  $("result").hidden = false;
  link.focus();
}

// A picture as the browser draws it, or why it cannot.
async function decoded(blob, name) {
  try {
    return { image: await createImageBitmap(blob) };
  } catch {
    return { image: null,
      problem: `This browser cannot draw ${name}; the download is right all the same.` };
  }
}

function drawCounter(canvas, picture) {
  const context = canvas.getContext("2d");
  context.clearRect(0, 0, WIDTH, HEIGHT);
  if (picture.image) context.drawImage(picture.image, 0, 0);
}

// Each pixel's palette entry, from the prototype whose entry k is the grey (k, k, k).
function entriesOf(probe) {
  if (!probe) return null;
  const canvas = new OffscreenCanvas(WIDTH, HEIGHT);
  const context = canvas.getContext("2d", { willReadFrequently: true });
  context.drawImage(probe, 0, 0);
  const pixels = context.getImageData(0, 0, WIDTH, HEIGHT).data;
  const entries = new Uint8Array(WIDTH * HEIGHT);
  for (let i = 0; i < entries.length; i += 1) entries[i] = pixels[i * 4];
  return entries;
}

function drawSheet(pointedSwatch) {
  const canvas = $("sheet");
  const context = canvas.getContext("2d");
  context.imageSmoothingEnabled = false;
  context.fillStyle = "#fff";
  context.fillRect(0, 0, canvas.width, canvas.height);
  if (shown.sheetImage) {
    context.drawImage(shown.sheetImage, 0, 0, WIDTH * SCALE, HEIGHT * SCALE);
  }
  for (const box of regionBoxes(shown.run.swatches)) {
    outline(context, box, "#000", 3);
    outline(context, box, "#fff", 1);
  }
  if (pointedSwatch) {
    const box = { left: pointedSwatch.column, top: pointedSwatch.row, right: pointedSwatch.column,
      bottom: pointedSwatch.row };
    outline(context, box, "#fff", 5);
    outline(context, box, "#d1007a", 3);
  }
}

function outline(context, box, colour, width) {
  context.strokeStyle = colour;
  context.lineWidth = width;
  context.strokeRect(box.left * SCALE, box.top * SCALE, (box.right - box.left + 1) * SCALE,
    (box.bottom - box.top + 1) * SCALE);
}

// The two grids as one box each, every single swatch as a box of its own.
function regionBoxes(swatches) {
  const boxes = new Map();
  for (const [entry, swatch] of swatches) {
    const key = swatch.region === 2 ? `single ${entry}` : `grid ${swatch.region}`;
    const box = boxes.get(key);
    if (!box) {
      boxes.set(key, { left: swatch.column, right: swatch.column, top: swatch.row,
        bottom: swatch.row });
      continue;
    }
    box.left = Math.min(box.left, swatch.column);
    box.right = Math.max(box.right, swatch.column);
    box.top = Math.min(box.top, swatch.row);
    box.bottom = Math.max(box.bottom, swatch.row);
  }
  return boxes.values();
}

function hex(bytes, at) {
  return "#" + [bytes[at + 2], bytes[at + 1], bytes[at]]
    .map((value) => (value ?? 0).toString(16).padStart(2, "0")).join("");
}

// The 256 cells are made once and recoloured for each run.
function fillPalette(container, counter, run, when, markRecoloured) {
  while (container.children.length < 256) {
    const cell = document.createElement("span");
    cell.dataset.entry = String(container.children.length);
    container.append(cell);
  }
  for (let entry = 0; entry < 256; entry += 1) {
    const cell = container.children[entry];
    const colour = hex(counter, run.paletteStart + entry * 4);
    cell.style.background = colour;
    cell.title = `entry ${entry}: ${colour}`;
    cell.classList.toggle("recoloured", markRecoloured && run.swatches.has(entry));
    cell.classList.remove("pointed");
  }
  container.setAttribute("aria-label", `The colour table ${when}: 256 entries in rows of 16` +
    (markRecoloured ? "; entries 2 to 127, 144 to 243 and 251 to 255 recoloured" : ""));
}

// --- Pointing at a pixel -------------------------------------------------------------------

function point(column, row) {
  if (!shown) return;
  shown.cursor = { column, row };
  const where = `Column ${column}, row ${row} from the top`;
  if (!shown.entries) {
    $("pointed").textContent = `${where}: this browser cannot tell its palette entry.`;
    return;
  }
  const entry = shown.entries[row * WIDTH + column];
  const swatch = shown.run.swatches.get(entry);
  $("pointed").textContent = swatch
    ? `${where}: palette entry ${entry}, set by the swatch pixel at column ${swatch.column}, ` +
      `row ${swatch.row} from the top (${REGION_NAMES[swatch.region]}).`
    : `${where}: palette entry ${entry}, kept from the prototype.`;
  drawSheet(swatch ?? null);
  showCursor(column, row);
  for (const cell of document.querySelectorAll(".palette span.pointed")) {
    cell.classList.remove("pointed");
  }
  for (const cell of document.querySelectorAll(`.palette span[data-entry="${entry}"]`)) {
    cell.classList.add("pointed");
  }
}

// Marks the pixel on both counters, where the keys move from.
function showCursor(column, row) {
  for (const canvas of [$("before"), $("after")]) {
    const cursor = canvas.nextElementSibling;
    const size = canvas.clientWidth / WIDTH;
    cursor.style.left = `${canvas.offsetLeft + canvas.clientLeft + column * size}px`;
    cursor.style.top = `${canvas.offsetTop + canvas.clientTop + row * size}px`;
    cursor.style.width = cursor.style.height = `${size}px`;
    cursor.hidden = false;
  }
}

function pixelUnder(canvas, event) {
  const box = canvas.getBoundingClientRect();
  const column = Math.floor(((event.clientX - box.left) / box.width) * WIDTH);
  const row = Math.floor(((event.clientY - box.top) / box.height) * HEIGHT);
  return { column: Math.min(Math.max(column, 0), WIDTH - 1), row: Math.min(Math.max(row, 0), HEIGHT - 1) };
}

const KEY_STEPS = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };

for (const canvas of [$("before"), $("after")]) {
  canvas.addEventListener("pointermove", (event) => {
    const pixel = pixelUnder(canvas, event);
    point(pixel.column, pixel.row);
  });
  canvas.addEventListener("pointerdown", (event) => {
    const pixel = pixelUnder(canvas, event);
    point(pixel.column, pixel.row);
  });
  canvas.addEventListener("focus", () => shown && point(shown.cursor.column, shown.cursor.row));
  canvas.addEventListener("keydown", (event) => {
    const step = KEY_STEPS[event.key];
    if (!step || !shown) return;
    event.preventDefault();
    const column = Math.min(Math.max(shown.cursor.column + step[0], 0), WIDTH - 1);
    const row = Math.min(Math.max(shown.cursor.row + step[1], 0), HEIGHT - 1);
    point(column, row);
  });
}
