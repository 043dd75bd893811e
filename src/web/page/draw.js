// Drawing: the counters and the sheet on canvases, 8 canvas pixels to a counter pixel, so that
// marks fit around a pixel and leave its colour in the middle; the colour tables as grids of
// cells. Each canvas counts how often it is drawn (data-draws), for the tests and the bench.
import { ENTRIES, HEIGHT, WIDTH, colourAt, hexOf } from "./colours.js";

export const SCALE = 8;
const MARK = "#d1007a";
const POINTED = "#0b57d0";
export const TABLE_COLUMNS = 16;

function counted(canvas) {
  canvas.dataset.draws = String(Number(canvas.dataset.draws ?? 0) + 1);
  const context = canvas.getContext("2d");
  context.imageSmoothingEnabled = false;
  return context;
}

// `colourOf(i)` gives the colour of pixel i, row by row from the top left, as red, green, blue.
function pixelsOf(colourOf) {
  const pixels = new ImageData(WIDTH, HEIGHT);
  for (let i = 0; i < WIDTH * HEIGHT; i += 1) {
    pixels.data.set(colourOf(i), i * 4);
    pixels.data[i * 4 + 3] = 255;
  }
  return pixels;
}

const counterPixels = (pixels, table) => pixelsOf((i) => colourAt(table, pixels[i]));

// A counter at its real size, one canvas pixel a counter pixel; blank without its pixels.
export function drawActual(canvas, pixels, table) {
  const context = counted(canvas);
  if (!pixels) {
    context.clearRect(0, 0, canvas.width, canvas.height);
    return;
  }
  context.putImageData(counterPixels(pixels, table), 0, 0);
}

function enlarge(context, canvas, imageData) {
  const small = new OffscreenCanvas(WIDTH, HEIGHT);
  small.getContext("2d").putImageData(imageData, 0, 0);
  context.drawImage(small, 0, 0, canvas.width, canvas.height);
}

// A counter from its pixels' palette entries and a colour table, enlarged: every pixel of a
// `marked` entry outlined, and those of the `pointed` entry (null: none) in another colour.
export function drawCounter(canvas, pixels, table, marked = new Set(), pointed = null) {
  const context = counted(canvas);
  context.clearRect(0, 0, canvas.width, canvas.height);
  if (!pixels) return;
  enlarge(context, canvas, counterPixels(pixels, table));
  const markedCells = new Set();
  const pointedCells = new Set();
  pixels.forEach((entry, i) => {
    if (marked.has(entry)) markedCells.add(i);
    if (entry === pointed) pointedCells.add(i);
  });
  outlineCells(context, markedCells);
  outlineCells(context, pointedCells, POINTED);
}

// Marks the edge of a set of counter pixels (numbered row by row from the top left) outside
// them, in their neighbours' cells, so that every marked pixel shows its own colour whole: a band
// of `colour` along the edge and a white line beyond it, which shows on any colour. An edge at
// the picture's border has no neighbour to mark.
function outlineCells(context, cells, colour = MARK) {
  drawBands(context, cells, colour, 0, SCALE / 4);
  drawBands(context, cells, "#fff", SCALE / 4, 1);
}

const SIDES = [[-1, 0], [1, 0], [0, -1], [0, 1]];

// The band `away` pixels out from each open side of the cells, `band` pixels wide.
function drawBands(context, cells, colour, away, band) {
  const isIn = (column, row) => cells.has(row * WIDTH + column);
  const inPicture = (column, row) => column >= 0 && column < WIDTH && row >= 0 && row < HEIGHT;
  context.fillStyle = colour;
  for (const cell of cells) {
    const column = cell % WIDTH;
    const row = Math.floor(cell / WIDTH);
    for (const [dx, dy] of SIDES) {
      if (!inPicture(column + dx, row + dy) || isIn(column + dx, row + dy)) continue;
      const across = dx < 0 ? column * SCALE - away - band : (column + 1) * SCALE + away;
      const down = dy < 0 ? row * SCALE - away - band : (row + 1) * SCALE + away;
      if (dx !== 0) context.fillRect(across, row * SCALE, band, SCALE);
      else context.fillRect(column * SCALE, down, SCALE, band);
    }
  }
}

// The sheet's pixels (as shown, null for a blank sheet), each swatch painted with the colour its
// entry has in `table`, the swatch regions outlined, the `marked` swatches and the pointed one
// marked.
export function drawSheet(canvas, sheetPixels, swatches, table, marked, pointedSwatch) {
  const context = counted(canvas);
  context.fillStyle = "#fff";
  context.fillRect(0, 0, canvas.width, canvas.height);
  const painted = new Uint8Array(sheetPixels ?? new Uint8Array(WIDTH * HEIGHT * 3).fill(255));
  for (const [entry, swatch] of swatches) {
    painted.set(colourAt(table, entry), (swatch.row * WIDTH + swatch.column) * 3);
  }
  enlarge(context, canvas, pixelsOf((i) => painted.subarray(i * 3, i * 3 + 3)));
  for (const box of regionBoxes(swatches)) {
    outline(context, box, "#000", 3);
    outline(context, box, "#fff", 1);
  }
  const cells = new Set();
  for (const entry of marked) {
    const swatch = swatches.get(entry);
    if (swatch) cells.add(swatch.row * WIDTH + swatch.column);
  }
  outlineCells(context, cells);
  if (pointedSwatch) {
    const box = { left: pointedSwatch.column, top: pointedSwatch.row, right: pointedSwatch.column,
      bottom: pointedSwatch.row };
    // Three canvas pixels at most into each neighbour: the middle of every swatch shows.
    outline(context, box, "#fff", 3);
    outline(context, box, MARK, 2);
  }
}

