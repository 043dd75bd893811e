// The palette editor's tools, as a person uses them on the workbench: the eyedropper (Alt+click
// on a picture, a button on a touch screen), copy and paste through the browser's own clipboard,
// entries locked against every change and kept with the work; the game's other counters in the
// colours edited, two prototypes given together, and a version beside the counter.
import assert from "node:assert/strict";
import test from "node:test";

import {
  assertDownloadsAgree, assertNothingLeft, assertSameBytes, canvasPixels, cellColours,
  colourTable, filePixels, givePair, linkBytes, open, pick, pixelAt, ready, selectedEntries,
  showPanel, withBrowser,
} from "./browser.mjs";
import { hex } from "./colour_oracle.mjs";
import { native, paletteFiles, sample, unzipped, withBytes } from "./shared.mjs";
import { entries, TRIM, UNIFORM } from "./task.mjs";

const LAPTOP = { width: 1280, height: 800 };
const PHONE = { width: 390, height: 844 };
const cell = (entry) => `#palette-after [data-entry="${entry}"]`;
const trimColour = async (page) => (await cellColours(page, "palette-after"))[150];

test("Alt+click picks a colour from the counters and the sheet for the selection", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    const { page, seen, context } = await open(browser, origins["from disk"], LAPTOP);
    await givePair(page);
    const given = await cellColours(page, "palette-after");
    const click = async (canvas, pixel, modifiers = []) => {
      const [x, y] = await pixelAt(page, canvas, pixel);
      for (const key of modifiers) await page.keyboard.down(key);
      await page.mouse.click(x, y);
      for (const key of modifiers) await page.keyboard.up(key);
    };
    await click("#after", TRIM);
    assert.deepEqual(await selectedEntries(page), [150]);
    // From the counter before, in the prototype's own colours: the uniform's pixel there,
    // exactly; the selection stays.
    await click("#before", UNIFORM, ["Alt"]);
    assert.deepEqual(await selectedEntries(page), [150], "a pick selects nothing");
    assert.deepEqual(await trimColour(page),
      colourTable(sample.prototype.bytes)[entries[UNIFORM.row][UNIFORM.column]]);
    assert.notDeepEqual(await trimColour(page), given[150]);
    // From the sheet, where no swatch stands: its own pixel.
    await showPanel(page, "Before and sheet");
    // The sheet stands below the workbench: the artist scrolls down to it.
    await page.mouse.wheel(0, 400);
    await page.waitForFunction(() => window.scrollY > 0);
    await click("#sheet", { column: 63, row: 0 }, ["Alt"]);
    const sheetPixel = filePixels(sample.sheet.bytes)[0][63];
    assert.deepEqual(await trimColour(page), sheetPixel, "the sheet's own pixel");
    // Alt+click on the new counter picks there too, and takes no part.
    await click("#after", { column: 30, row: 12 }, ["Alt"]);
    assert.deepEqual(await selectedEntries(page), [150]);
    await assertDownloadsAgree(page);
    assertNothingLeft(seen, origins["from disk"]);
    await context.close();
  });
});

test("on a touch screen the Eyedropper makes the next tap pick", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    const { page, seen, context } = await open(browser, origins["from disk"], PHONE,
      { hasTouch: true, isMobile: true });
    await givePair(page);
    const given = await cellColours(page, "palette-after");
    const tapPixel = async (pixel) => {
      const [x, y] = await pixelAt(page, "#after", pixel);
      await page.touchscreen.tap(x, y);
    };
    await tapPixel(TRIM);
    assert.deepEqual(await selectedEntries(page), [150]);
    const eyedropper = page.getByRole("button", { name: "Eyedropper" });
    const box = await eyedropper.boundingBox();
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    assert.equal(await eyedropper.getAttribute("aria-pressed"), "true");
    await tapPixel(UNIFORM);
    assert.equal(await eyedropper.getAttribute("aria-pressed"), "false", "one pick, then off");
    assert.deepEqual(await selectedEntries(page), [150], "the tap picked, it did not select");
    assert.deepEqual(await trimColour(page), given[entries[UNIFORM.row][UNIFORM.column]],
      "the uniform's colour under the finger");
    assertNothingLeft(seen, origins["from disk"]);
    await context.close();
  });
});

