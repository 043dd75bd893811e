// Nothing lost, in Debian's Chromium driven by Playwright: the work kept in the browser's own
// storage and offered back after a reload or a new opening, from disk and over http; storage
// refused and said; the history as a list to go back to; versions kept, compared, downloaded and
// made current; everything in one .zip; and answers that do not mislead.
import assert from "node:assert/strict";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import test from "node:test";
import { pathToFileURL } from "node:url";

import {
  assertNothingLeft, assertSameBytes, canvasPixels, cellColours, COUNTER_LINK, differences,
  filePixels, givePair, keepBlobs, linkBytes, open, pick, ready, SHEET_LINK, showPanel,
  withBrowser,
} from "./browser.mjs";
import { env, native, sample, unzipped, withBytes } from "./shared.mjs";

const cell = (entry) => `#palette-after [data-entry="${entry}"]`;

async function setColour(page, entry, hex) {
  await page.click(cell(entry));
  await page.fill("#colour-text", hex);
  await page.press("#colour-text", "Enter");
}

const historyLabels = (page) => page.$$eval("#history button", (buttons) =>
  buttons.map((b) => b.textContent + (b.getAttribute("aria-current") === "step" ? " *" : "")));

// Waits until the change just made is in storage.
const saved = (page, steps) => page.waitForFunction((count) =>
  document.body.dataset.savedSteps === String(count), steps);

test("the work comes back after a reload and after the page is closed, exactly", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    for (const [where, url] of Object.entries(origins)) {
      const { page, seen, context } = await open(browser, url);
      assert.equal(await page.isHidden("#restore"), true, `${where}: nothing kept yet`);
      await givePair(page);
      await setColour(page, 40, "#123456");
      await page.dblclick(cell(30));
      await page.fill("#colour-text", "#a03020");
      await page.press("#colour-text", "Enter");
      const redone = await cellColours(page, "palette-after");
      await page.click("#undo");
      await saved(page, 3);
      const table = await cellColours(page, "palette-after");
      const labels = await historyLabels(page);
      assert.deepEqual(labels, ["the colours given", "entry 40 \u2192 #123456 *",
        "entries 30\u201343 \u2192 #a03020"], where);
      const counter = (await linkBytes(page, COUNTER_LINK)).bytes;

      // A reload in the middle of the work: offered back, never restored over anything.
      await page.reload();
      await page.waitForSelector("#restore:not([hidden])");
      assert.match(await page.textContent("#kept-works"),
        /^swatch_sheet\.bmp and prototype\.bmp: 2 changes, last /, where);
      await page.getByRole("button", { name: "Restore" }).click();
      await page.waitForSelector("#result:not([hidden])");
      assert.deepEqual(await cellColours(page, "palette-after"), table, `${where}: the colours`);
      assert.deepEqual(await historyLabels(page), labels, `${where}: every step`);
      assertSameBytes((await linkBytes(page, COUNTER_LINK)).bytes, counter, `${where}: the counter`);
      assert.deepEqual(differences(await canvasPixels(page, "after"), filePixels(counter)), [],
        `${where}: the counter drawn is the one offered`);
      assert.equal(await page.textContent("#after-caption"), "After: counter_NEW.bmp");
      assert.match(await page.textContent("#notes"),
        /^Restored your work on swatch_sheet\.bmp and prototype\.bmp as it was /);
      assert.equal(await page.isHidden("#restore"), true, `${where}: nothing else to offer`);
      await page.click("#redo");
      assert.deepEqual(await cellColours(page, "palette-after"), redone,
        `${where}: Redo walks on from where it was`);
      await saved(page, 3);

      // Closed and opened again, in the same browser.
      await page.close();
      const again = await context.newPage();
      await again.goto(url);
      await again.waitForSelector("#restore:not([hidden])");
      await again.getByRole("button", { name: "Restore" }).click();
      await again.waitForSelector("#result:not([hidden])");
      assert.deepEqual(await cellColours(again, "palette-after"), redone);
      const restoreMilliseconds = await again.evaluate(() => document.body.dataset.restoreMilliseconds);
      assert.ok(Number(restoreMilliseconds) > 0);

      // Forget it: gone from the offer on the next opening.
      await again.reload();
      await again.waitForSelector("#restore:not([hidden])");
      await again.getByRole("button", { name: "Forget it" }).click();
      await again.waitForSelector("#restore[hidden]", { state: "attached" });
      assertNothingLeft(seen, url);
      await context.close();
    }
  });
});

