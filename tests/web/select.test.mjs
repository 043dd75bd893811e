// Selecting as artists do, in Debian's Chromium driven by Playwright: a whole part by a
// double-click (two taps on a touch screen) as a magic wand grows it, ranges and toggles, similar
// colours, the sliders in a paint program's terms, and what is drawn staying true; the sample's
// uniform made dark blue and its trim gold in at most 30 key presses. (By pointer and on a phone:
// workbench.test.mjs.)
import assert from "node:assert/strict";
import test from "node:test";

import {
  assertNothingLeft, canvasPixels, cellColours, cellPixels, givePrototype, open, ready,
  selectedEntries, withBrowser,
} from "./browser.mjs";
import { hex } from "./colour_oracle.mjs";
import { assertUniformAndTrim, entries, TRIM, UNIFORM, uniformEntries } from "./task.mjs";

const cell = (entry) => `#palette-after [data-entry="${entry}"]`;
async function pixelPlace(page, canvas, { column, row }) {
  await page.locator(canvas).scrollIntoViewIfNeeded();
  const box = await page.locator(canvas).boundingBox();
  return { x: box.x + (column + 0.5) * (box.width / 64), y: box.y + (row + 0.5) * (box.height / 34) };
}

test("the uniform dark blue and the trim gold in at most 30 key presses", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    const { page, seen, context } = await open(browser, origins["from disk"]);
    await givePrototype(page);
    const given = await cellColours(page, "palette-after");
    let presses = 0;
    const press = async (key) => {
      presses += 1;
      await page.keyboard.press(key);
    };
    const type = async (text) => {
      for (const key of text) await press(key);
    };
    while (await page.evaluate(() => document.activeElement.id) !== "after") {
      await press("Tab");
      assert.ok(presses < 20, "the counter is reached by Tab");
    }
    // The cursor starts on the frame: P takes its part, C goes to the colour, Enter comes back.
    await press("p");
    assert.deepEqual(await selectedEntries(page), [150]);
    await press("c");
    await type("d4af37");
    await press("Enter");
    assert.equal(await page.evaluate(() => document.activeElement.id), "after");
    for (const key of ["ArrowDown", "ArrowDown", "ArrowRight", "ArrowRight"]) await press(key);
    await press("p");
    assert.deepEqual(await selectedEntries(page), uniformEntries);
    await press("c");
    await type("1f3a70");
    await press("Enter");
    assert.ok(presses <= 30, `${presses} key presses`);
    await assertUniformAndTrim(page, given);
    assertNothingLeft(seen, origins["from disk"]);
    await context.close();
  });
});

test("parts, ranges, toggles, similar colours and taps that add", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    const { page, seen, context } = await open(browser, origins["from disk"]);
    await givePrototype(page);
    const doubleClick = async (pixel, holding = null) => {
      const at = await pixelPlace(page, "#after", pixel);
      if (holding) await page.keyboard.down(holding);
      await page.mouse.dblclick(at.x, at.y);
      if (holding) await page.keyboard.up(holding);
    };
    // Less alike than the uniform's bands of shading (up to 0.11 apart): the wand stops at the
    // band.
    await page.fill("#alike", "0.02");
    await doubleClick(UNIFORM);
    const band = await selectedEntries(page);
    assert.ok(band.includes(10) && band.length < uniformEntries.length, `one band: ${band}`);
    await page.fill("#alike", "0.15");
    // Shift with a double-click adds a part.
    await doubleClick(UNIFORM);
    await doubleClick(TRIM, "Shift");
    assert.deepEqual(await selectedEntries(page), [...uniformEntries, 150]);
    assert.deepEqual(await page.$$eval('#palette-after [aria-selected="true"]',
      (cells) => cells.map((c) => Number(c.dataset.entry))), [...uniformEntries, 150],
    "selected cells say so");
    // The part at the pixel double-clicked, column and row as they are: at column 30, row 12 the
    // envelope (entry 172), where column 12, row 30 would be the uniform.
    assert.deepEqual([entries[12][30], entries[30][12]], [172, 67]);
    await doubleClick({ column: 30, row: 12 });
    const envelope = await selectedEntries(page);
    assert.ok(envelope.includes(172) && !envelope.includes(67), `the envelope: ${envelope}`);
    // A cell no longer selected says so to a screen reader too.
    await page.click(cell(2));
    await page.click(cell(3));
    assert.deepEqual(await page.$$eval('#palette-after [aria-selected="true"]',
      (cells) => cells.map((c) => Number(c.dataset.entry))), [3]);
    // Similar colours: from one shade of the uniform, its alike neighbours in the table.
    await page.click(cell(40));
    await page.getByRole("button", { name: "Select similar colours" }).click();
    const similar = await selectedEntries(page);
    assert.ok(similar.includes(40) && similar.includes(41) && !similar.includes(150), `${similar}`);
    // A part the sheet does not set: nothing selected, and why.
    await doubleClick({ column: 1, row: 1 });
    assert.deepEqual(await selectedEntries(page), []);
    assert.match(await page.textContent("#selection"), /uses no entry the swatch sheet sets/);
    assertNothingLeft(seen, origins["from disk"]);
    await context.close();
  });
});

test("on a touch screen, 'Add to the selection' makes taps add and take away", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    const { page, seen, context } = await open(browser, origins["from disk"],
      { width: 390, height: 844 }, { hasTouch: true, isMobile: true });
    await givePrototype(page);
    await page.tap(cell(40));
    await page.tap("#add-mode");
    assert.equal(await page.getAttribute("#add-mode", "aria-pressed"), "true");
    await page.tap(cell(50));
    await page.tap(cell(60));
    await page.tap(cell(50));
    assert.deepEqual(await selectedEntries(page), [40, 60]);
    await page.tap("#add-mode");
    await page.tap(cell(70));
    assert.deepEqual(await selectedEntries(page), [70]);
    assertNothingLeft(seen, origins["from disk"]);
    await context.close();
  });
});

