// What the page's tests in Chromium share: the browser and a server for the page, files given by
// the picker or a drop, downloads, what the page draws read back, and the files' own pixels and
// colour tables read straight from their bytes to compare with.
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { createServer } from "node:http";
import { dirname, join } from "node:path";
import { pathToFileURL } from "node:url";

import { env, native, need, sample } from "./shared.mjs";

let chromium = null;
try {
  ({ chromium } = await import("playwright-core"));
} catch {
  // Reported by ready() in each case.
}

export function ready(t) {
  return need(t, chromium, "playwright-core (npm ci)") &&
    need(t, env.chromium && existsSync(env.chromium), "Debian's chromium (apt-get install chromium)");
}

// Serves the page's folder on 127.0.0.1, as a user serving the file would.
function serve() {
  const folder = dirname(env.page);
  const server = createServer((request, response) => {
    const path = join(folder, decodeURIComponent(new URL(request.url, "http://x").pathname));
    if (!path.startsWith(folder) || !existsSync(path)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "content-type": "text/html; charset=utf-8" });
    response.end(readFileSync(path));
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

export async function withBrowser(t, body) {
  const browser = await chromium.launch({ executablePath: env.chromium, args: ["--no-sandbox"] });
  const server = await serve();
  t.after(async () => {
    await browser.close();
    server.close();
  });
  const origins = {
    "from disk": pathToFileURL(env.page).href,
    "over http": `http://127.0.0.1:${server.address().port}/counterpal.html`,
  };
  await body(browser, origins);
}

// Run in the page before its own script: keeps the Blob behind each address the page makes, for
// linkBytes (the page's policy forbids fetching a blob: address).
export function keepBlobs() {
  const blobs = new Map();
  const create = URL.createObjectURL;
  URL.createObjectURL = (blob) => {
    const url = create.call(URL, blob);
    blobs.set(url, blob);
    return url;
  };
  window.counterpalTestBlobs = blobs;
}

// A fresh page that records every request and every console message of note.
// `options` are the context's own, as { hasTouch: true } for a phone.
// `before`, if given, runs in the page before its own script, as keepBlobs does.
export async function open(browser, url, viewport = { width: 1100, height: 900 }, options = {},
  before = null) {
  const context = await browser.newContext({ viewport, acceptDownloads: true, ...options });
  await context.addInitScript(keepBlobs);
  if (before) await context.addInitScript(before);
  const page = await context.newPage();
  const seen = { requests: [], messages: [] };
  page.on("request", (request) => seen.requests.push(request.url()));
  page.on("console", (message) => {
    if (["error", "warning"].includes(message.type())) seen.messages.push(message.text());
  });
  page.on("pageerror", (error) => seen.messages.push(error.message));
  await page.goto(url);
  return { page, seen, context };
}

export async function pick(page, files) {
  await page.setInputFiles("#files", files.map((f) => ({
    name: f.name, mimeType: "image/bmp", buffer: Buffer.from(f.bytes),
  })));
}

// Gives the page `files` and waits for its result.
export async function giveForResult(page, files) {
  await pick(page, files);
  await page.waitForSelector("#result:not([hidden])");
}

export const givePair = (page) => giveForResult(page, [sample.sheet, sample.prototype]);

// Shows a panel under the counter, as the artist does: a click on its tab.
// Where a pixel of a counter canvas is on screen, as a person finds it: no scroll.
export async function pixelAt(page, canvas, { column, row }) {
  return page.$eval(canvas, (element, [column, row]) => {
    const box = element.getBoundingClientRect();
    return [box.left + element.clientLeft + (column + 0.5) * (element.clientWidth / 64),
      box.top + element.clientTop + (row + 0.5) * (element.clientHeight / 34)];
  }, [column, row]);
}

export const showPanel = (page, name) => page.getByRole("tab", { name }).click();
export const givePrototype = (page) => giveForResult(page, [sample.prototype]);

// The entries selected in the new counter's colour table, in the table's order.
export const selectedEntries = (page) => page.$$eval("#palette-after .selected",
  (cells) => cells.map((c) => Number(c.dataset.entry)));

// As a file manager drops files: a drop event whose DataTransfer holds them, on the page's body.
export async function drop(page, files) {
  const transfer = await page.evaluateHandle((given) => {
    const data = new DataTransfer();
    for (const { name, base64 } of given) {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      data.items.add(new File([bytes], name, { type: "image/bmp" }));
    }
    return data;
  }, files.map((f) => ({ name: f.name, base64: Buffer.from(f.bytes).toString("base64") })));
  await page.dispatchEvent("body", "dragover", { dataTransfer: transfer });
  await page.dispatchEvent("body", "drop", { dataTransfer: transfer });
}

export const COUNTER_LINK = "#download-counter";
export const SHEET_LINK = "#download-sheet";

export async function download(page, link = COUNTER_LINK) {
  const [file] = await Promise.all([page.waitForEvent("download"), page.click(link)]);
  return { name: file.suggestedFilename(), bytes: readFileSync(await file.path()) };
}

// Two files' bytes, compared without a diff of thousands of lines when they differ.
// A link's download name and the bytes behind it, without downloading: Chromium lets a page
// download ten files, then asks, so a case that takes more reads them here. Playwright's and
// puppeteer's pages both serve. The page makes its downloads just after it draws a change.
export async function linkBytes(page, link) {
  await page.waitForFunction(() => !("downloadsDue" in document.body.dataset));
  const [name, base64] = await page.$eval(link, async (anchor) => {
    const blob = window.counterpalTestBlobs.get(anchor.href);
    const bytes = new Uint8Array(await blob.arrayBuffer());
    let binary = "";
    for (const byte of bytes) binary += String.fromCharCode(byte);
    return [anchor.download, btoa(binary)];
  });
  return { name, bytes: Buffer.from(base64, "base64") };
}

export function assertSameBytes(got, expected, message) {
  if (got && expected && Buffer.from(got).equals(Buffer.from(expected))) return;
  const length = Math.min(got?.length ?? 0, expected?.length ?? 0);
  let first = 0;
  while (first < length && got[first] === expected[first]) first += 1;
  assert.fail(`${message}: ${got?.length ?? "no"} bytes, not ${expected?.length ?? "no"}; ` +
    `the first difference at byte ${first}`);
}

// The downloads are what counterpal makes of the sheet offered and the prototype.
export async function assertDownloadsAgree(page, prototype = sample.prototype) {
  const counter = await download(page, COUNTER_LINK);
  const sheet = await download(page, SHEET_LINK);
  const console = native([{ name: "swatch_NEW.bmp", bytes: sheet.bytes }, prototype]);
  assert.equal(console.code, 0, console.lines.join("\n"));
  assertSameBytes(counter.bytes, console.output, "counterpal's counter");
  return counter.bytes;
}

export function assertNothingLeft(seen, url) {
  const elsewhere = seen.requests.filter((r) => r !== url && !r.startsWith("blob:"));
  assert.deepEqual(elsewhere, [], "no request leaves the page");
  assert.deepEqual(seen.messages, [], "no console error or warning");
}

// --- What the page shows -------------------------------------------------------------------

// The colour in the middle of each counter pixel of a canvas that shows a whole counter or
// sheet enlarged: 34 rows from the top of 64 [red, green, blue].
export async function canvasPixels(page, id) {
  const flat = await page.evaluate((canvasId) => {
    // A copy is read, so that the page's own canvas is not slowed by reading it back.
    const canvas = document.getElementById(canvasId);
    const copy = new OffscreenCanvas(canvas.width, canvas.height);
    const context = copy.getContext("2d", { willReadFrequently: true });
    context.drawImage(canvas, 0, 0);
    const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
    const step = canvas.width / 64;
    const out = [];
    for (let row = 0; row < 34; row += 1) {
      for (let column = 0; column < 64; column += 1) {
        const at = (Math.floor((row + 0.5) * step) * canvas.width +
          Math.floor((column + 0.5) * step)) * 4;
        out.push(data[at], data[at + 1], data[at + 2]);
      }
    }
    return out;
  }, id);
  return Array.from({ length: 34 }, (_, row) => Array.from({ length: 64 },
    (__, column) => flat.slice((row * 64 + column) * 3, (row * 64 + column) * 3 + 3)));
}

// The colour just outside the left edge of a counter pixel on a canvas drawn 8 to a pixel (its
// right edge for a pixel at the left border), where the page marks the edge of a set of pixels
// without hiding their colour.
export async function edgeColour(page, canvasId, { column, row }) {
  return page.evaluate(([id, x, y]) => {
    const copy = new OffscreenCanvas(1, 1);
    const context = copy.getContext("2d", { willReadFrequently: true });
    context.drawImage(document.getElementById(id), x, y, 1, 1, 0, 0, 1, 1);
    return Array.from(context.getImageData(0, 0, 1, 1).data.slice(0, 3));
  }, [canvasId, column > 0 ? column * 8 - 1 : 8, row * 8 + 4]);
}

// Every canvas pixel of one counter pixel's cell, drawn 8 to a pixel: [red, green, blue] each.
export async function cellPixels(page, canvasId, { column, row }) {
  const flat = await page.evaluate(([id, x, y]) => {
    const copy = new OffscreenCanvas(8, 8);
    const context = copy.getContext("2d", { willReadFrequently: true });
    context.drawImage(document.getElementById(id), x, y, 8, 8, 0, 0, 8, 8);
    return Array.from(context.getImageData(0, 0, 8, 8).data);
  }, [canvasId, column * 8, row * 8]);
  return Array.from({ length: 64 }, (_, i) => flat.slice(i * 4, i * 4 + 3));
}

// The colour of each cell of a colour table on the page, entry by entry, as [red, green, blue].
export async function cellColours(page, id) {
  return page.evaluate((containerId) => Array.from(
    document.querySelectorAll(`#${containerId} [data-entry]`),
    (cell) => getComputedStyle(cell).backgroundColor.match(/\d+/g).slice(0, 3).map(Number)),
  id);
}

// --- The files' own colours ----------------------------------------------------------------

// A counter's colour table as [red, green, blue] per entry: the file holds blue, green, red, 0.
export function colourTable(bmp) {
  const start = 14 + bmp.readUInt32LE(14);
  return Array.from({ length: 256 }, (_, entry) =>
    [bmp[start + entry * 4 + 2], bmp[start + entry * 4 + 1], bmp[start + entry * 4]]);
}

// A counter's pixels as [red, green, blue], rows from the top, for the uncompressed bottom-up
// 8-bit and 24-bit files the tests give.
export function filePixels(bmp) {
  const pixels = bmp.readUInt32LE(10);
  const bits = bmp.readUInt16LE(28);
  const table = bits === 8 ? colourTable(bmp) : null;
  return Array.from({ length: 34 }, (_, row) => Array.from({ length: 64 }, (__, column) => {
    const stored = 33 - row;
    if (table) return table[bmp[pixels + stored * 64 + column]];
    const at = pixels + stored * 192 + column * 3;
    return [bmp[at + 2], bmp[at + 1], bmp[at]];
  }));
}

// The palette entry of each pixel of an uncompressed 8-bit counter, rows from the top.
export function fileEntries(bmp) {
  const pixels = bmp.readUInt32LE(10);
  return Array.from({ length: 34 }, (_, row) => Array.from({ length: 64 },
    (__, column) => bmp[pixels + (33 - row) * 64 + column]));
}

// Where two pictures differ, at most a few places, for a message that shows them.
export function differences(got, expected) {
  const places = [];
  for (let row = 0; row < expected.length; row += 1) {
    for (let column = 0; column < expected[row].length; column += 1) {
      if (String(got[row][column]) !== String(expected[row][column])) {
        places.push(`(${column}, ${row}): ${got[row][column]} not ${expected[row][column]}`);
      }
    }
  }
  return places.slice(0, 4);
}