test("Ctrl+C copies the selection's colours as hex lines; Ctrl+V gives copied colours to another", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    const { page, seen, context } = await open(browser, origins["from disk"], LAPTOP, {
      permissions: ["clipboard-read", "clipboard-write"] });
    await givePair(page);
    const given = await cellColours(page, "palette-after");
    const row = (first) => Array.from({ length: 14 }, (_, i) => first + i);
    // The row of entries 16-29, copied from the table with the keys.
    await page.dblclick(cell(16));
    await page.keyboard.press("Control+C");
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    assert.equal(copied, row(16).map((entry) => hex(given[entry])).join("\n") + "\n");
    // Pasted onto the row of 30-43: as many colours as entries, each to its entry in order.
    await page.dblclick(cell(30));
    await page.keyboard.press("Control+V");
    let table = await cellColours(page, "palette-after");
    assert.deepEqual(row(30).map((e) => table[e]), row(16).map((e) => given[e]));
    // A palette site's list, copied as text from a field: three colours for the trim and two
    // more entries, then two colours for a row of fourteen, taken as its shades.
    await page.evaluate(() => navigator.clipboard.writeText("#ff0000, 00ff00\n0x0000ff"));
    await page.click(cell(150));
    await page.click(cell(151), { modifiers: ["Control"] });
    await page.click(cell(152), { modifiers: ["Control"] });
    await page.keyboard.press("Control+V");
    table = await cellColours(page, "palette-after");
    assert.deepEqual([150, 151, 152].map((e) => table[e]), [[255, 0, 0], [0, 255, 0], [0, 0, 255]]);
    await page.evaluate(() => navigator.clipboard.writeText("#000000\n#ffffff"));
    await page.dblclick(cell(44));
    await page.keyboard.press("Control+V");
    table = await cellColours(page, "palette-after");
    const shades = new Set(row(44).map((e) => hex(table[e])));
    assert.ok(shades.has("#000000") && shades.has("#ffffff") && shades.size > 2,
      `the row's shades spread from black to white: ${[...shades]}`);
    // Text pasted into a field stays the field's.
    await page.click("#colour-text");
    await page.keyboard.press("Control+V");
    assert.match(await page.inputValue("#colour-text"), /^#000000\s?#ffffff$/);
    await assertDownloadsAgree(page);
    assertNothingLeft(seen, origins["from disk"]);
    await context.close();
  });
});