test("new files set kept work aside, offered back, without a question", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    const { page, seen, context } = await open(browser, origins["from disk"]);
    const questions = [];
    page.on("dialog", (dialog) => {
      questions.push(dialog.message());
      dialog.dismiss();
    });
    await givePair(page);
    await setColour(page, 40, "#123456");
    await saved(page, 2);
    await pick(page, [sample.prototype]);
    await page.waitForFunction(() => document.getElementById("after-caption").textContent
      .startsWith("To recolour"));
    assert.deepEqual(questions, [], "nothing to lose: no question");
    // While a counter is recoloured, kept works are offered among its files.
    await showPanel(page, "Files");
    await page.waitForSelector("#restore:not([hidden])");
    assert.match(await page.textContent("#kept-works"), /^swatch_sheet\.bmp and prototype\.bmp: 1 change/);
    assertNothingLeft(seen, origins["from disk"]);
    await context.close();
  });
});

test("asked before kept work replaces work in progress", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    const { page, context } = await open(browser, origins["from disk"]);
    await givePair(page);
    await setColour(page, 40, "#123456");
    await saved(page, 2);
    const fresh = await context.newPage();
    await fresh.goto(origins["from disk"]);
    await fresh.waitForSelector("#restore:not([hidden])");
    await pick(fresh, [sample.prototype]);
    await fresh.waitForSelector("#result:not([hidden])");
    // Kept in storage too, the work in progress would not be lost; with the disk full, it would.
    await fresh.evaluate(() => {
      IDBObjectStore.prototype.put = () => {
        throw new DOMException("The disk is full.", "QuotaExceededError");
      };
    });
    await setColour(fresh, 50, "#00ff00");
    await fresh.waitForFunction(() => document.getElementById("keep-note").textContent !== "");
    let asked = null;
    fresh.once("dialog", (dialog) => {
      asked = dialog.message();
      dialog.dismiss();
    });
    await showPanel(fresh, "Files");
    await fresh.getByRole("button", { name: "Restore" }).first().click();
    assert.match(asked ?? "", /not downloaded yet/);
    assert.deepEqual((await cellColours(fresh, "palette-after"))[50], [0, 255, 0], "kept as it was");
    await context.close();
  });
});

test("storage refused is said once, and the page works on", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    const context = await browser.newContext();
    await context.addInitScript(keepBlobs);
    await context.addInitScript(() => {
      Object.defineProperty(window, "indexedDB", { get() {
        throw new DOMException("The user denied permission to access the database.",
          "SecurityError");
      } });
    });
    const page = await context.newPage();
    await page.goto(origins["from disk"]);
    await givePair(page);
    await setColour(page, 40, "#123456");
    await page.waitForFunction(() => document.getElementById("keep-note").textContent !== "");
    assert.match(await page.textContent("#keep-note"),
      /^This browser does not let the page keep your work on this computer \(.*\), so it stays only while the page is open/);
    await setColour(page, 41, "#654321");
    const counter = (await linkBytes(page, COUNTER_LINK)).bytes;
    const sheet = (await linkBytes(page, SHEET_LINK)).bytes;
    assertSameBytes(native([{ name: "swatch_NEW.bmp", bytes: sheet }, sample.prototype]).output,
      counter, "the page works on");
    await context.close();
  });
});

