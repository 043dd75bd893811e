// Recolouring in the page, in Debian's Chromium driven by Playwright: selecting entries where the
// artist sees them, changing one, a row and a hand-picked set, Undo and Redo, the entries the
// sheet does not carry, the question before changes are lost, and downloads that counterpal
// agrees with byte for byte.
import assert from "node:assert/strict";
import { join } from "node:path";
import test from "node:test";

import {
  assertNothingLeft, assertSameBytes, canvasPixels, cellColours, colourTable, COUNTER_LINK,
  download, edgeColour, fileEntries, givePair, open, pick, ready, selectedEntries, SHEET_LINK,
  withBrowser,
} from "./browser.mjs";
import { env, isCarried, native, sample } from "./shared.mjs";

const MARK = [0xd1, 0x00, 0x7a];
// Rows of the left grid: 14 entries each, from entry 2 on.
const leftGridRow = (first) => Array.from({ length: 14 }, (_, i) => first + i);

const cell = (entry) => `#palette-after [data-entry="${entry}"]`;

async function setColour(page, hex) {
  await page.fill("#colour-text", hex);
  await page.press("#colour-text", "Enter");
}

// Where a pixel of the given entry lies on the counter, as the file's pixels say.
function pixelOf(entry) {
  const entries = fileEntries(sample.prototype.bytes);
  for (let row = 0; row < 34; row += 1) {
    const column = entries[row].indexOf(entry);
    if (column >= 0) return { column, row };
  }
  return null;
}

async function clickPixel(page, canvas, { column, row }, options = {}) {
  await page.locator(canvas).scrollIntoViewIfNeeded();
  const box = await page.locator(canvas).boundingBox();
  await page.mouse.click(box.x + (column + 0.5) * (box.width / 64),
    box.y + (row + 0.5) * (box.height / 34), options);
}

// OKLab lightness of an sRGB colour, for checking order only.
function lightness([red, green, blue]) {
  const linear = (v) => {
    const c = v / 255;
    return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  };
  const [r, g, b] = [red, green, blue].map(linear);
  const l = Math.cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
  const m = Math.cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
  const s = Math.cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
  return 0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s;
}

// Both downloads, and what counterpal makes of the sheet and the prototype.
async function downloadsAgreeWithCounterpal(page) {
  const counter = await download(page, COUNTER_LINK);
  const sheet = await download(page, SHEET_LINK);
  assert.equal(counter.name, "counter_NEW.bmp");
  assert.equal(sheet.name, "swatch_NEW.bmp");
  const console = native([{ name: "swatch_NEW.bmp", bytes: sheet.bytes }, sample.prototype]);
  assert.equal(console.code, 0, console.lines.join("\n"));
  assertSameBytes(counter.bytes, console.output, "counterpal's counter, byte for byte");
  // Only the carried entries may differ from the prototype.
  const start = 14 + sample.prototype.bytes.readUInt32LE(14);
  assert.equal(counter.bytes.length, sample.prototype.bytes.length);
  for (let at = 0; at < counter.bytes.length; at += 1) {
    const entry = Math.floor((at - start) / 4);
    if (at >= start && entry < 256 && isCarried(entry)) continue;
    assert.equal(counter.bytes[at], sample.prototype.bytes[at], `byte ${at} kept`);
  }
  return counter.bytes;
}

