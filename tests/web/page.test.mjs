// The page in Debian's Chromium, headless, driven by Playwright: opened from disk and over http,
// given files by the picker and by a drop in either order. Each case checks what the artist sees
// (the line, the finding, the pictures, the entry under the pointer), that every download equals
// what the console programs write for the same files, that no request leaves the page, and that
// the console stays free of errors and warnings.
import assert from "node:assert/strict";
import { mkdtempSync, rmSync, truncateSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import test from "node:test";

import {
  assertNothingLeft, assertSameBytes, canvasPixels, cellColours, colourTable, COUNTER_LINK,
  differences, download, drop, edgeColour, fileEntries, filePixels, open, pick, ready, SHEET_LINK,
  withBrowser,
} from "./browser.mjs";
import { env, native, need, realEncoderFiles, refusals, sample, withBytes } from "./shared.mjs";

const SUCCESS_SCREENSHOT = join(env.screenshots, "page-success.png");

// The palette entry of a prototype's pixel, read from the file.
const entryOf = (prototype, column, rowFromTop) => fileEntries(prototype)[rowFromTop][column];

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
          const got = await download(page, COUNTER_LINK);
          assert.equal(got.name, "counter_NEW.bmp", `${where}, ${how}`);
          assertSameBytes(got.bytes, expected.output, `${where}, ${how}: byte for byte`);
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
      const got = await download(page, SHEET_LINK);
      assert.equal(got.name, "swatch_NEW.bmp");
      assertSameBytes(got.bytes, expected.output, "counterpal-extract's sheet");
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
      assertSameBytes((await download(page, COUNTER_LINK)).bytes, native(files).output,
        files.map((f) => f.name).join(" and "));
    }
    assertNothingLeft(seen, origins["from disk"]);
    await context.close();
  });
});

// What the artist sees: each canvas holds the pixels of the file it names, each colour table
// cell the entry of that file, in its own colour, and every caption names the right file.
test("the pictures, colour tables and captions are those of the files given", async (t) => {
  if (!ready(t)) return;
  const real = realEncoderFiles();
  const cases = [
    ["the sample pair", [sample.sheet, sample.prototype]],
    ["the sample pair, prototype first", [sample.prototype, sample.sheet]],
    ["a prototype alone", [sample.prototype]],
  ];
  if (real) cases.push(["an ImageMagick sheet and a Pillow prototype", [real.im_sheet, real.pil_proto]]);
  await withBrowser(t, async (browser, origins) => {
    const { page, seen, context } = await open(browser, origins["from disk"]);
    for (const [what, files] of cases) {
      const alone = files.length === 1;
      const prototype = files.find((f) => f.bytes.readUInt16LE(28) === 8);
      const sheet = alone ? { name: "swatch_NEW.bmp", bytes: native(files).output }
        : files.find((f) => f !== prototype);
      const after = alone ? prototype.bytes : native(files).output;
      await pick(page, files);
      await page.waitForSelector("#result:not([hidden])");

      for (const [id, bytes] of [["before", prototype.bytes], ["after", after],
        ["sheet", sheet.bytes]]) {
        const got = await canvasPixels(page, id);
        assert.deepEqual(differences(got, filePixels(bytes)), [], `${what}: #${id}`);
      }
      assert.deepEqual(await cellColours(page, "palette-before"), colourTable(prototype.bytes),
        `${what}: the colour table before`);
      assert.deepEqual(await cellColours(page, "palette-after"), colourTable(after),
        `${what}: the colour table after`);
      assert.equal(await page.textContent("#before-caption"),
        `The prototype before: ${prototype.name}`, what);
      assert.equal(await page.textContent("#after-caption"), alone
        ? `To recolour: ${prototype.name}, its colours as the sheet carries them`
        : "After: counter_NEW.bmp", what);
      assert.equal(await page.textContent("#sheet-caption"), alone
        ? "swatch_NEW.bmp, made from the prototype's colours, its swatches outlined"
        : `The swatch sheet, ${sheet.name}, its swatches outlined`, what);
      assert.equal(await page.getAttribute(COUNTER_LINK, "download"), "counter_NEW.bmp");
      assert.equal(await page.getAttribute(SHEET_LINK, "download"), "swatch_NEW.bmp");
    }
    assertNothingLeft(seen, origins["from disk"]);
    await context.close();
  });
  need(t, real, "ImageMagick and Pillow (Debian: imagemagick python3-pil)");
});