test("locked entries stay through a colour, a fit and a paste, are marked, and are kept", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    const { page, seen, context } = await open(browser, origins["from disk"], LAPTOP, {
      permissions: ["clipboard-read", "clipboard-write"] });
    await givePair(page);
    const given = await cellColours(page, "palette-after");
    await page.click(cell(40));
    await page.click(cell(41), { modifiers: ["Control"] });
    const lock = page.getByRole("button", { name: "Lock" });
    await lock.click();
    assert.equal(await lock.getAttribute("aria-pressed"), "true");
    assert.deepEqual(await page.$$eval("#palette-after [data-locked]",
      (cells) => cells.map((c) => Number(c.dataset.entry))), [40, 41]);
    // The whole row of 30-43 given a colour: all but the locked two change.
    await page.dblclick(cell(30));
    assert.equal(await lock.getAttribute("aria-pressed"), "false", "not all of the row is locked");
    await page.fill("#colour-text", "#c01010");
    await page.press("#colour-text", "Enter");
    assert.match(await page.textContent("#selection"), /2 locked entries stay as they are/);
    // Pasted over the row, and fitted to a palette's choices: the same.
    await page.evaluate(() => navigator.clipboard.writeText("#102030\n#405060"));
    await page.click(cell(30));
    await page.dblclick(cell(30));
    await page.keyboard.press("Control+V");
    let table = await cellColours(page, "palette-after");
    assert.deepEqual([table[40], table[41]], [given[40], given[41]]);
    assert.notDeepEqual(table[39], given[39]);
    await pick(page, [paletteFiles([[0, 0, 0], [90, 90, 90], [250, 250, 250]], "greys").hex]);
    await page.waitForSelector("#fit-choices:not([disabled])");
    await page.getByRole("button", { name: "Fit to the choices" }).click();
    table = await cellColours(page, "palette-after");
    assert.deepEqual([table[40], table[41]], [given[40], given[41]]);
    for (const entry of [30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 42, 43]) {
      assert.ok([0, 90, 250].includes(table[entry][0]) && new Set(table[entry]).size === 1,
        `entry ${entry} fitted: ${table[entry]}`);
    }
    // Kept with the work.
    await page.waitForFunction(() => document.body.dataset.savedSteps === "4");
    await page.reload();
    await page.getByRole("button", { name: "Restore" }).first().click();
    await page.waitForSelector("#result:not([hidden])");
    assert.deepEqual(await page.$$eval("#palette-after [data-locked]",
      (cells) => cells.map((c) => Number(c.dataset.entry))), [40, 41]);
    table = await cellColours(page, "palette-after");
    assert.deepEqual([table[40], table[41]], [given[40], given[41]]);
    assertNothingLeft(seen, origins["from disk"]);
    await context.close();
  });
});

// Another counter of the game: the sample with its own colour for entry 130, which the sheet
// does not set, and its own pixels.
function otherCounter(red) {
  const bytes = sample.prototype.bytes;
  const table = 14 + bytes.readUInt32LE(14);
  return withBytes(bytes, table + 130 * 4, [0, 0, red]);
}

test("the game's other counters in the colours edited, and all of them as counterpal makes them", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    const { page, seen, context } = await open(browser, origins["from disk"], LAPTOP);
    await givePair(page);
    await showPanel(page, "Other counters");
    for (const panel of ["before", "changes", "versions", "files"]) {
      assert.equal(await page.isHidden(`#panel-${panel}`), true, `only its own panel: ${panel}`);
    }
    const others = [{ name: "tank.bmp", bytes: otherCounter(200) },
      { name: "notes.bmp", bytes: Buffer.from("not a counter") },
      { name: "gun.bmp", bytes: otherCounter(90) }];
    const chooser = page.waitForEvent("filechooser");
    await page.getByRole("button", { name: "Other counters…" }).click();
    await (await chooser).setFiles(others.map((f) => ({ name: f.name, mimeType: "image/bmp",
      buffer: f.bytes })));
    await page.waitForFunction(() => document.querySelectorAll("canvas.other-counter").length === 2);
    assert.match(await page.textContent("#other-counters-list"), /notes\.bmp/);
    assert.match(await page.locator(".other", { hasText: "notes.bmp" }).textContent(),
      /^notes\.bmp.+not/);
    // Each shown in the colours edited, changed with them.
    await page.click(cell(40));
    await page.fill("#colour-text", "#c01010");
    await page.press("#colour-text", "Enter");
    // Made again once the change is shown, with the files offered.
    await page.waitForFunction(() => !("downloadsDue" in document.body.dataset));
    const drawn = await canvasPixels(page, "other-counter-0");
    const entries40 = [];
    entries.forEach((row, y) => row.forEach((entry, x) => entry === 40 && entries40.push([x, y])));
    assert.ok(entries40.length > 0);
    for (const [x, y] of entries40) assert.deepEqual(drawn[y][x], [0xc0, 0x10, 0x10]);
    // Its own colours where the sheet sets none: the red bar, entry 130, its own red.
    const [barX, barY] = entries.flatMap((row, y) => row.map((e, x) => (e === 130 ? [x, y] : null)))
      .find(Boolean);
    assert.deepEqual(drawn[barY][barX], [200, 0, 0]);
    // Download them all: each as counterpal makes it from the sheet offered.
    await page.waitForSelector("#download-others:not([hidden])");
    const sheet = (await linkBytes(page, "#download-sheet")).bytes;
    const all = unzipped((await linkBytes(page, "#download-others")).bytes);
    assert.deepEqual(Object.keys(all), ["tank.bmp", "gun.bmp"]);
    for (const other of [others[0], others[2]]) {
      const console = native([{ name: "swatch_NEW.bmp", bytes: sheet }, other]);
      assert.equal(console.code, 0);
      assertSameBytes(all[other.name], console.output, other.name);
    }
    assertNothingLeft(seen, origins["from disk"]);
    await context.close();
  });
});