// HSL as paint programs compute it, from its definition.
function hsl([red, green, blue]) {
  const [r, g, b] = [red / 255, green / 255, blue / 255];
  const most = Math.max(r, g, b);
  const least = Math.min(r, g, b);
  const l = (most + least) / 2;
  const range = most - least;
  if (range === 0) return [0, 0, l];
  const s = range / (1 - Math.abs(2 * l - 1));
  const h = most === r ? ((g - b) / range + 6) % 6 : most === g ? (b - r) / range + 2
    : (r - g) / range + 4;
  return [h * 60, s, l];
}

test("the sliders speak a paint program's terms, paint their tracks, and are one step each", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    const { page, seen, context } = await open(browser, origins["from disk"]);
    await givePrototype(page);
    const given = await cellColours(page, "palette-after");
    await page.click(cell(40));
    const [h, s, l] = hsl(given[40]);
    assert.equal(await page.textContent("#hue-value"), `${Math.round(h)}°`, hex(given[40]));
    assert.equal(await page.textContent("#saturation-value"), `${Math.round(s * 100)}%`);
    assert.equal(await page.textContent("#lightness-value"), `${Math.round(l * 100)}%`);
    const track = await page.$eval("#hue", (slider) => getComputedStyle(slider).backgroundImage);
    assert.match(track, /^linear-gradient\(to right, rgb/, "the hue track is painted");

    // A run of key presses on a slider is one step of Undo.
    await page.focus("#lightness");
    for (let i = 0; i < 5; i += 1) await page.keyboard.press("ArrowRight");
    assert.equal(await page.textContent("#lightness-value"), `${Math.round(l * 100) + 5}%`);
    await page.click("#undo");
    assert.deepEqual(await cellColours(page, "palette-after"), given, "one Undo takes all five");

    // The uniform made near white is narrowed, and the page says so.
    const at = await pixelPlace(page, "#after", UNIFORM);
    await page.mouse.dblclick(at.x, at.y);
    await page.fill("#colour-text", "#faf0c8");
    await page.press("#colour-text", "Enter");
    assert.match(await page.textContent("#adjusted"), /^(?:To reach #faf0c8, the shades' spread of lightness was narrowed to fit between black and white|Gave #[0-9a-f]{6}, not #faf0c8: its \d+ shades need room below white)/);
    const now = await cellColours(page, "palette-after");
    const distinct = (table) => new Set(uniformEntries.map((e) => String(table[e]))).size;
    assert.equal(distinct(now), distinct(given), "no two shades merged");
    assertNothingLeft(seen, origins["from disk"]);
    await context.close();
  });
});

test("what is drawn stays true: the sentence, its room, the outlines, the real size", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    const { page, seen, context } = await open(browser, origins["from disk"],
      { width: 1400, height: 1000 });
    await givePrototype(page);
    // Pointing at entries whose sentences differ in length moves nothing below them.
    const tableTop = async () => (await page.locator("#palette-after").boundingBox()).y;
    await page.hover(cell(2));
    const top = await tableTop();
    await page.hover(cell(18));
    assert.equal(await tableTop(), top, "the tables stay where they are");
    await page.hover(cell(130));
    assert.equal(await tableTop(), top);

    // The sentence follows a change of the entry it names: entry 40, pointed at with the keys.
    await page.hover(cell(40));
    await page.mouse.move(0, 0);
    await page.focus("#palette-after");
    await page.keyboard.press("Enter");
    assert.match(await page.textContent("#pointed"), /^Palette entry 40, /);
    await page.fill("#colour-text", "#2040c0");
    await page.press("#colour-text", "Enter");
    assert.match(await page.textContent("#pointed"), /^Palette entry 40, #2040c0 \(before: #/);

    // Outlines show on any colour, outside the pixels they mark, and can be hidden.
    await page.hover(cell(130));
    const at = entries.findIndex((line) => line.includes(40));
    const place = { column: entries[at].indexOf(40), row: at };
    const left = { column: place.column - 1, row: place.row };
    const colourOf40 = (await cellColours(page, "palette-after"))[40];
    assert.ok((await cellPixels(page, "after", place)).every((c) => String(c) === String(colourOf40)),
      "the marked pixel shows its own colour whole");
    const beside = await cellPixels(page, "after", left);
    assert.deepEqual(beside[4 * 8 + 7], [0xd1, 0x00, 0x7a], "the mark, just outside it");
    assert.deepEqual(beside[4 * 8 + 5], [255, 255, 255], "and a white line beyond it");
    await page.uncheck("#show-outlines");
    const bare = await cellPixels(page, "after", left);
    assert.ok(bare.every((c) => String(c) === String(bare[0])), "one colour: no outline");

    // The counter at its real size is the counter.
    const actual = await page.evaluate(() => {
      const canvas = document.getElementById("after-actual");
      return Array.from(canvas.getContext("2d").getImageData(0, 0, 64, 34).data);
    });
    const drawn = await canvasPixels(page, "after");
    for (let y = 0; y < 34; y += 3) {
      for (let x = 0; x < 64; x += 3) {
        assert.deepEqual(actual.slice((y * 64 + x) * 4, (y * 64 + x) * 4 + 3), drawn[y][x], `(${x}, ${y})`);
      }
    }
    assertNothingLeft(seen, origins["from disk"]);
    await context.close();
  });
});