test("a refusal shows the console program's line and what was found", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    const { page, seen, context } = await open(browser, origins["over http"]);
    // Giving files again starts over: a result first, then only refusals.
    await pick(page, [sample.sheet, sample.prototype]);
    await page.waitForSelector("#result:not([hidden])");
    // Two different 8-bit BMPs are no refusal at once: the page asks which is the sheet (see the
    // sheets' tests); the same prototype twice is refused.
    const refused = refusals.filter(([, files]) => files.length > 0);
    for (const [what, files] of refused) {
      await pick(page, files);
      await page.waitForSelector("#refusal:not([hidden])");
      const alert = page.getByRole("alert");
      assert.equal(await alert.locator("#failure-line").textContent(), native(files).lines[0], what);
      assert.notEqual(await alert.locator("#finding").textContent(), "", what);
      assert.equal(await page.isHidden("#result"), true, `${what}: nothing else shown`);
    }
    // One case in full, as the artist reads it: the plain sentence first, the console's line
    // after it, and the guide's section on saving a click away.
    await pick(page, [sample.sheet, { name: "proto.bmp", bytes: sample.sheet.bytes }]);
    await page.waitForSelector("#refusal:not([hidden])");
    assert.equal(await page.textContent("#finding"),
      "swatch_sheet.bmp and proto.bmp both have 24 bits per pixel, as a swatch sheet has; the " +
      "prototype needs 8. Give the game's own 8-bit counter.bmp as the prototype (the copy you " +
      "kept, if this one was changed).");
    assert.equal(await page.evaluate(() => document.getElementById("finding")
      .compareDocumentPosition(document.getElementById("failure-line")) &
      Node.DOCUMENT_POSITION_FOLLOWING), 4, "the plain sentence comes first");
    await pick(page, [{ name: "alpha.bmp", bytes: withBytes(sample.sheet.bytes, 28, [32]) },
      { name: "alpha 2.bmp", bytes: withBytes(sample.sheet.bytes, 28, [32]) }]);
    await page.waitForFunction(() => document.querySelector("#finding a") !== null);
    assert.equal(await page.isVisible("#saving table"), false, "the section is closed");
    await page.click('#finding a[href="#saving"]');
    assert.equal(await page.isVisible("#saving table"), true, "the link opens the section");
    assert.match(await page.textContent("#saving"), /GIMP 2\.10/);
    await page.screenshot({ path: join(env.screenshots, "page-refusal.png") });

    // A prototype alone is named in its finding.
    await pick(page, [{ name: "Łódź 色.bmp", bytes: sample.prototype.bytes.subarray(0, 1070) }]);
    await page.waitForFunction(() => document.getElementById("finding").textContent
      .startsWith("Łódź"));
    assert.equal(await page.textContent("#finding"),
      "Łódź 色.bmp ends after 1070 bytes, inside its colour table, which ends at byte 1078. " +
      "It was cut off, perhaps while copying: copy or save it again.");

    // A good pair after a refusal leaves nothing of the refusal on the page.
    await pick(page, [sample.sheet, sample.prototype]);
    await page.waitForSelector("#result:not([hidden])");
    assert.equal(await page.isHidden("#refusal"), true);
    assert.equal(await page.textContent("#failure-line"), "");
    assert.equal(await page.textContent("#finding"), "");
    assertNothingLeft(seen, origins["over http"]);
    await context.close();
  });
});

const TOO_BIG = ", and a counter is a few kilobytes. Check that it is the file you meant; the " +
  "counterpal program reads a file of any size.";

// A fresh folder holding the sample pair, gone after the case; gives a name's path in it.
function sampleFolder(t) {
  const folder = mkdtempSync(join(tmpdir(), "counterpal-page-"));
  t.after(() => rmSync(folder, { recursive: true, force: true }));
  const path = (name) => join(folder, name);
  writeFileSync(path("swatch_sheet.bmp"), sample.sheet.bytes);
  writeFileSync(path("prototype.bmp"), sample.prototype.bytes);
  return path;
}

