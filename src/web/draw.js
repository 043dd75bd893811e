"use strict";
// This part: drawing. The counters and the sheet are drawn 8 canvas pixels to a counter pixel,
// so that marks fit around a pixel and leave its colour in the middle; the colour tables are
// grids of cells. Colours come as tables of 256 red, green, blue triples.

const SCALE = 8;
const MARK = "#d1007a";
const POINTED = "#0b57d0";
const REGION_NAMES = ["left grid", "right grid", "single swatch"];

const $ = (id) => document.getElementById(id);

// The colour table a counter file holds (blue, green, red, 0 per entry) as red, green, blue.
function tableOf(counter, paletteStart) {
  const table = new Uint8Array(ENTRIES * 3);
  for (let entry = 0; entry < ENTRIES; entry += 1) {
    const at = paletteStart + entry * 4;
    table.set([counter[at + 2] ?? 0, counter[at + 1] ?? 0, counter[at] ?? 0], entry * 3);
  }
  return table;
}

function hexOfRgb(rgb) {
  return "#" + Array.from(rgb, (value) => value.toString(16).padStart(2, "0")).join("");
}

function hexOf(table, entry) {
  return hexOfRgb(table.subarray(entry * 3, entry * 3 + 3));
}

function enlarged(canvas) {
  const context = canvas.getContext("2d");
  context.imageSmoothingEnabled = false;
  return context;
}

// A picture as the browser decodes it, enlarged.
function drawPicture(canvas, image) {
  const context = enlarged(canvas);
  context.clearRect(0, 0, canvas.width, canvas.height);
  if (image) context.drawImage(image, 0, 0, canvas.width, canvas.height);
}

// A counter at its real size, one canvas pixel a counter pixel.
function drawActual(canvas, entries, table) {
  const pixels = new ImageData(WIDTH, HEIGHT);
  for (let i = 0; i < entries.length; i += 1) {
    const from = entries[i] * 3;
    pixels.data.set([table[from], table[from + 1], table[from + 2], 255], i * 4);
  }
  canvas.getContext("2d").putImageData(pixels, 0, 0);
}

// A counter from its pixels' palette entries and a colour table, every pixel of a selected
// entry outlined, and those of the pointed entry (null: none) in another colour.
function drawCounter(canvas, entries, table, selected, pointedEntry = null) {
  const small = new OffscreenCanvas(WIDTH, HEIGHT);
  drawActual(small, entries, table);
  const context = enlarged(canvas);
  context.drawImage(small, 0, 0, canvas.width, canvas.height);
  const marked = new Set();
  const pointed = new Set();
  entries.forEach((entry, i) => {
    if (selected.has(entry)) marked.add(i);
    if (entry === pointedEntry) pointed.add(i);
  });
  outlineCells(context, marked);
  outlineCells(context, pointed, POINTED);
}

// Outlines the edge of a set of counter pixels (numbered row by row from the top left) inside
// their own cells, so that their colour shows in the middle and their neighbours stay as they are:
// a band of `colour` with a white line inside it, which shows on any colour.
function outlineCells(context, cells, colour = MARK) {
  outlineBand(context, cells, colour, 0, SCALE / 4);
  outlineBand(context, cells, "#fff", SCALE / 4, 1);
}

// The band `inset` pixels inside each open side of the cells, `band` pixels wide.
function outlineBand(context, cells, colour, inset, band) {
  const isIn = (column, row) => column >= 0 && column < WIDTH && row >= 0 && row < HEIGHT &&
    cells.has(row * WIDTH + column);
  for (const cell of cells) {
    const column = cell % WIDTH;
    const row = Math.floor(cell / WIDTH);
    const [x, y] = [column * SCALE, row * SCALE];
    const sides = [
      [!isIn(column - 1, row), x + inset, y, band, SCALE],
      [!isIn(column + 1, row), x + SCALE - inset - band, y, band, SCALE],
      [!isIn(column, row - 1), x, y + inset, SCALE, band],
      [!isIn(column, row + 1), x, y + SCALE - inset - band, SCALE, band],
    ];
    for (const [open, left, top, width, height] of sides) {
      if (!open) continue;
      context.fillStyle = colour;
      context.fillRect(left, top, width, height);
    }
  }
}

