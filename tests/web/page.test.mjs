// The page in Debian's Chromium, headless, driven by Playwright: opened from disk and over http,
// given files by the picker and by a drop in either order. Each case checks what the artist sees
// (the line, the finding, the pictures, the entry under the pointer), that every download equals
// what the console programs write for the same files, that no request leaves the page, and that
// the console stays free of errors and warnings.
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { createServer } from "node:http";
import { dirname, join } from "node:path";
import test from "node:test";
import { pathToFileURL } from "node:url";

import { env, native, need, realEncoderFiles, refusals, sample } from "./shared.mjs";

let chromium = null;
try {
  ({ chromium } = await import("playwright-core"));
} catch {
  // Reported by each case below.
}

const SUCCESS_SCREENSHOT = join(env.screenshots, "page-success.png");

function ready(t) {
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

async function withBrowser(t, body) {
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

// A fresh page that records every request and every console message of note.
async function open(browser, url, viewport = { width: 1100, height: 900 }) {
  const context = await browser.newContext({ viewport, acceptDownloads: true });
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

async function pick(page, files) {
  await page.setInputFiles("#files", files.map((f) => ({
    name: f.name, mimeType: "image/bmp", buffer: Buffer.from(f.bytes),
  })));
}

// As a file manager drops files: a drop event whose DataTransfer holds them, on the page's body.
async function drop(page, files) {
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

async function download(page) {
  const [file] = await Promise.all([page.waitForEvent("download"), page.click("#download")]);
  return { name: file.suggestedFilename(), bytes: readFileSync(await file.path()) };
}

function assertNothingLeft(seen, url) {
  const elsewhere = seen.requests.filter((r) => r !== url && !r.startsWith("blob:"));
  assert.deepEqual(elsewhere, [], "no request leaves the page");
  assert.deepEqual(seen.messages, [], "no console error or warning");
}

// The palette entry of a prototype's pixel, read from the file as the format lays it out (the
// sample prototype is uncompressed and bottom-up).
function entryOf(prototype, column, rowFromTop) {
  const pixels = prototype.readUInt32LE(10);
  return prototype[pixels + (33 - rowFromTop) * 64 + column];
}

test("a pair, picked or dropped in either order, gives counterpal's counter", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    const expected = native([sample.sheet, sample.prototype]);
    for (const [where, url] of Object.entries(origins)) {
      for (const [how, give] of [["picked", pick], ["dropped", drop]]) {
        for (const files of [[sample.sheet, sample.prototype], [sample.prototype, sample.sheet]]) {
          const { page, seen, context } = await open(browser, url);
          await give(page, files);
          await page.waitForSelector("#result:not([hidden])");
          const got = await download(page);
          assert.equal(got.name, "counter_NEW.bmp", `${where}, ${how}`);
          assert.deepEqual(got.bytes, expected.output, `${where}, ${how}: byte for byte`);
          assert.deepEqual((await page.textContent("#lines")).split("\n"), expected.lines);
          assert.equal(await page.isHidden("#refusal"), true);
          assertNothingLeft(seen, url);
          await context.close();
        }
      }
    }
  });
});

test("a prototype alone gives counterpal-extract's sheet", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    const expected = native([sample.prototype]);
    for (const url of Object.values(origins)) {
      const { page, seen, context } = await open(browser, url);
      await pick(page, [sample.prototype]);
      await page.waitForSelector("#result:not([hidden])");
      const got = await download(page);
      assert.equal(got.name, "swatch_NEW.bmp");
      assert.deepEqual(got.bytes, expected.output);
      assertNothingLeft(seen, url);
      await context.close();
    }
  });
});

test("files ImageMagick and Pillow write give counterpal's counter", async (t) => {
  if (!ready(t)) return;
  const real = realEncoderFiles();
  if (!need(t, real, "ImageMagick and Pillow (Debian: imagemagick python3-pil)")) return;
  await withBrowser(t, async (browser, origins) => {
    const { page, seen, context } = await open(browser, origins["from disk"]);
    for (const files of [[real.im_sheet, real.pil_proto], [real.im_proto, real.pil_sheet]]) {
      await pick(page, files);
      await page.waitForSelector("#result:not([hidden])");
      assert.deepEqual((await download(page)).bytes, native(files).output);
    }
    assertNothingLeft(seen, origins["from disk"]);
    await context.close();
  });
});