test("an entry is selected by its pixel, its table cell or its swatch", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    const { page, seen, context } = await open(browser, origins["from disk"]);
    await givePair(page);
    assert.match(await page.textContent("#selection"), /^Click a pixel/);
    assert.equal(await page.isDisabled("#colour"), true, "nothing to change yet");

    const entry = 40;
    const pixel = pixelOf(entry);
    await clickPixel(page, "#after", pixel);
    assert.deepEqual(await selectedEntries(page), [entry], "by a pixel");
    assert.match(await page.textContent("#selection"),
      /^Palette entry 40 selected, #[0-9a-f]{6}: set by the swatch pixel at column 14, row 23 /);
    assert.deepEqual(await edgeColour(page, "after", pixel), MARK, "its pixels marked on the counter");
    assert.equal(await page.inputValue("#colour"),
      "#" + colourTable(native([sample.sheet, sample.prototype]).output)[entry]
        .map((v) => v.toString(16).padStart(2, "0")).join(""), "the control shows its colour");

    await page.click(cell(150));
    assert.deepEqual(await selectedEntries(page), [150], "by a table cell");
    await page.click(cell(151), { modifiers: ["Control"] });
    await page.click(cell(152), { modifiers: ["Control"] });
    await page.click(cell(151), { modifiers: ["Control"] });
    assert.deepEqual(await selectedEntries(page), [150, 152], "Ctrl adds and takes away");
    assert.match(await page.textContent("#selection"), /^2 palette entries selected \(150, 152\)/);
    await page.click(cell(125), { modifiers: ["Shift"] });
    assert.deepEqual(await selectedEntries(page), [125, 126, 127, 144, 145, 146, 147, 148, 149,
      150, 151], "Shift takes the range from the last clicked, those the sheet carries");
    await page.click(cell(160));
    await page.click(cell(158), { modifiers: ["Shift"] });
    await page.click(cell(162), { modifiers: ["Shift"] });
    assert.deepEqual(await selectedEntries(page), [160, 161, 162], "from the last clicked, again");
    // A drag over cells takes the range dragged over.
    const box = async (entry) => page.locator(cell(entry)).boundingBox();
    const [from, to] = [await box(166), await box(170)];
    await page.mouse.move(from.x + 4, from.y + 4);
    await page.mouse.down();
    await page.mouse.move(to.x + 4, to.y + 4, { steps: 5 });
    await page.mouse.up();
    assert.deepEqual(await selectedEntries(page), [166, 167, 168, 169, 170], "a drag");

    await clickPixel(page, "#sheet", { column: 1, row: 31 }); // the single swatch of entry 252
    assert.deepEqual(await selectedEntries(page), [252], "by a swatch");
    await page.dblclick(cell(33));
    assert.deepEqual(await selectedEntries(page), leftGridRow(30), "a double click takes the row");
    await page.click(cell(150));
    await page.click("#select-row");
    assert.deepEqual(await selectedEntries(page), Array.from({ length: 10 }, (_, i) => 144 + i),
      "the button takes the row of the right grid");

    // By keyboard: the cursor on the pixel, then Enter (the mouse set aside, so that the page
    // scrolling under it points at nothing).
    await clickPixel(page, "#before", pixel);
    await page.mouse.move(0, 0);
    await page.focus("#after");
    await page.keyboard.press("ArrowRight");
    await page.keyboard.press("ArrowLeft");
    await page.keyboard.press("Enter");
    assert.deepEqual(await selectedEntries(page), [entry], "by Enter on the pixel");

    // A click on an entry the sheet does not carry empties the selection, so that the next
    // colour chosen changes nothing the artist no longer looks at; it says why.
    await page.click(cell(130));
    assert.deepEqual(await selectedEntries(page), []);
    assert.equal(await page.isDisabled("#colour-text"), true, "nothing left to change");
    assert.match(await page.textContent("#selection"), /^Palette entry 130 is not on the swatch sheet, so counterpal could not make a counter with it changed; it stays as it is, and nothing is selected\.$/);
    assertNothingLeft(seen, origins["from disk"]);
    await context.close();
  });
});