// The sheet as given (or extracted), each swatch painted with the colour its entry has now, the
// swatch regions outlined, the selected swatches and the pointed one marked.
function drawSheet(canvas, sheetImage, swatches, table, selected, pointedSwatch) {
  const context = enlarged(canvas);
  context.fillStyle = "#fff";
  context.fillRect(0, 0, canvas.width, canvas.height);
  if (sheetImage) context.drawImage(sheetImage, 0, 0, WIDTH * SCALE, HEIGHT * SCALE);
  for (const [entry, swatch] of swatches) {
    context.fillStyle = hexOf(table, entry);
    context.fillRect(swatch.column * SCALE, swatch.row * SCALE, SCALE, SCALE);
  }
  for (const box of regionBoxes(swatches)) {
    outline(context, box, "#000", 3);
    outline(context, box, "#fff", 1);
  }
  const marked = new Set();
  for (const entry of selected) {
    const swatch = swatches.get(entry);
    if (swatch) marked.add(swatch.row * WIDTH + swatch.column);
  }
  outlineCells(context, marked);
  if (pointedSwatch) {
    const box = { left: pointedSwatch.column, top: pointedSwatch.row, right: pointedSwatch.column,
      bottom: pointedSwatch.row };
    outline(context, box, "#fff", 5);
    outline(context, box, MARK, 3);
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

const TABLE_COLUMNS = 16;

// A grid of 16 cells a row, with the columns' numbers above and each row's first entry before
// it: an entry's number is its row's plus its column's.
function makePalette(container) {
  const number = (text) => {
    const label = document.createElement("span");
    label.className = "number";
    label.textContent = text;
    label.setAttribute("aria-hidden", "true");
    return label;
  };
  container.append(number(""));
  for (let column = 0; column < TABLE_COLUMNS; column += 1) container.append(number(column));
  for (let entry = 0; entry < ENTRIES; entry += 1) {
    if (entry % TABLE_COLUMNS === 0) container.append(number(entry));
    const cell = document.createElement("span");
    cell.dataset.entry = String(entry);
    container.append(cell);
  }
}

function paletteCells(container) {
  if (!container.querySelector("[data-entry]")) makePalette(container);
  return container.querySelectorAll("[data-entry]");
}

// The 256 cells are made once and recoloured for each table shown.
function fillPalette(container, table, { carried = null, selected = new Set() } = {}) {
  const cells = paletteCells(container);
  for (let entry = 0; entry < ENTRIES; entry += 1) {
    const cell = cells[entry];
    const colour = hexOf(table, entry);
    cell.style.background = colour;
    cell.title = `entry ${entry}: ${colour}`;
    cell.classList.toggle("recoloured", carried !== null && carried.has(entry));
    cell.classList.toggle("selected", selected.has(entry));
    if (carried !== null) cell.setAttribute("aria-selected", String(selected.has(entry)));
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

function hideCursors() {
  for (const cursor of document.querySelectorAll(".cursor")) cursor.hidden = true;
}

function markPointedCells(entry) {
  for (const cell of document.querySelectorAll(".palette span.pointed")) {
    cell.classList.remove("pointed");
  }
  for (const cell of document.querySelectorAll(`.palette span[data-entry="${entry}"]`)) {
    cell.classList.add("pointed");
  }
}

// The counter pixel under a pointer on a canvas that shows a whole counter or sheet.
function pixelUnder(canvas, event) {
  const box = canvas.getBoundingClientRect();
  const column = Math.floor(((event.clientX - box.left) / box.width) * WIDTH);
  const row = Math.floor(((event.clientY - box.top) / box.height) * HEIGHT);
  return { column: Math.min(Math.max(column, 0), WIDTH - 1),
    row: Math.min(Math.max(row, 0), HEIGHT - 1) };
}