test("the history list goes back to any step, and fits a phone", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    const { page, seen, context } = await open(browser, origins["from disk"], { width: 390, height: 844 });
    await givePair(page);
    const given = await cellColours(page, "palette-after");
    await setColour(page, 40, "#123456");
    const first = await cellColours(page, "palette-after");
    await setColour(page, 41, "#654321");
    await page.click("#reset");
    await showPanel(page, "Changes");
    assert.deepEqual(await historyLabels(page), ["the colours given", "entry 40 \u2192 #123456",
      "entry 41 \u2192 #654321", "back to the colours given *"]);
    assert.equal(await page.textContent("#downloads-hint"),
      "counterpal gives this counter from this swatch sheet and your prototype.",
      "no note of changes when there are none");
    await page.click('#history button[data-step="1"]');
    assert.deepEqual(await cellColours(page, "palette-after"), first, "back to step 1");
    assert.deepEqual(await historyLabels(page), ["the colours given", "entry 40 \u2192 #123456 *",
      "entry 41 \u2192 #654321", "back to the colours given"]);
    await page.click('#history button[data-step="0"]');
    assert.deepEqual(await cellColours(page, "palette-after"), given);
    await page.keyboard.press("Control+y");
    assert.deepEqual(await cellColours(page, "palette-after"), first, "Redo walks the same list");
    await setColour(page, 42, "#abcdef");
    assert.deepEqual(await historyLabels(page), ["the colours given", "entry 40 \u2192 #123456",
      "entry 42 \u2192 #abcdef *"], "a change after going back drops the steps that followed");
    const wide = await page.evaluate(() => document.documentElement.scrollWidth);
    assert.ok(wide <= 390, `nothing scrolls sideways: ${wide}`);
    await page.locator("#history").screenshot({ path: join(env.screenshots, "page-history-phone.png") });
    assertNothingLeft(seen, origins["from disk"]);
    await context.close();
  });
});

test("quick changes are kept to the last, and a download taken at once carries them", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    const { page, seen, context } = await open(browser, origins["from disk"]);
    await givePair(page);
    await page.dblclick(cell(44));
    const before = (await linkBytes(page, COUNTER_LINK)).bytes;
    // Forty ramps and a click on the download, all in one go: faster than any save or frame.
    const [clicked] = await Promise.all([page.waitForEvent("download"), page.evaluate(() => {
      for (let i = 0; i < 40; i += 1) {
        document.getElementById("ramp-dark").value = `#${(0x101828 + i * 0x030201).toString(16)}`;
        document.getElementById("make-ramp").click();
      }
      document.getElementById("download-counter").click();
    })]);
    const counter = (await linkBytes(page, COUNTER_LINK)).bytes;
    assert.ok(!before.equals(counter), "the ramps change the counter");
    assertSameBytes(readFileSync(await clicked.path()), counter, "the download clicked at once");
    await saved(page, 41);
    const table = await cellColours(page, "palette-after");
    const labels = await historyLabels(page);
    assert.equal(labels.length, 41);

    await page.reload();
    await page.getByRole("button", { name: "Restore" }).click();
    await page.waitForSelector("#result:not([hidden])");
    assert.deepEqual(await cellColours(page, "palette-after"), table, "the last change restored");
    assert.deepEqual(await historyLabels(page), labels, "and every step before it");
    assertNothingLeft(seen, origins["from disk"]);
    await context.close();
  });
});