// Files far larger than a counter, as sparse files: why the page did not read them, never
// silence, and the next files given work. No console line is quoted: counterpal reads such a file
// whole and refuses it for what it holds, which the page, not reading it, cannot know.
test("a file larger than the page can hold is said to be so, with no line quoted", async (t) => {
  if (!ready(t)) return;
  const path = sampleFolder(t);
  for (const [name, size] of [["big.bmp", 1_200_000_000], ["huge.bmp", 2_100_000_000]]) {
    writeFileSync(path(name), sample.prototype.bytes);
    truncateSync(path(name), size);
  }
  const cases = [
    [["swatch_sheet.bmp", "big.bmp"],
      `big.bmp is 1.2 GB, more than this page can hold (it takes files of up to 256 MB)${TOO_BIG}`],
    [["huge.bmp", "prototype.bmp"],
      `huge.bmp is 2.1 GB, more than this page can hold (it takes files of up to 256 MB)${TOO_BIG}`],
    [["huge.bmp"],
      `huge.bmp is 2.1 GB, more than this page can hold (it takes files of up to 256 MB)${TOO_BIG}`],
  ];
  await withBrowser(t, async (browser, origins) => {
    const { page, seen, context } = await open(browser, origins["from disk"]);
    for (const [names, finding] of cases) {
      await page.setInputFiles("#files", names.map(path));
      await page.waitForSelector("#refusal:not([hidden])");
      assert.equal(await page.isHidden("#failure-detail"), true, "no line quoted");
      assert.equal(await page.textContent("#finding"), finding);
    }
    await page.setInputFiles("#files", ["swatch_sheet.bmp", "prototype.bmp"].map(path));
    await page.waitForSelector("#result:not([hidden])");
    assertSameBytes((await download(page, COUNTER_LINK)).bytes,
      native([sample.sheet, sample.prototype]).output, "the next pair works");
    assertNothingLeft(seen, origins["from disk"]);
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
    assert.equal(await page.evaluate(() => document.activeElement.id), "download-counter",
      "the download comes next");
    const overflow = await page.evaluate(() =>
      document.documentElement.scrollWidth - document.documentElement.clientWidth);
    assert.ok(overflow <= 0, `no sideways scrolling at 360 pixels (${overflow} too wide)`);
    await page.screenshot({ path: join(env.screenshots, "page-phone.png"), fullPage: true });
    assertNothingLeft(seen, origins["from disk"]);
    await context.close();
  });
});

// A file changed on disk after it was given: the browser refuses to read it, partway through
// the files, and the page says so and works on; what counterpal would print of the file as it
// now is, the page cannot know, and it quotes no line.
test("a file the browser cannot read to its end is said to be so", async (t) => {
  if (!ready(t)) return;
  const path = sampleFolder(t);
  await withBrowser(t, async (browser, origins) => {
    const { page, seen, context } = await open(browser, origins["from disk"]);
    // Holds the prototype's read until the file has been changed; the sheet is read first.
    await page.evaluate(() => {
      const read = Blob.prototype.arrayBuffer;
      let open;
      window.gate = { held: false, opened: new Promise((resolve) => { open = resolve; }) };
      window.gate.open = open;
      Blob.prototype.arrayBuffer = async function arrayBuffer() {
        if (this.name === "prototype.bmp") {
          window.gate.held = true;
          await window.gate.opened;
        }
        return read.call(this);
      };
    });
    await page.setInputFiles("#files", [path("swatch_sheet.bmp"), path("prototype.bmp")]);
    await page.waitForFunction(() => window.gate.held);
    writeFileSync(path("prototype.bmp"), sample.prototype.bytes.subarray(0, 2000));
    await page.evaluate(() => window.gate.open());
    await page.waitForSelector("#refusal:not([hidden])");
    assert.equal(await page.isHidden("#failure-detail"), true, "no line quoted");
    assert.equal(await page.textContent("#finding"), "This browser could not read " +
      "prototype.bmp to its end (it may have been moved or changed since you gave it). Give it " +
      "again.");
    assert.equal(await page.isHidden("#result"), true);

    await pick(page, [sample.sheet, sample.prototype]);
    await page.waitForSelector("#result:not([hidden])");
    assertSameBytes((await download(page, COUNTER_LINK)).bytes,
      native([sample.sheet, sample.prototype]).output, "given again, it works");
    assertNothingLeft(seen, origins["from disk"]);
    await context.close();
  });
});

// --- The answer in view --------------------------------------------------------------------

const hex = ([red, green, blue]) => "#" + [red, green, blue]
  .map((value) => value.toString(16).padStart(2, "0")).join("");

const SIZES = [
  { name: "laptop", viewport: { width: 1280, height: 800 }, counterWidth: 384, options: {} },
  { name: "phone", viewport: { width: 390, height: 844 }, counterWidth: 320,
    options: { hasTouch: true, isMobile: true } },
];

// Where an element is on the screen, as the artist sees it.
function boxOf(page, selector) {
  return page.locator(selector).evaluate((element) => {
    const box = element.getBoundingClientRect();
    return { left: box.left, top: box.top, right: box.right, bottom: box.bottom,
      width: box.width };
  });
}