test("one entry, a row and a hand-picked set are recoloured", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    const { page, seen, context } = await open(browser, origins["from disk"]);
    await givePair(page);
    const given = await cellColours(page, "palette-after");

    // One entry takes exactly the colour given, in the table, on the counter and on the sheet.
    await page.click(cell(40));
    await setColour(page, "#1e90c8");
    const afterOne = await cellColours(page, "palette-after");
    assert.deepEqual(afterOne[40], [0x1e, 0x90, 0xc8]);
    afterOne.forEach((colour, entry) => entry !== 40 &&
      assert.deepEqual(colour, given[entry], `entry ${entry} kept`));
    const { column, row } = pixelOf(40);
    assert.deepEqual((await canvasPixels(page, "after"))[row][column], [0x1e, 0x90, 0xc8],
      "on the counter");
    assert.deepEqual((await canvasPixels(page, "sheet"))[23][14], [0x1e, 0x90, 0xc8], "on the sheet");
    let counter = await downloadsAgreeWithCounterpal(page);
    assert.deepEqual(colourTable(counter)[40], [0x1e, 0x90, 0xc8]);

    // The colour control itself.
    await page.fill("#colour", "#f0e68c");
    assert.deepEqual((await cellColours(page, "palette-after"))[40], [0xf0, 0xe6, 0x8c]);

    // A row keeps its order of lightness and changes as one part.
    await page.dblclick(cell(50));
    assert.deepEqual(await selectedEntries(page), leftGridRow(44));
    const before = (await cellColours(page, "palette-after")).slice(44, 58);
    await setColour(page, "#3050d0");
    const moved = (await cellColours(page, "palette-after")).slice(44, 58);
    const order = (colours) => colours.map((c, i) => [lightness(c), i])
      .sort((a, b) => a[0] - b[0] || a[1] - b[1]).map(([, i]) => i);
    assert.notDeepEqual(moved, before);
    const ranks = order(before);
    for (let i = 1; i < ranks.length; i += 1) {
      assert.ok(lightness(moved[ranks[i]]) >= lightness(moved[ranks[i - 1]]) - 1e-9,
        `shade ${ranks[i]} stays lighter than shade ${ranks[i - 1]}`);
    }
    assert.ok(moved.every(([red, , blue]) => blue > red), `the row turned blue: ${moved.join(" ")}`);

    // A hand-picked set, moved by the lightness slider.
    await page.click(cell(150));
    await page.click(cell(200), { modifiers: ["Control"] });
    await page.click(cell(253), { modifiers: ["Control"] });
    const set = [150, 200, 253];
    const lightnessBefore = (await cellColours(page, "palette-after")).filter((_, e) => set.includes(e))
      .map(lightness);
    const average = Number(await page.inputValue("#lightness"));
    await page.fill("#lightness", String(Math.min(average + 15, 100)));
    const lightnessAfter = (await cellColours(page, "palette-after")).filter((_, e) => set.includes(e))
      .map(lightness);
    lightnessAfter.forEach((value, i) => assert.ok(value > lightnessBefore[i], `entry ${set[i]} lighter`));

    counter = await downloadsAgreeWithCounterpal(page);
    assert.deepEqual(colourTable(counter), await cellColours(page, "palette-after"),
      "the table shown is the counter's");
    await page.screenshot({ path: join(env.screenshots, "page-recolour.png"), fullPage: true });
    assertNothingLeft(seen, origins["from disk"]);
    await context.close();
  });
});

// What a change costs: a colour given to an entry asks the counter code for the colours, the
// controls' figures and the files offered, and draws each picture once.
test("a colour given makes at most five calls of the counter code and draws each picture once", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    const { page, seen, context } = await open(browser, origins["from disk"],
      { width: 1280, height: 800 });
    await givePair(page);
    await page.click(cell(40));
    await page.mouse.move(0, 0);
    const counts = () => page.evaluate(() => {
      const draws = {};
      for (const canvas of document.querySelectorAll("canvas[id]")) {
        draws[canvas.id] = Number(canvas.dataset.draws ?? 0);
      }
      return { calls: Number(document.body.dataset.coreCalls), draws };
    });
    const settled = () => page.waitForFunction(() => !("downloadsDue" in document.body.dataset));
    await settled();
    const before = await counts();
    await setColour(page, "#123456");
    await settled();
    const after = await counts();
    assert.ok(after.calls - before.calls <= 5, `${after.calls - before.calls} calls`);
    const drawn = Object.fromEntries(Object.keys(after.draws).map((id) =>
      [id, after.draws[id] - before.draws[id]]));
    assert.deepEqual(drawn, { before: 0, after: 1, "after-actual": 1, sheet: 1, beside: 0 });
    assertNothingLeft(seen, origins["from disk"]);
    await context.close();
  });
});

test("Undo and Redo by button and by key, and back to the colours given", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    const { page, seen, context } = await open(browser, origins["from disk"]);
    await givePair(page);
    const table = () => cellColours(page, "palette-after");
    const given = await table();
    assert.equal(await page.isDisabled("#undo"), true);
    await page.click(cell(10));
    await setColour(page, "#ff0000");
    const first = await table();
    await page.click(cell(11));
    await setColour(page, "#00ff00");
    const second = await table();

    await page.getByRole("button", { name: /^Undo/ }).click();
    assert.deepEqual(await table(), first, "Undo");
    await page.keyboard.press("Control+z");
    assert.deepEqual(await table(), given, "Ctrl+Z");
    assert.equal(await page.isDisabled("#undo"), true, "nothing more to undo");
    await page.getByRole("button", { name: /^Redo/ }).click();
    assert.deepEqual(await table(), first, "Redo");
    await page.keyboard.press("Control+Shift+z");
    assert.deepEqual(await table(), second, "Ctrl+Shift+Z");
    await page.keyboard.press("Control+z");
    await page.keyboard.press("Control+y");
    assert.deepEqual(await table(), second, "Ctrl+Y");
    assert.deepEqual(colourTable(await downloadsAgreeWithCounterpal(page)), second,
      "the downloads follow the history");

    await page.click("#reset");
    assert.deepEqual(await table(), given, "back to the colours given");
    await page.keyboard.press("Control+z");
    assert.deepEqual(await table(), second, "which Undo takes back");
    assertNothingLeft(seen, origins["from disk"]);
    await context.close();
  });
});