test("versions are kept, compared, downloaded whole and made current", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    const { page, seen, context } = await open(browser, origins["from disk"]);
    await givePair(page);
    await setColour(page, 40, "#c01010");
    await showPanel(page, "Versions");
    await page.getByRole("button", { name: "Keep this version" }).click();
    await page.fill('[aria-label="Name of version 1"]', "Red team");
    await page.press('[aria-label="Name of version 1"]', "Enter");
    const red = await cellColours(page, "palette-after");
    const redFiles = {};
    for (const link of ["#download-counter", "#download-sheet", "#download-palette-0",
      "#download-palette-1", "#download-palette-2", "#download-palette-3"]) {
      const got = await linkBytes(page, link);
      redFiles[got.name] = got.bytes;
    }
    // Everything of the current colours in one .zip, the same bytes as each download.
    const all = await linkBytes(page, "#download-all");
    assert.equal(all.name, "counter_NEW.zip");
    assert.deepEqual(unzipped(all.bytes), redFiles);

    await setColour(page, 40, "#1010c0");
    const blue = await cellColours(page, "palette-after");
    const version = page.locator(".version").first();
    const download = await linkBytes(page, ".version a");
    assert.equal(download.name, "Red team.zip");
    assert.deepEqual(unzipped(download.bytes), redFiles, "the version's files, whole");

    // Compared in place: the new counter shows the version, then the current colours again.
    const swatchPixel = async () => (await canvasPixels(page, "after"))
      .flat().some((c) => c.join() === "192,16,16");
    await version.getByRole("button", { name: "Compare" }).click();
    assert.equal(await version.getByRole("button", { name: "Compare" }).getAttribute("aria-pressed"), "true");
    assert.ok(await swatchPixel(), "the version's red on the counter");
    await version.getByRole("button", { name: "Compare" }).click();
    assert.ok(!(await swatchPixel()), "the current blue again");

    await version.getByRole("button", { name: "Make current" }).click();
    assert.deepEqual(await cellColours(page, "palette-after"), red);
    assert.match((await historyLabels(page)).at(-1), /^version “Red team” \*$/);
    await page.click("#undo");
    assert.deepEqual(await cellColours(page, "palette-after"), blue, "one Undo");

    // Kept with the work.
    await saved(page, 4);
    await page.reload();
    await page.getByRole("button", { name: "Restore" }).click();
    await showPanel(page, "Versions");
    await page.waitForSelector(".version");
    assert.equal(await page.inputValue('[aria-label="Name of version 1"]'), "Red team");
    // Its files made anew beside the current blue: still the version's own.
    assert.deepEqual(unzipped((await linkBytes(page, ".version a")).bytes), redFiles,
      "the version's files, made again after a restore");
    assertNothingLeft(seen, origins["from disk"]);
    await context.close();
  });
});

// A sheet painted all over, notes and marks outside its swatches: the sheet offered after a
// change is that sheet with its swatches repainted, every other pixel as the artist left it.
function paintedSheet() {
  const pixels = 54;
  const bytes = Buffer.alloc(pixels + 34 * 64 * 3);
  bytes.write("BM", 0, "latin1");
  bytes.writeUInt32LE(bytes.length, 2);
  bytes.writeUInt32LE(pixels, 10);
  bytes.writeUInt32LE(40, 14);
  bytes.writeInt32LE(64, 18);
  bytes.writeInt32LE(34, 22);
  bytes.writeUInt16LE(1, 26);
  bytes.writeUInt16LE(24, 28);
  for (let stored = 0; stored < 34; stored += 1) {
    for (let column = 0; column < 64; column += 1) {
      const at = pixels + (stored * 64 + column) * 3;
      bytes[at] = (column * 4) & 0xff;
      bytes[at + 1] = (stored * 7 + 3) & 0xff;
      bytes[at + 2] = (column * 3 + stored * 5) & 0xff;
    }
  }
  return { name: "painted.bmp", bytes };
}

function swatchPlaces() {
  const places = new Map();
  for (let k = 2; k <= 127; k += 1) places.set(k, [4 + (k - 2) % 14, 21 + Math.floor((k - 2) / 14)]);
  for (let k = 144; k <= 243; k += 1) {
    places.set(k, [35 + (k - 144) % 10, 21 + Math.floor((k - 144) / 10)]);
  }
  for (const [k, place] of [[251, [2, 32]], [252, [1, 31]], [253, [7, 16]], [254, [6, 15]],
    [255, [2, 14]]]) {
    places.set(k, place);
  }
  return places;
}