test("two prototypes given together: either one offered to recolour", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    const { page, seen, context } = await open(browser, origins["from disk"], LAPTOP);
    await pick(page, [sample.prototype, { name: "tank.bmp", bytes: otherCounter(200) }]);
    await page.getByRole("button", { name: "Neither: both are prototypes" }).click();
    assert.match(await page.textContent("#finding"), /are both prototypes .* A swatch sheet is missing/);
    await page.getByRole("button", { name: "Recolour tank.bmp" }).click();
    await page.waitForSelector("#result:not([hidden])");
    assert.deepEqual((await cellColours(page, "palette-after"))[130], [200, 0, 0],
      "tank.bmp's own colours, to edit");
    assert.match(await page.textContent("#after-caption"), /^To recolour: tank\.bmp,/);
    assertNothingLeft(seen, origins["from disk"]);
    await context.close();
  });
});

test("a version kept shows beside the counter, at its size, while the colours change", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    const { page, seen, context } = await open(browser, origins["from disk"], LAPTOP);
    await givePair(page);
    await page.click(cell(40));
    await page.fill("#colour-text", "#c01010");
    await page.press("#colour-text", "Enter");
    await showPanel(page, "Versions");
    await page.getByRole("button", { name: "Keep this version" }).click();
    await page.fill("#colour-text", "#1010c0");
    await page.press("#colour-text", "Enter");
    const beside = page.locator(".version").getByRole("button", { name: "Beside" });
    assert.equal(await page.isHidden("#beside"), true, "nothing beside until asked");
    await beside.click();
    assert.equal(await beside.getAttribute("aria-pressed"), "true");
    const [x, y] = entries.flatMap((row, r) => row.map((e, c) => (e === 40 ? [c, r] : null)))
      .find(Boolean);
    assert.deepEqual((await canvasPixels(page, "beside"))[y][x], [0xc0, 0x10, 0x10]);
    assert.deepEqual((await canvasPixels(page, "after"))[y][x], [0x10, 0x10, 0xc0]);
    const size = (id) => page.$eval(id, (c) => [c.clientWidth, c.clientHeight]);
    assert.deepEqual(await size("#beside"), await size("#after"), "the same size");
    const after = await page.locator("#after").boundingBox();
    const besideBox = await page.locator("#beside").boundingBox();
    assert.ok(besideBox.x >= after.x + after.width && Math.abs(besideBox.y - after.y) < 1,
      `to the right of the counter: ${JSON.stringify([after, besideBox])}`);
    // Zoomed in whole steps, both at once.
    await page.selectOption("#zoom", "3");
    assert.deepEqual(await size("#after"), [192, 102]);
    assert.deepEqual(await size("#beside"), [192, 102]);
    await beside.click();
    assert.equal(await beside.getAttribute("aria-pressed"), "false");
    assert.equal(await page.isHidden("#beside"), true);
    assertNothingLeft(seen, origins["from disk"]);
    await context.close();
  });
});
