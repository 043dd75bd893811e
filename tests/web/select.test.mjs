// Selecting as artists do, in Debian's Chromium driven by Playwright: a whole part by a
// double-click (two taps on a touch screen) as a magic wand grows it, ranges and toggles, similar
// colours, the sliders in a paint program's terms, and what is drawn staying true. The goal:
// the sample's green uniform made dark blue, its shading kept, and its trim gold, in at most 4
// mouse actions, 30 key presses or 8 taps on a phone, with downloads counterpal agrees with.
import assert from "node:assert/strict";
import { join } from "node:path";
import test from "node:test";

import {
  assertNothingLeft, assertSameBytes, canvasPixels, cellColours, cellPixels, COUNTER_LINK,
  fileEntries,
  givePrototype, linkBytes, open, ready, selectedEntries, SHEET_LINK, withBrowser,
} from "./browser.mjs";
import { hex, lightness, oklab } from "./colour_oracle.mjs";
import { env, native, sample } from "./shared.mjs";

const cell = (entry) => `#palette-after [data-entry="${entry}"]`;
const DARK_BLUE = [0x1f, 0x3a, 0x70];
const GOLD = [0xd4, 0xaf, 0x37];
const TRIM = { column: 0, row: 0 }; // the frame round the counter, entry 150
const UNIFORM = { column: 2, row: 2 }; // the green field, entries 10-73

const entries = fileEntries(sample.prototype.bytes);
const used = (test) => [...new Set(entries.flat())].filter(test).sort((a, b) => a - b);
const uniformEntries = used((e) => e >= 10 && e <= 73);

async function pixelPlace(page, canvas, { column, row }) {
  await page.locator(canvas).scrollIntoViewIfNeeded();
  const box = await page.locator(canvas).boundingBox();
  return { x: box.x + (column + 0.5) * (box.width / 64), y: box.y + (row + 0.5) * (box.height / 34) };
}

const hueOf = (rgb) => {
  const [, a, b] = oklab(rgb);
  return (Math.atan2(b, a) * 180 / Math.PI + 360) % 360;
};
const hueApart = (first, second) => Math.min(Math.abs(first - second), 360 - Math.abs(first - second));

// The uniform dark blue with its shading kept, the trim exactly gold, nothing else changed, and
// downloads counterpal agrees with.
async function assertUniformAndTrim(page, given) {
  const now = await cellColours(page, "palette-after");
  assert.deepEqual(now[150], GOLD, "the trim is gold");
  const ranked = [...uniformEntries].sort((a, b) => lightness(given[a]) - lightness(given[b]) ||
    a - b);
  for (const entry of uniformEntries) {
    assert.ok(hueApart(hueOf(now[entry]), hueOf(DARK_BLUE)) <= 10,
      `entry ${entry} takes the hue: ${hex(now[entry])}`);
  }
  for (let i = 1; i < ranked.length; i += 1) {
    if (String(given[ranked[i]]) === String(given[ranked[i - 1]])) continue;
    assert.ok(lightness(now[ranked[i]]) > lightness(now[ranked[i - 1]]),
      `entry ${ranked[i]} stays lighter than entry ${ranked[i - 1]}`);
  }
  const mean = uniformEntries.reduce((sum, e) => sum + lightness(now[e]), 0) / uniformEntries.length;
  assert.ok(Math.abs(mean - lightness(DARK_BLUE)) <= 0.05, `mean lightness ${mean}`);
  for (let entry = 0; entry < 256; entry += 1) {
    if (entry !== 150 && !uniformEntries.includes(entry)) {
      assert.deepEqual(now[entry], given[entry], `entry ${entry} unchanged`);
    }
  }
  const counter = (await linkBytes(page, COUNTER_LINK)).bytes;
  const sheet = (await linkBytes(page, SHEET_LINK)).bytes;
  assertSameBytes(native([{ name: "swatch_NEW.bmp", bytes: sheet }, sample.prototype]).output,
    counter, "counterpal's counter from the sheet offered");
}

test("the uniform dark blue and the trim gold in four mouse actions", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    const { page, seen, context } = await open(browser, origins["from disk"], { width: 1280, height: 800 });
    await givePrototype(page);
    const given = await cellColours(page, "palette-after");
    const uniform = await pixelPlace(page, "#after", UNIFORM);
    await page.mouse.dblclick(uniform.x, uniform.y); // 1
    assert.deepEqual(await selectedEntries(page), uniformEntries, "the whole uniform, and no more");
    await page.fill("#colour", hex(DARK_BLUE)); // 2
    const trim = await pixelPlace(page, "#after", TRIM);
    await page.mouse.dblclick(trim.x, trim.y); // 3
    assert.deepEqual(await selectedEntries(page), [150]);
    await page.fill("#colour", hex(GOLD)); // 4
    await assertUniformAndTrim(page, given);
    await page.screenshot({ path: join(env.screenshots, "page-uniform-and-trim.png") });
    assertNothingLeft(seen, origins["from disk"]);
    await context.close();
  });
});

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

test("on a phone: the uniform and the trim in at most 8 taps, the counter in view", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    const { page, seen, context } = await open(browser, origins["from disk"],
      { width: 390, height: 844 }, { hasTouch: true, isMobile: true });
    await givePrototype(page);
    const given = await cellColours(page, "palette-after");
    let taps = 0;
    const doubleTap = async (pixel) => {
      const at = await pixelPlace(page, "#after", pixel);
      for (let i = 0; i < 2; i += 1) {
        taps += 1;
        await page.touchscreen.tap(at.x, at.y);
      }
    };
    const colourByTyping = async (rgb) => {
      taps += 1;
      await page.tap("#colour-text");
      await assertCounterInView(page);
      await page.fill("#colour-text", hex(rgb));
      await page.keyboard.press("Enter");
    };
    await doubleTap(UNIFORM);
    assert.deepEqual(await selectedEntries(page), uniformEntries, "two taps take the part");
    await colourByTyping(DARK_BLUE);
    await doubleTap(TRIM);
    assert.deepEqual(await selectedEntries(page), [150]);
    await colourByTyping(GOLD);
    assert.ok(taps <= 8, `${taps} taps`);
    await assertUniformAndTrim(page, given);
    await page.locator("#lightness").scrollIntoViewIfNeeded();
    await assertCounterInView(page);
    await page.screenshot({ path: join(env.screenshots, "page-phone-editing.png") });

    // A tap at the very edge of the one-pixel frame takes the frame.
    await page.locator("#after").scrollIntoViewIfNeeded();
    const box = await page.locator("#after").boundingBox();
    await page.touchscreen.tap(box.x + 1.5, box.y + box.height / 2);
    assert.deepEqual(await selectedEntries(page), [150], "the pixel under the finger's centre");
    assertNothingLeft(seen, origins["from disk"]);
    await context.close();
  });
});

// At least half of a view of the counter being recoloured is on the screen.
async function assertCounterInView(page) {
  const shown = await page.evaluate(() => {
    const height = window.innerHeight;
    return Array.from(document.querySelectorAll("canvas#after, canvas.counter-view"), (canvas) => {
      const box = canvas.getBoundingClientRect();
      if (box.height === 0) return 0;
      return Math.max(0, Math.min(box.bottom, height) - Math.max(box.top, 0)) / box.height;
    });
  });
  assert.ok(Math.max(...shown) >= 0.5, `a counter view in sight: ${shown}`);
}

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