test("the sheet offered is the artist's own, its marks kept, its swatches repainted", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    const { page, seen, context } = await open(browser, origins["from disk"]);
    const sheet = paintedSheet();
    await pick(page, [sheet, sample.prototype]);
    await page.waitForSelector("#result:not([hidden])");
    await setColour(page, 40, "#123456");
    const offered = filePixels((await linkBytes(page, SHEET_LINK)).bytes);
    const painted = filePixels(sheet.bytes);
    const swatchAt = new Map([...swatchPlaces()].map(([k, [c, r]]) => [`${c},${r}`, k]));
    const table = await cellColours(page, "palette-after");
    for (let row = 0; row < 34; row += 1) {
      for (let column = 0; column < 64; column += 1) {
        const entry = swatchAt.get(`${column},${row}`);
        const expected = entry === undefined ? painted[row][column] : table[entry];
        assert.deepEqual(offered[row][column], expected, `(${column}, ${row})`);
      }
    }
    assertNothingLeft(seen, origins["from disk"]);
    await context.close();
  });
});

test("two prototypes are refused naming both, with the console's own line", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    const { page, seen, context } = await open(browser, origins["from disk"]);
    const copy = { name: "copy.bmp", bytes: sample.prototype.bytes };
    await pick(page, [sample.prototype, copy]);
    await page.waitForSelector("#refusal:not([hidden])");
    assert.equal(await page.isHidden("#which"), true, "no question for the same file twice");
    assert.equal(await page.textContent("#finding"), "prototype.bmp and copy.bmp are the same " +
      "file: one prototype, given twice. A swatch sheet is missing: give the sheet you painted " +
      "(or the swatch_NEW.bmp that counterpal-extract makes of the prototype) together with one " +
      "prototype.");
    assert.equal(await page.textContent("#failure-line"),
      native([sample.prototype, copy]).lines.join("\n"), "the line counterpal prints");

    const other = { name: "other.bmp", bytes: Buffer.from(sample.prototype.bytes) };
    other.bytes[14 + 40 + 4 * 7] ^= 0xff; // another colour for entry 7
    await pick(page, [sample.prototype, other]);
    await page.waitForSelector("#which:not([hidden])");
    await page.getByRole("button", { name: /^Neither/ }).click();
    await page.waitForSelector("#refusal:not([hidden])");
    assert.match(await page.textContent("#finding"),
      /^prototype\.bmp and other\.bmp are both prototypes \(8 bits per pixel\)\. A swatch sheet is missing/);
    assert.equal(await page.textContent("#failure-line"),
      native([sample.prototype, other]).lines.join("\n"));
    assert.equal(await page.isHidden("#result"), true, "no garbled counter");
    assertNothingLeft(seen, origins["from disk"]);
    await context.close();
  });
});

// --- Kept work that lasts ------------------------------------------------------------------

// The works kept in the page's storage, read in the page: their ids and files' names.
const keptRecords = (page) => page.evaluate(() => new Promise((resolve, reject) => {
  const request = indexedDB.open("counterpal");
  request.onsuccess = () => {
    const all = request.result.transaction("works").objectStore("works").getAll();
    all.onsuccess = () => resolve(all.result.map((record) => record.id));
    all.onerror = () => reject(all.error);
  };
}));

// Files that differ in their name and one colour of the prototype: the works of seven counters.
const counterNumbered = (n) => ({ name: `counter ${n}.bmp`,
  bytes: withBytes(sample.prototype.bytes, 54 + 4 * 200, [n * 9, 0, 0]) });