test("a refusal shows the console program's line and what was found", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    const { page, seen, context } = await open(browser, origins["over http"]);
    // Giving files again starts over: a result first, then only refusals.
    await pick(page, [sample.sheet, sample.prototype]);
    await page.waitForSelector("#result:not([hidden])");
    for (const [what, files] of refusals.filter(([, files]) => files.length > 0)) {
      await pick(page, files);
      await page.waitForSelector("#refusal:not([hidden])");
      const alert = page.getByRole("alert");
      assert.equal(await alert.locator("#failure-line").textContent(), native(files).lines[0], what);
      assert.notEqual(await alert.locator("#finding").textContent(), "", what);
      assert.equal(await page.isHidden("#result"), true, `${what}: nothing else shown`);
    }
    // One case in full, as the artist reads it.
    await pick(page, [sample.sheet, { name: "proto.bmp", bytes: sample.sheet.bytes }]);
    await page.waitForSelector("#refusal:not([hidden])");
    assert.equal(await page.textContent("#finding"),
      "Both files have 24 bits per pixel; the prototype needs 8.");
    await page.screenshot({ path: join(env.screenshots, "page-refusal.png"), fullPage: true });
    assertNothingLeft(seen, origins["over http"]);
    await context.close();
  });
});

test("pointing at a pixel, or moving with the keys, names its entry and its swatch", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    const { page, seen, context } = await open(browser, origins["from disk"]);
    await pick(page, [sample.sheet, sample.prototype]);
    await page.waitForSelector("#result:not([hidden])");
    const box = await page.locator("#after").boundingBox();
    const at = async (column, row) => {
      await page.mouse.move(box.x + (column + 0.5) * (box.width / 64),
        box.y + (row + 0.5) * (box.height / 34));
      return page.textContent("#pointed");
    };
    for (const [column, row] of [[30, 15], [5, 5], [1, 1], [40, 30]]) {
      const entry = entryOf(sample.prototype.bytes, column, row);
      const text = await at(column, row);
      assert.match(text, new RegExp(`^Column ${column}, row ${row} from the top: palette entry ` +
        `${entry}, `), text);
      const recoloured = (entry >= 2 && entry <= 127) || (entry >= 144 && entry <= 243) ||
        entry >= 251;
      assert.equal(text.includes("kept from the prototype"), !recoloured, text);
      if (entry >= 2 && entry <= 127) {
        const i = entry - 2;
        assert.ok(text.includes(`column ${4 + (i % 14)}, row ${21 + Math.floor(i / 14)} from the top`), text);
      }
    }
    await page.screenshot({ path: SUCCESS_SCREENSHOT, fullPage: true });

    // The keys move on from the pixel last pointed at.
    await page.focus("#before");
    await page.keyboard.press("ArrowRight");
    await page.keyboard.press("ArrowUp");
    assert.match(await page.textContent("#pointed"),
      new RegExp(`^Column 41, row 29 from the top: palette entry ${entryOf(sample.prototype.bytes, 41, 29)},`));
    assertNothingLeft(seen, origins["from disk"]);
    await context.close();
  });
});

test("usable by keyboard and readable at a phone's width", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    const { page, seen, context } = await open(browser, origins["from disk"],
      { width: 360, height: 740 });
    assert.equal(await page.getByLabel(/Swatch sheet and prototype/).count(), 1, "a labelled input");
    await page.keyboard.press("Tab");
    assert.equal(await page.evaluate(() => document.activeElement.id), "files", "first in order");
    await pick(page, [sample.prototype, sample.sheet]);
    await page.waitForSelector("#result:not([hidden])");
    assert.equal(await page.evaluate(() => document.activeElement.id), "download",
      "the download comes next");
    const overflow = await page.evaluate(() =>
      document.documentElement.scrollWidth - document.documentElement.clientWidth);
    assert.ok(overflow <= 0, `no sideways scrolling at 360 pixels (${overflow} too wide)`);
    await page.screenshot({ path: join(env.screenshots, "page-phone.png"), fullPage: true });
    assertNothingLeft(seen, origins["from disk"]);
    await context.close();
  });
});