async function assertInView(page, selector, viewport, what) {
  const box = await boxOf(page, selector);
  assert.ok(box.top >= 0 && box.bottom <= viewport.height && box.left >= 0 &&
    box.right <= viewport.width, `${what}: ${selector} in view (${JSON.stringify(box)})`);
}

// The middle of a counter pixel on a canvas, in the viewport.
async function pixelPoint(page, canvas, column, row) {
  const box = await page.locator(canvas).boundingBox();
  return { x: box.x + (column + 0.5) * (box.width / 64), y: box.y + (row + 0.5) * (box.height / 34) };
}

test("after a result the pictures and the sentence about the pointed pixel are in view together", async (t) => {
  if (!ready(t)) return;
  const table = { before: colourTable(sample.prototype.bytes),
    after: colourTable(native([sample.sheet, sample.prototype]).output) };
  await withBrowser(t, async (browser, origins) => {
    for (const { name, viewport, counterWidth, options } of SIZES) {
      const { page, seen, context } = await open(browser, origins["from disk"], viewport, options);
      await pick(page, [sample.sheet, sample.prototype]);
      await page.waitForSelector("#result:not([hidden])");
      assert.ok((await boxOf(page, "#after")).width >= counterWidth, `${name}: #after drawn large`);
      for (const id of ["#before", "#sheet"]) {
        assert.ok((await boxOf(page, id)).width >= 4 * 64, `${name}: ${id} at four times`);
      }
      const overflow = await page.evaluate(() =>
        document.documentElement.scrollWidth - document.documentElement.clientWidth);
      assert.ok(overflow <= 0, `${name}: no sideways scrolling (${overflow} too wide)`);
      await page.screenshot({ path: join(env.screenshots, `page-result-${name}.png`) });

      if (name === "laptop") {
        for (const id of ["#after", "#pointed", "#palette-after", "#selection", "#colour-text",
          "#lightness", "#undo", "#redo"]) {
          await assertInView(page, id, viewport, `${name}, without scrolling`);
        }
      } else {
        await page.locator("#after").scrollIntoViewIfNeeded();
      }
      // A pixel of entry 40, which the sheet sets: its colour before and after.
      const [column, row] = [14, 12];
      const entry = entryOf(sample.prototype.bytes, column, row);
      const spot = await pixelPoint(page, "#after", column, row);
      await page.mouse.move(spot.x, spot.y);
      const text = await page.textContent("#pointed");
      assert.ok(text.startsWith(`Column ${column}, row ${row} from the top: palette entry ` +
        `${entry}, ${hex(table.after[entry])} (before: ${hex(table.before[entry])}), set by `),
        `${name}: ${text}`);
      await assertInView(page, "#pointed", viewport, `${name}, while pointing`);
      assert.equal(await page.evaluate(({ x, y }) => document.elementFromPoint(x, y).id, spot),
        "after", `${name}: the pointed pixel is not hidden under the sentence`);
      await page.screenshot({ path: join(env.screenshots, `page-pointed-${name}.png`) });
      if (options.hasTouch) {
        // A finger reads a cell of the colour table as a pointer does, and selects it.
        await page.tap('#palette-after [data-entry="40"]');
        assert.ok((await page.textContent("#pointed")).startsWith(`Palette entry 40, ` +
          `${hex(table.after[40])} (before: ${hex(table.before[40])}), set by the swatch pixel`));
        await assertInView(page, "#pointed", viewport, `${name}, a cell tapped`);
        assert.match(await page.textContent("#selection"), /^Palette entry 40 selected/);
        await page.screenshot({ path: join(env.screenshots, `page-tapped-${name}.png`) });
      }

      // A refusal and a prototype alone, as the artist sees them at this size, the files given
      // by the file button at the top of the page.
      await page.locator("#files").scrollIntoViewIfNeeded();
      await pick(page, [sample.sheet]);
      await page.waitForSelector("#refusal:not([hidden])");
      await assertInView(page, "#finding", viewport, `${name}, a refusal`);
      await page.screenshot({ path: join(env.screenshots, `page-refusal-${name}.png`) });
      await pick(page, [sample.prototype]);
      await page.waitForSelector("#result:not([hidden])");
      assert.match(await page.textContent("#notes"), /^Next: download swatch_NEW\.bmp, paint /);
      await assertInView(page, "#notes", viewport, `${name}, a prototype alone`);
      await page.screenshot({ path: join(env.screenshots, `page-prototype-alone-${name}.png`) });
      assertNothingLeft(seen, origins["from disk"]);
      await context.close();
    }
  });
});