test("every work is kept until the artist forgets it: seven works, all offered", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    const { page, seen, context } = await open(browser, origins["from disk"]);
    const questions = [];
    page.on("dialog", (dialog) => {
      questions.push(dialog.message());
      dialog.dismiss();
    });
    for (let n = 1; n <= 7; n += 1) {
      await pick(page, [counterNumbered(n)]);
      await page.waitForFunction((name) => document.getElementById("after-caption").textContent
        .includes(name), `counter ${n}.bmp`);
      await page.evaluate(() => delete document.body.dataset.savedSteps);
      await setColour(page, 40, `#${(0x102030 + n).toString(16)}`);
      await saved(page, 2);
    }
    assert.deepEqual(questions, [], "each set aside, kept, without a question");
    await page.reload();
    await page.waitForSelector("#restore:not([hidden])");
    const offered = await page.$$eval("#kept-works li", (items) => items.map((i) => i.textContent));
    assert.equal(offered.length, 7, offered.join("\n"));
    for (let n = 1; n <= 7; n += 1) {
      assert.ok(offered.some((text) => text.startsWith(`counter ${n}.bmp: 1 change`)), `work ${n}`);
    }
    assert.match(await page.textContent("#kept-room"),
      /^7 works are kept here, taking about [\d.]+ KB of this browser's storage\.$/);
    // Restored, the first comes back with its colour.
    await page.locator("#kept-works li", { hasText: "counter 1.bmp" })
      .getByRole("button", { name: "Restore" }).click();
    await page.waitForSelector("#result:not([hidden])");
    assert.deepEqual((await cellColours(page, "palette-after"))[40], [0x10, 0x20, 0x31]);
    assertNothingLeft(seen, origins["from disk"]);
    await context.close();
  });
});

test("two tabs on one work: a change in each, both kept and both said", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    const { page: first, context } = await open(browser, origins["from disk"]);
    await givePair(first);
    await setColour(first, 40, "#123456");
    await saved(first, 2);
    const second = await context.newPage();
    await second.goto(origins["from disk"]);
    await second.getByRole("button", { name: "Restore" }).click();
    await second.waitForSelector("#result:not([hidden])");

    // Entry 41 red in one tab: the other takes it and says so.
    await setColour(first, 41, "#ff0000");
    await saved(first, 3);
    await second.waitForFunction(() => document.querySelectorAll("#history button").length === 3);
    assert.match(await second.textContent("#notes"), /^Your other tab changed this work; its /);
    assert.deepEqual((await cellColours(second, "palette-after"))[41], [255, 0, 0]);
    // Entry 42 blue in the other: the first takes it.
    await setColour(second, 42, "#0000ff");
    await saved(second, 4);
    await first.waitForFunction(() => document.querySelectorAll("#history button").length === 4);
    assert.deepEqual((await cellColours(first, "palette-after"))[42], [0, 0, 255]);

    // Changes in both at once: a third tab that hears nothing of the others (a busy or sleeping
    // tab) saves after the second did; it finds the second's save, takes it, and keeps its own
    // colours as a version, saying which.
    const deaf = await context.newPage();
    await deaf.addInitScript(() => {
      BroadcastChannel.prototype.addEventListener = () => {};
    });
    await deaf.goto(origins["from disk"]);
    await deaf.getByRole("button", { name: "Restore" }).click();
    await deaf.waitForSelector("#result:not([hidden])");
    await setColour(second, 43, "#00ff00");
    await saved(second, 5);
    await setColour(deaf, 44, "#ffff00");
    await deaf.waitForFunction(() => document.getElementById("notes").textContent
      .includes("kept as the version"));
    assert.match(await deaf.textContent("#notes"), /^Your other tab changed this work too: its changes are here, and this tab's colours are kept as the version “This tab's colours \(1\)”\.$/);
    assert.deepEqual((await cellColours(deaf, "palette-after"))[43], [0, 255, 0]);
    await deaf.waitForFunction(() => document.body.dataset.savedSteps !== undefined);

    await first.reload();
    await first.getByRole("button", { name: "Restore" }).click();
    await first.waitForSelector("#result:not([hidden])");
    const colours = await cellColours(first, "palette-after");
    assert.deepEqual([colours[41], colours[42], colours[43]], [[255, 0, 0], [0, 0, 255],
      [0, 255, 0]], "every change of the history, from both tabs");
    await showPanel(first, "Versions");
    assert.equal(await first.inputValue('[aria-label="Name of version 1"]'),
      "This tab's colours (1)");
    await context.close();
  });
});