// A line of `width` round a box of counter pixels, outside it, so that it hides none of them.
function outline(context, box, colour, width) {
  context.strokeStyle = colour;
  context.lineWidth = width;
  context.strokeRect(box.left * SCALE - width / 2, box.top * SCALE - width / 2,
    (box.right - box.left + 1) * SCALE + width, (box.bottom - box.top + 1) * SCALE + width);
}

// The two grids as one box each, every single swatch as a box of its own.
function regionBoxes(swatches) {
  const boxes = new Map();
  for (const [entry, swatch] of swatches) {
    const key = swatch.region === "single swatch" ? `single ${entry}` : swatch.region;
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

// A grid of 16 cells a row, with the columns' numbers above and each row's first entry before
// it: an entry's number is its row's plus its column's. For a screen reader it is a grid of rows
// of cells, each named by its entry and colour; the numbers are for the eye.
function makePalette(container) {
  const number = (text) => {
    const label = document.createElement("span");
    label.className = "number";
    label.textContent = text;
    return label;
  };
  const header = document.createElement("div");
  header.setAttribute("aria-hidden", "true");
  header.setAttribute("role", "presentation");
  header.append(number(""));
  for (let column = 0; column < TABLE_COLUMNS; column += 1) header.append(number(column));
  const rows = [header];
  for (let first = 0; first < ENTRIES; first += TABLE_COLUMNS) {
    const row = document.createElement("div");
    row.setAttribute("role", "row");
    const rowNumber = number(first);
    rowNumber.setAttribute("aria-hidden", "true");
    row.append(rowNumber);
    for (let entry = first; entry < first + TABLE_COLUMNS; entry += 1) {
      const cell = document.createElement("span");
      cell.setAttribute("role", "gridcell");
      cell.id = `${container.id}-${entry}`;
      cell.dataset.entry = String(entry);
      row.append(cell);
    }
    rows.push(row);
  }
  container.append(...rows);
}

export function paletteCells(container) {
  if (!container.querySelector("[data-entry]")) makePalette(container);
  return container.querySelectorAll("[data-entry]");
}

// The 256 cells are made once and recoloured for each table shown. The cells of a table that
// can be selected (`carried` given) say whether they are.
export function fillPalette(container, table,
  { carried = null, selected = new Set(), locked = new Set() } = {}) {
  const cells = paletteCells(container);
  for (let entry = 0; entry < ENTRIES; entry += 1) {
    const cell = cells[entry];
    const colour = hexOf(table, entry);
    cell.style.background = colour;
    cell.title = `entry ${entry}: ${colour}`;
    const lockedWord = locked.has(entry) ? ", locked" : "";
    cell.setAttribute("aria-label", `entry ${entry}, ${colour}${lockedWord}`);
    cell.classList.toggle("recoloured", carried !== null && carried.has(entry));
    cell.classList.toggle("selected", selected.has(entry));
    if (carried !== null) cell.setAttribute("aria-selected", String(selected.has(entry)));
    cell.toggleAttribute("data-locked", locked.has(entry));
  }
}

// Rings the pointed entry's cells, and makes each its table's active cell for a screen reader.
export function markPointedCells(entry) {
  for (const cell of document.querySelectorAll(".palette span.pointed")) {
    cell.classList.remove("pointed");
  }
  for (const table of document.querySelectorAll(".palette[role='grid']")) {
    const cell = entry === null ? null : table.querySelector(`[data-entry="${entry}"]`);
    cell?.classList.add("pointed");
    if (cell) table.setAttribute("aria-activedescendant", cell.id);
    else table.removeAttribute("aria-activedescendant");
  }
}

// The counter pixel under a pointer on a canvas that shows a whole counter or sheet.
export function pixelUnder(canvas, event) {
  const box = canvas.getBoundingClientRect();
  const left = box.left + canvas.clientLeft;
  const top = box.top + canvas.clientTop;
  const column = Math.floor(((event.clientX - left) / canvas.clientWidth) * WIDTH);
  const row = Math.floor(((event.clientY - top) / canvas.clientHeight) * HEIGHT);
  return { column: Math.min(Math.max(column, 0), WIDTH - 1),
    row: Math.min(Math.max(row, 0), HEIGHT - 1) };
}

// Marks the pixel on a counter canvas, where the keys move from.
export function showCursor(canvas, cursor, { column, row }) {
  const size = canvas.clientWidth / WIDTH;
  cursor.style.left = `${canvas.offsetLeft + canvas.clientLeft + column * size}px`;
  cursor.style.top = `${canvas.offsetTop + canvas.clientTop + row * size}px`;
  cursor.style.width = cursor.style.height = `${size}px`;
  cursor.hidden = false;
}