test("the sheet and the colour tables can be pointed at, and every cell reached by the keys", async (t) => {
  if (!ready(t)) return;
  const before = colourTable(sample.prototype.bytes);
  const after = colourTable(native([sample.sheet, sample.prototype]).output);
  const entries = fileEntries(sample.prototype.bytes);
  const pixelsOf = (entry) => entries.flat().filter((each) => each === entry).length;
  const where = (entry) => {
    const row = entries.findIndex((line) => line.includes(entry));
    return { column: entries[row].indexOf(entry), row };
  };
  await withBrowser(t, async (browser, origins) => {
    const { page, seen, context } = await open(browser, origins["from disk"]);
    await pick(page, [sample.sheet, sample.prototype]);
    await page.waitForSelector("#result:not([hidden])");

    // A swatch: the entry it sets, its colours, and its pixels outlined on the new counter.
    await page.locator("#sheet").scrollIntoViewIfNeeded();
    const spot = await pixelPoint(page, "#sheet", 14, 23);
    await page.mouse.move(spot.x, spot.y);
    assert.equal(await page.textContent("#pointed"), "The swatch pixel at column 14, row 23 " +
      `from the top (left grid) sets palette entry 40, ${hex(after[40])} (before: ` +
      `${hex(before[40])}); it colours ${pixelsOf(40)} pixels of the counter, outlined in blue.`);
    assert.deepEqual(await edgeColour(page, "after", where(40)), [0x0b, 0x57, 0xd0]);
    const elsewhere = await pixelPoint(page, "#sheet", 30, 5);
    await page.mouse.move(elsewhere.x, elsewhere.y);
    assert.equal(await page.textContent("#pointed"), "Column 30, row 5 of the sheet: not a " +
      "swatch; counterpal does not read this pixel.");
    assert.notDeepEqual(await edgeColour(page, "after", where(40)), [0x0b, 0x57, 0xd0],
      "the outline goes with the pointer");

    // A cell of the table before, by the pointer.
    await page.hover('#palette-before [data-entry="0"]');
    assert.equal(await page.textContent("#pointed"), `Palette entry 0, ${hex(after[0])} (as ` +
      `before), kept from the prototype${pixelsOf(0) ? `; it colours ${pixelsOf(0)} pixels of ` +
      "the counter, outlined in blue" : "; no pixel of the counter has it"}.`);

    // The table after by the keys alone: the rows' ends, eight rows at a time, and Enter.
    await page.focus("#palette-after");
    const steps = [["ArrowRight", 1], ["ArrowRight", 2], ["ArrowDown", 18], ["End", 31],
      ["Home", 16], ["Shift+ArrowDown", 144], ["Shift+ArrowUp", 16], ["Shift+ArrowDown", 144]];
    for (const [key, entry] of steps) {
      await page.keyboard.press(key);
      assert.match(await page.textContent("#pointed"), new RegExp(`^Palette entry ${entry}, `),
        key);
    }
    await page.keyboard.press("Enter");
    assert.deepEqual(await page.$$eval("#palette-after .selected",
      (cells) => cells.map((cell) => Number(cell.dataset.entry))), [144], "Enter selects");

    // The counter by the keys: Shift steps eight pixels, Home and End go to the row's ends.
    await page.focus("#after");
    const start = await page.textContent("#pointed");
    const [, column, row] = /^Column (\d+), row (\d+)/.exec(start).map(Number);
    const moves = [["Shift+ArrowRight", Math.min(column + 8, 63), row], ["End", 63, row],
      ["Home", 0, row], ["Shift+ArrowDown", 0, Math.min(row + 8, 33)]];
    for (const [key, toColumn, toRow] of moves) {
      await page.keyboard.press(key);
      assert.match(await page.textContent("#pointed"),
        new RegExp(`^Column ${toColumn}, row ${toRow} from the top:`), key);
    }

    // Spoken once the pointer rests, not for every pixel it crosses.
    const box = await page.locator("#after").boundingBox();
    await page.evaluate(() => { document.getElementById("pointed-live").textContent = ""; });
    for (let x = 0; x < 20; x += 1) {
      await page.mouse.move(box.x + 10 + x * (box.width / 64), box.y + box.height / 2);
    }
    assert.equal(await page.textContent("#pointed-live"), "", "not while the pointer moves");
    await page.waitForFunction(() => document.getElementById("pointed-live").textContent !== "");
    assert.equal(await page.textContent("#pointed-live"), await page.textContent("#pointed"));
    assertNothingLeft(seen, origins["from disk"]);
    await context.close();
  });
});