// Another page opened from a file shares the page's storage: what it keeps there may be no work
// of this page's, or one of a later release.
test("a work is offered beside records the page cannot read, which are named and set aside", async (t) => {
  if (!ready(t)) return;
  const folder = mkdtempSync(join(tmpdir(), "counterpal-other-"));
  t.after(() => rmSync(folder, { recursive: true, force: true }));
  const other = join(folder, "other.html");
  writeFileSync(other, `<!DOCTYPE html><script>
    const request = indexedDB.open("counterpal");
    request.onsuccess = () => {
      const works = request.result.transaction("works", "readwrite").objectStore("works");
      works.put({ id: "notes-1", savedAt: 5, names: "a.bmp", history: 3 });
      works.put({ format: 9, id: "later", savedAt: 6, givenFiles: { names: ["b.bmp"] } });
      works.transaction.oncomplete = () => { document.title = "written"; };
    };</script>`);
  await withBrowser(t, async (browser, origins) => {
    const { page, seen, context } = await open(browser, origins["from disk"]);
    await givePair(page);
    await setColour(page, 40, "#123456");
    await saved(page, 2);
    const elsewhere = await context.newPage();
    await elsewhere.goto(pathToFileURL(other).href);
    await elsewhere.waitForFunction(() => document.title === "written");
    await page.reload();
    await page.waitForSelector("#restore:not([hidden])");
    const offered = await page.$$eval("#kept-works li", (items) => items.map((i) => i.textContent));
    assert.deepEqual(offered.map((text) => text.replace(/, last .*? Restore/, " Restore")), [
      "swatch_sheet.bmp and prototype.bmp: 1 change Restore Forget it",
      "Your work on b.bmp cannot be read: it was kept by a later release of the page (format " +
        "9). It is set aside until you forget it. Forget it",
      "A kept work cannot be read: its files' names are not a list of one or two names. It is " +
        "set aside until you forget it. Forget it",
    ]);
    await page.getByRole("button", { name: "Restore" }).click();
    await page.waitForSelector("#result:not([hidden])");
    assert.match(await page.textContent("#notes"), /^Restored your work on swatch_sheet\.bmp/);
    assert.deepEqual((await keptRecords(page)).sort(), ["later", "notes-1",
      (await keptRecords(page)).find((id) => !["later", "notes-1"].includes(id))].sort(),
    "nothing forgotten without the artist's word");
    assertNothingLeft(seen, origins["from disk"]);
    await context.close();
  });
});

// The record the page of 2026-12-13 kept, as IndexedDB held it, with its byte strings as
// {"$bytes": base64}: a page of any later release restores it, colours and history.
const TODAYS_RECORD = readFileSync(new URL("fixtures/kept-work-2026-12-13.json", import.meta.url),
  "utf8");