// Where the browser keeps no storage for the page, work not downloaded would be lost: the page
// asks first (with storage, the work is kept and offered back instead; see the keeping tests).
test("changes not downloaded are not lost without asking", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    const { page, seen, context } = await open(browser, origins["from disk"], undefined, {},
      () => Object.defineProperty(window, "indexedDB", { value: undefined }));
    await givePair(page);
    await page.click(cell(10));
    await setColour(page, "#123456");

    const questions = [];
    let answer = false;
    page.on("dialog", async (dialog) => {
      questions.push([dialog.type(), dialog.message()]);
      await (answer ? dialog.accept() : dialog.dismiss());
    });
    await pick(page, [sample.prototype]);
    assert.deepEqual(questions, [["confirm", "Your changes to the colours are not downloaded " +
      "yet. Start over with the new files and lose them?"]]);
    assert.deepEqual((await cellColours(page, "palette-after"))[10], [0x12, 0x34, 0x56],
      "answered no: the changes stay");

    await download(page, SHEET_LINK);
    await pick(page, [sample.prototype]);
    await page.waitForFunction(() => document.getElementById("after-caption").textContent
      .startsWith("To recolour"));
    assert.equal(questions.length, 1, "downloaded: no question");

    await page.click(cell(10));
    await setColour(page, "#654321");
    answer = true;
    await pick(page, [sample.sheet, sample.prototype]);
    await page.waitForFunction(() => document.getElementById("after-caption").textContent
      .startsWith("After"));
    assert.equal(questions.length, 2, "asked again, and answered yes");

    await page.click(cell(10));
    await setColour(page, "#abcdef");
    await page.close({ runBeforeUnload: true });
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.equal(questions[2]?.[0], "beforeunload", "closing the page asks too");
    assertNothingLeft(seen, origins["from disk"]);
    await context.close();
  });
});

// A small generator with a fixed seed, so that a failure can be replayed.
function randomNumbers(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let x = state;
    x = Math.imul(x ^ (x >>> 15), x | 1);
    x ^= x + Math.imul(x ^ (x >>> 7), x | 61);
    return ((x ^ (x >>> 14)) >>> 0) / 4294967296;
  };
}

test("after random edits both downloads agree with counterpal", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    const { page, seen, context } = await open(browser, origins["from disk"]);
    for (const files of [[sample.sheet, sample.prototype], [sample.prototype]]) {
      await pick(page, files);
      await page.waitForSelector("#result:not([hidden])");
      const random = randomNumbers(20261212);
      const carried = Array.from({ length: 256 }, (_, e) => e).filter(isCarried);
      const anyCarried = () => carried[Math.floor(random() * carried.length)];
      const hex = () => "#" + Math.floor(random() * 0x1000000).toString(16).padStart(6, "0");
      for (let step = 0; step < 16; step += 1) {
        const kind = Math.floor(random() * 6);
        if (kind === 0) {
          await page.click(cell(anyCarried()));
          await setColour(page, hex());
        } else if (kind === 1) {
          await page.dblclick(cell(anyCarried()));
          await page.fill("#colour", hex());
        } else if (kind === 2) {
          await page.click(cell(anyCarried()));
          await page.click(cell(anyCarried()), { modifiers: ["Control"] });
          await page.fill(["#hue", "#saturation", "#lightness"][Math.floor(random() * 3)],
            String(Math.floor(random() * 100)));
        } else if (kind === 3) {
          await page.keyboard.press("Control+z");
        } else if (kind === 4) {
          await page.keyboard.press("Control+y");
        } else {
          await page.click(cell(anyCarried()));
          await page.fill("#hue", String(Math.floor(random() * 360)));
        }
      }
      const counter = await downloadsAgreeWithCounterpal(page);
      assert.deepEqual(colourTable(counter), await cellColours(page, "palette-after"));
    }
    assertNothingLeft(seen, origins["from disk"]);
    await context.close();
  });
});