test("a work kept by the page of 2026-12-13 is restored whole", async (t) => {
  if (!ready(t)) return;
  const [record] = JSON.parse(TODAYS_RECORD, (key, value) => (value?.$bytes !== undefined
    ? [...Buffer.from(value.$bytes, "base64")] : value));
  const table = (bytes) => Array.from({ length: 256 }, (_, e) => bytes.slice(e * 3, e * 3 + 3));
  await withBrowser(t, async (browser, origins) => {
    const { page, seen, context } = await open(browser, origins["from disk"]);
    // Put in the page's storage as that page put it: byte strings as Uint8Arrays.
    await page.evaluate((text) => new Promise((resolve, reject) => {
      const [stored] = JSON.parse(text, (key, value) => (value?.$bytes !== undefined
        ? Uint8Array.from(atob(value.$bytes), (c) => c.charCodeAt(0)) : value));
      const request = indexedDB.open("counterpal");
      request.onsuccess = () => {
        const works = request.result.transaction("works", "readwrite").objectStore("works");
        works.put(stored);
        works.transaction.oncomplete = resolve;
        works.transaction.onerror = () => reject(works.transaction.error);
      };
    }), TODAYS_RECORD);
    await page.reload();
    await page.getByRole("button", { name: "Restore" }).click();
    await page.waitForSelector("#result:not([hidden])");
    assert.deepEqual(await cellColours(page, "palette-after"),
      table(record.history[record.at].table), "the colours it stood at");
    assert.deepEqual(await historyLabels(page), ["the colours given", "entry 41 \u2192 #c81e28",
      "entry 150 \u2192 Gold (#e6c83c) *"]);
    await page.click("#undo");
    assert.deepEqual(await cellColours(page, "palette-after"), table(record.history[1].table));
    await showPanel(page, "Versions");
    assert.equal(await page.inputValue('[aria-label="Name of version 1"]'), "Red team");
    assert.deepEqual(await page.$$eval("#choices button[data-colour]", (b) => b.map((x) => x.title)),
      ["Team red (#c81e28)", "Team blue (#1428c8)", "Gold (#e6c83c)"]);
    assertNothingLeft(seen, origins["from disk"]);
    await context.close();
  });
});

test("storage short: the page asks which work to forget, and forgets none by itself", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    const { page, context } = await open(browser, origins["from disk"]);
    await pick(page, [counterNumbered(1)]);
    await page.waitForFunction(() => document.getElementById("after-caption").textContent
      .includes("counter 1.bmp"));
    await setColour(page, 40, "#102030");
    await saved(page, 2);
    await givePair(page);
    // The disk fills up: the next save has no room.
    await page.evaluate(() => {
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function full(...args) {
        if (!("roomMade" in document.body.dataset)) {
          throw new DOMException("The disk is full.", "QuotaExceededError");
        }
        return put.apply(this, args);
      };
    });
    await setColour(page, 41, "#203040");
    await page.waitForFunction(() => "storageShort" in document.body.dataset);
    assert.match(await page.textContent("#keep-note"),
      /^This browser has no room left to keep your work on this computer \(The disk is full\.\)\. Forget a kept work you no longer need/);
    assert.equal((await keptRecords(page)).length, 1, "nothing forgotten by itself");
    await page.evaluate(() => {
      document.body.dataset.roomMade = "";
      delete document.body.dataset.savedSteps;
    });
    await showPanel(page, "Files");
    await page.locator("#kept-works li", { hasText: "counter 1.bmp" })
      .getByRole("button", { name: "Forget it" }).click();
    await saved(page, 2);
    assert.equal(await page.textContent("#keep-note"), "", "said no more once there is room");
    const kept = await keptRecords(page);
    assert.equal(kept.length, 1, "the work shown is kept in place of the one forgotten");
    await context.close();
  });
});

test("a kept work whose files no longer make a counter says so when restored", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    const { page, context } = await open(browser, origins["from disk"]);
    await page.evaluate(() => new Promise((resolve) => {
      const request = indexedDB.open("counterpal", 1);
      request.onupgradeneeded = () => request.result.createObjectStore("works", { keyPath: "id" });
      request.onsuccess = () => {
        const works = request.result.transaction("works", "readwrite").objectStore("works");
        const table = new Uint8Array(768);
        works.put({ id: "old", savedAt: 1, names: ["a.bmp"], inputs: [new Uint8Array(10)],
          answers: {}, history: [{ table, label: "the colours given" }], at: 0, versions: [] });
        works.transaction.oncomplete = resolve;
      };
    }));
    await page.reload();
    await page.getByRole("button", { name: "Restore" }).click();
    await page.waitForSelector("#refusal:not([hidden])");
    assert.match(await page.textContent("#finding"),
      /^Your work on a\.bmp cannot be restored: its files no longer make a counter here\. a\.bmp /);
    await context.close();
  });
});
