// The page's main cases in Debian's Firefox, the other engine an artist may open it with, driven
// through WebDriver BiDi by puppeteer-core (no browser downloaded). Each case gives real files
// from a fresh folder, as a user picks them, and compares every file offered with what the
// console programs make of the same files.
import assert from "node:assert/strict";
import { existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import test from "node:test";

import {
  assertSameBytes, canvasPixels, cellColours, colourTable, differences, fileEntries, filePixels,
  keepBlobs, linkBytes,
} from "./browser.mjs";
import { deuteranope, distance, lightness } from "./colour_oracle.mjs";
import { env, native, need, sample, sheetFiles, withBytes } from "./shared.mjs";

let puppeteer = null;
try {
  ({ default: puppeteer } = await import("puppeteer-core"));
} catch {
  // Reported by ready() in each case.
}

function ready(t) {
  return need(t, puppeteer, "puppeteer-core (npm ci)") &&
    need(t, env.firefox && existsSync(env.firefox), "Debian's Firefox (apt-get install firefox-esr)");
}

async function withFirefox(t, body) {
  const browser = await puppeteer.launch({ browser: "firefox", executablePath: env.firefox,
    headless: true });
  const folder = mkdtempSync(join(tmpdir(), "counterpal-firefox-"));
  t.after(async () => {
    await browser.close();
    rmSync(folder, { recursive: true, force: true });
  });
  await body(browser, folder);
}

// The page from disk, with the Blob behind each address it makes kept for linkBytes.
async function open(browser, viewport = { width: 1280, height: 800 }) {
  const page = await browser.newPage();
  const messages = [];
  page.on("pageerror", (error) => messages.push(error.message));
  page.on("console", (message) => {
    if (["error", "warn"].includes(message.type())) messages.push(message.text());
  });
  await page.evaluateOnNewDocument(keepBlobs);
  await page.setViewport(viewport);
  await page.goto(pathToFileURL(env.page).href);
  return { page, messages };
}

// Files as the artist picks them: each written into a folder of its own in the case's folder,
// under its own name, so that one name given twice is two files.
let picked = 0;

async function pick(page, folder, files) {
  const paths = files.map((file) => {
    picked += 1;
    const place = join(folder, `${picked}`);
    mkdirSync(place, { recursive: true });
    writeFileSync(join(place, file.name), file.bytes);
    return join(place, file.name);
  });
  await give(page, paths);
}

// Gives the files at `paths` by the file button and waits for the result or the refusal.
async function give(page, paths) {
  await page.evaluate(() => {
    for (const id of ["result", "refusal"]) document.getElementById(id).hidden = true;
  });
  const input = await page.$("#files");
  await input.uploadFile(...paths);
  await page.waitForFunction(() => !document.getElementById("result").hidden ||
    !document.getElementById("refusal").hidden);
}

// A colour typed for one entry, selected by a click in the colour table after.
async function typeColour(page, entry, hex) {
  await page.click(`#palette-after [data-entry="${entry}"]`);
  await page.$eval("#colour-text", (field) => { field.value = ""; });
  await page.type("#colour-text", hex);
  await page.keyboard.press("Enter");
}

const text = (page, selector) => page.$eval(selector, (element) => element.textContent);

// What the page draws: each canvas pixel by pixel against the file it shows.
async function assertDrawn(page, pictures, what) {
  for (const [id, bytes] of Object.entries(pictures)) {
    assert.deepEqual(differences(await canvasPixels(page, id), filePixels(bytes)), [],
      `${what}: #${id} as drawn`);
  }
}


test("a pair in either order, and a prototype alone, give the console programs' files", async (t) => {
  if (!ready(t)) return;
  const pair = native([sample.sheet, sample.prototype]);
  await withFirefox(t, async (browser, folder) => {
    const { page, messages } = await open(browser);
    for (const files of [[sample.sheet, sample.prototype], [sample.prototype, sample.sheet]]) {
      await pick(page, folder, files);
      const counter = await linkBytes(page, "#download-counter");
      assert.equal(counter.name, "counter_NEW.bmp");
      const what = files.map((f) => f.name).join(", ");
      assertSameBytes(counter.bytes, pair.output, what);
      assert.deepEqual((await text(page, "#lines")).split("\n"), pair.lines);
      await assertDrawn(page, { before: sample.prototype.bytes, after: pair.output,
        sheet: sample.sheet.bytes }, what);
      assert.deepEqual(await cellColours(page, "palette-before"), colourTable(sample.prototype.bytes));
      assert.deepEqual(await cellColours(page, "palette-after"), colourTable(pair.output));
      assert.equal(await text(page, "#before-caption"), "The prototype before: prototype.bmp");
      assert.equal(await text(page, "#sheet-caption"),
        "The swatch sheet, swatch_sheet.bmp, its swatches outlined");
    }
    // The same file picked again after it was changed on disk is read again.
    const place = join(folder, "again");
    mkdirSync(place);
    const [sheetPath, prototypePath] = [join(place, "sheet.bmp"), join(place, "prototype.bmp")];
    writeFileSync(sheetPath, sample.sheet.bytes);
    writeFileSync(prototypePath, sample.prototype.bytes);
    await give(page, [sheetPath, prototypePath]);
    const repainted = withBytes(sample.sheet.bytes, 54 + 12 * 192 + 5 * 3, [0x12, 0x34, 0x56]);
    writeFileSync(sheetPath, repainted);
    await give(page, [sheetPath, prototypePath]);
    assertSameBytes((await linkBytes(page, "#download-counter")).bytes,
      native([{ name: "sheet.bmp", bytes: repainted }, sample.prototype]).output,
      "the same files picked again, the sheet repainted");

    await pick(page, folder, [sample.prototype]);
    const sheet = await linkBytes(page, "#download-sheet");
    assert.equal(sheet.name, "swatch_NEW.bmp");
    assertSameBytes(sheet.bytes, native([sample.prototype]).output, "a prototype alone");
    await assertDrawn(page, { before: sample.prototype.bytes, after: sample.prototype.bytes,
      sheet: sheet.bytes }, "a prototype alone");
    assert.match(await text(page, "#notes"), /^Next: download swatch_NEW\.bmp/);
    await page.screenshot({ path: join(env.screenshots, "firefox-prototype-alone.png") });
    assert.deepEqual(messages, [], "no error or warning");
  });
});

test("a refusal gives the plain sentence and the console's line", async (t) => {
  if (!ready(t)) return;
  // Two 32-bit sheets as ImageMagick and Pillow save them, and no prototype.
  const sheets = sheetFiles();
  if (!need(t, sheets, "ImageMagick and Pillow (Debian: imagemagick python3-pil)")) return;
  const files = [sheets["im_sheet32.bmp"], sheets["pil_sheet32.bmp"]];
  await withFirefox(t, async (browser, folder) => {
    const { page, messages } = await open(browser);
    await pick(page, folder, files);
    assert.equal(await text(page, "#finding"), "im_sheet32.bmp has 32 bits per pixel (an alpha " +
      "channel); the swatch sheet needs 24. pil_sheet32.bmp has 32 bits per pixel (an alpha " +
      "channel); the swatch sheet needs 24. Save the swatch sheet as a 24-bit BMP without alpha " +
      "(see Saving from your paint program).");
    assert.equal(await text(page, "#failure-line"), native(files).lines[0]);
    await page.click('#finding a[href="#saving"]');
    assert.equal(await page.$eval("#saving", (details) => details.open), true);
    await page.screenshot({ path: join(env.screenshots, "firefox-refusal.png") });

    // The next files work, and nothing of the refusal stays.
    await pick(page, folder, [sample.sheet, sample.prototype]);
    assertSameBytes((await linkBytes(page, "#download-counter")).bytes,
      native([sample.sheet, sample.prototype]).output, "after a refusal");
    assert.equal(await page.$eval("#refusal", (refusal) => refusal.hidden), true);
    assert.equal(await text(page, "#finding"), "");
    assert.deepEqual(messages, [], "no error or warning");
  });
});

test("a colour changed in the page gives downloads that agree with counterpal", async (t) => {
  if (!ready(t)) return;
  await withFirefox(t, async (browser, folder) => {
    const { page, messages } = await open(browser);
    await pick(page, folder, [sample.sheet, sample.prototype]);
    await typeColour(page, 40, "#123456");
    await page.waitForFunction(() => !document.getElementById("undo").disabled);
    const counter = (await linkBytes(page, "#download-counter")).bytes;
    const sheet = (await linkBytes(page, "#download-sheet")).bytes;
    assert.deepEqual(colourTable(counter)[40], [0x12, 0x34, 0x56], "the entry changed");
    assertSameBytes(native([{ name: "swatch_NEW.bmp", bytes: sheet }, sample.prototype]).output,
      counter, "counterpal gives the counter offered from the sheet offered");
    const before = colourTable(native([sample.sheet, sample.prototype]).output);
    const changed = colourTable(counter).flatMap((colour, entry) =>
      colour.every((value, i) => value === before[entry][i]) ? [] : [entry]);
    assert.deepEqual(changed, [40], "no other entry changed");
    await assertDrawn(page, { after: counter, sheet }, "recoloured");
    assert.deepEqual((await cellColours(page, "palette-after"))[40], [0x12, 0x34, 0x56]);
    await page.screenshot({ path: join(env.screenshots, "firefox-recolour.png") });
    assert.deepEqual(messages, [], "no error or warning");
  });
});

test("a sheet saved as PNG gives counterpal's counter for the same pixels", async (t) => {
  if (!ready(t)) return;
  const sheets = sheetFiles();
  if (!need(t, sheets, "ImageMagick and Pillow (Debian: imagemagick python3-pil)")) return;
  await withFirefox(t, async (browser, folder) => {
    const { page, messages } = await open(browser);
    const expected = native([sheets["sheet24.bmp"], sample.prototype]).output;
    for (const name of ["pil_sheet.png", "im_sheet.png"]) {
      await pick(page, folder, [sheets[name], sample.prototype]);
      assert.equal(await page.$eval("#result", (result) => result.hidden), false,
        `${name}: ${await text(page, "#finding")}`);
      assertSameBytes((await linkBytes(page, "#download-counter")).bytes, expected, name);
      const sheet = (await linkBytes(page, "#download-sheet")).bytes;
      assertSameBytes(native([{ name: "s.bmp", bytes: sheet }, sample.prototype]).output, expected,
        `${name}: counterpal gives the same counter from the sheet offered`);
      await assertDrawn(page, { after: expected, sheet: sheets["sheet24.bmp"].bytes }, name);
      assert.equal(await text(page, "#sheet-caption"),
        `The swatch sheet, ${name}, its swatches outlined`);
    }
    assert.deepEqual(messages, [], "no error or warning");
  });
});

test("a ramp, a fit to the artist's choices and a view of colour vision", async (t) => {
  if (!ready(t)) return;
  await withFirefox(t, async (browser, folder) => {
    const { page, messages } = await open(browser);
    await pick(page, folder, [sample.sheet, sample.prototype]);
    const before = await cellColours(page, "palette-after");
    const row = Array.from({ length: 14 }, (_, i) => 30 + i);
    const ranked = [...row].sort((a, b) => lightness(before[a]) - lightness(before[b]) || a - b);

    await page.click('#palette-after [data-entry="33"]', { count: 2 });
    await page.waitForFunction(() => document.querySelectorAll("#palette-after .selected")
      .length === 14);
    await page.$eval("#ramp-dark", (input) => { input.value = "#1a2040"; });
    await page.$eval("#ramp-light", (input) => { input.value = "#f0e0a0"; });
    await page.click("#make-ramp");
    const ramped = await cellColours(page, "palette-after");
    assert.deepEqual(ramped[ranked[0]], [0x1a, 0x20, 0x40], "the darkest takes the dark end");
    assert.deepEqual(ramped[ranked[13]], [0xf0, 0xe0, 0xa0], "the lightest the light end");
    for (let i = 1; i < 14; i += 1) {
      assert.ok(lightness(ramped[ranked[i]]) > lightness(ramped[ranked[i - 1]]), `order at ${i}`);
    }

    const choices = [[0, 0, 0], [255, 255, 255], [200, 30, 30], [30, 30, 200], [90, 160, 60]];
    const gpl = Buffer.from("GIMP Palette\nName: five\n" +
      choices.map((c) => c.join(" ")).join("\n") + "\n");
    writeFileSync(join(folder, "five.gpl"), gpl);
    await (await page.$("#files")).uploadFile(join(folder, "five.gpl"));
    await page.waitForFunction(() => document.querySelectorAll("#choices button[data-colour]").length === 5);
    await page.click("#fit-nearest");
    const fitted = await cellColours(page, "palette-after");
    for (const entry of row) {
      const nearest = choices.reduce((best, c) =>
        distance(ramped[entry], c) < distance(ramped[entry], best) ? c : best);
      assert.deepEqual(fitted[entry], nearest, `entry ${entry} fitted`);
    }
    // The fit that keeps the shading: darker stays no lighter, more of the choices serve.
    await page.click("#undo");
    await page.click("#fit-choices");
    const inOrder = await cellColours(page, "palette-after");
    for (let i = 1; i < 14; i += 1) {
      assert.ok(lightness(inOrder[ranked[i]]) >= lightness(inOrder[ranked[i - 1]]), `order at ${i}`);
    }
    const used = (table) => new Set(row.map((entry) => table[entry].join())).size;
    assert.ok(used(inOrder) > used(fitted), `${used(inOrder)} colours, not ${used(fitted)}`);
    assert.match(await text(page, "#adjusted"), /^Fitted: 14 shades \u2192 \d colours of five\.gpl\.$/);
    const counter = (await linkBytes(page, "#download-counter")).bytes;
    const sheet = (await linkBytes(page, "#download-sheet")).bytes;
    assertSameBytes(native([{ name: "swatch_NEW.bmp", bytes: sheet }, sample.prototype]).output,
      counter, "counterpal gives the counter offered");

    await page.select("#view", "deuteranopia");
    const table = colourTable(counter);
    const shown = await canvasPixels(page, "after");
    const entries = fileEntries(sample.prototype.bytes);
    for (const [x, y] of [[10, 10], [32, 17], [50, 25]]) {
      const expected = deuteranope(table[entries[y][x]]);
      assert.ok(shown[y][x].every((v, i) => Math.abs(v - expected[i]) <= 1),
        `(${x}, ${y}): ${shown[y][x]} not ${expected}`);
    }
    assertSameBytes((await linkBytes(page, "#download-counter")).bytes, counter,
      "a view changes no download");
    await page.screenshot({ path: join(env.screenshots, "firefox-make.png") });
    assert.deepEqual(messages, [], "no error or warning");
  });
});

test("a part selected by a double-click takes a colour, and counterpal agrees", async (t) => {
  if (!ready(t)) return;
  await withFirefox(t, async (browser, folder) => {
    const { page, messages } = await open(browser);
    await pick(page, folder, [sample.prototype]);
    const entries = fileEntries(sample.prototype.bytes);
    const uniform = [...new Set(entries.flat())].filter((e) => e >= 10 && e <= 73)
      .sort((a, b) => a - b);
    const box = await (await page.$("#after")).boundingBox();
    await page.mouse.click(box.x + 2.5 * (box.width / 64), box.y + 2.5 * (box.height / 34),
      { count: 2 });
    await page.waitForFunction((count) => document.querySelectorAll("#palette-after .selected")
      .length === count, {}, uniform.length);
    assert.deepEqual(await page.$$eval("#palette-after .selected",
      (cells) => cells.map((c) => Number(c.dataset.entry))), uniform, "the whole uniform");
    await page.$eval("#colour-text", (field) => { field.value = ""; });
    await page.type("#colour-text", "#1f3a70");
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => !document.getElementById("undo").disabled);
    const counter = (await linkBytes(page, "#download-counter")).bytes;
    const sheet = (await linkBytes(page, "#download-sheet")).bytes;
    assertSameBytes(native([{ name: "swatch_NEW.bmp", bytes: sheet }, sample.prototype]).output,
      counter, "counterpal gives the counter offered");
    const table = colourTable(counter);
    const before = colourTable(sample.prototype.bytes);
    for (let entry = 0; entry < 256; entry += 1) {
      const changed = String(table[entry]) !== String(before[entry]);
      assert.equal(changed, uniform.includes(entry), `entry ${entry}`);
    }
    assert.deepEqual(messages, [], "no error or warning");
  });
});

// The workbench's task as a person does it in Firefox: a double-click on the uniform, a click in
// the colour field, a double-click on the trim, a click in the field, the colours typed; the page
// never scrolls and the counter never moves.
test("Alt+click picks a colour, and colours copied from one row paste onto another", async (t) => {
  if (!ready(t)) return;
  await withFirefox(t, async (browser, folder) => {
    const { page, messages } = await open(browser);
    await pick(page, folder, [sample.sheet, sample.prototype]);
    const given = await cellColours(page, "palette-after");
    const place = await page.$eval("#before", (element) => {
      const box = element.getBoundingClientRect();
      return { left: box.left + element.clientLeft, top: box.top + element.clientTop,
        width: element.clientWidth, height: element.clientHeight };
    });
    await page.click('#palette-after [data-entry="150"]');
    await page.keyboard.down("Alt");
    await page.mouse.click(place.left + 2.5 * (place.width / 64), place.top + 2.5 * (place.height / 34));
    await page.keyboard.up("Alt");
    const prototype = colourTable(sample.prototype.bytes);
    const entries = fileEntries(sample.prototype.bytes);
    assert.deepEqual((await cellColours(page, "palette-after"))[150], prototype[entries[2][2]],
      "the trim takes the colour of the prototype's pixel");

    const row = (first) => Array.from({ length: 14 }, (_, i) => first + i);
    await page.click('#palette-after [data-entry="16"]', { count: 2 });
    await page.keyboard.down("Control");
    await page.keyboard.press("c");
    await page.keyboard.up("Control");
    await page.click('#palette-after [data-entry="30"]', { count: 2 });
    await page.keyboard.down("Control");
    await page.keyboard.press("v");
    await page.keyboard.up("Control");
    await page.waitForFunction(() => document.querySelectorAll("#history li").length === 3);
    const pasted = await cellColours(page, "palette-after");
    assert.deepEqual(row(30).map((e) => pasted[e]), row(16).map((e) => given[e]));
    const counter = (await linkBytes(page, "#download-counter")).bytes;
    const sheet = (await linkBytes(page, "#download-sheet")).bytes;
    assertSameBytes(native([{ name: "swatch_NEW.bmp", bytes: sheet }, sample.prototype]).output,
      counter, "counterpal gives the counter offered");
    assert.deepEqual(messages, [], "no error or warning");
  });
});

test("the uniform dark blue and the trim gold with four pointer actions and no scroll", async (t) => {
  if (!ready(t)) return;
  await withFirefox(t, async (browser, folder) => {
    const { page, messages } = await open(browser);
    await pick(page, folder, [sample.prototype]);
    const given = await cellColours(page, "palette-after");
    const placeOf = (selector) => page.$eval(selector, (element) => {
      const box = element.getBoundingClientRect();
      return { left: box.left, top: box.top, width: box.width, height: box.height };
    });
    const counter = await placeOf("#after");
    const still = async (what) => {
      assert.deepEqual(await page.evaluate(() => [scrollX, scrollY]), [0, 0], what);
      assert.deepEqual(await placeOf("#after"), counter, what);
    };
    const doubleClick = ({ column, row }) => page.mouse.click(
      counter.left + 1 + (column + 0.5) * ((counter.width - 2) / 64),
      counter.top + 1 + (row + 0.5) * ((counter.height - 2) / 34), { count: 2 });
    const colour = async (hex) => {
      const field = await placeOf("#colour-text");
      await page.mouse.click(field.left + field.width / 2, field.top + field.height / 2);
      await page.keyboard.type(hex);
      await page.keyboard.press("Enter");
      await page.waitForFunction((value) =>
        document.querySelector('#history [aria-current="step"]')?.textContent.includes(value),
      {}, hex);
    };
    await doubleClick({ column: 2, row: 2 });
    await page.waitForFunction(() => document.querySelectorAll("#palette-after .selected")
      .length > 1);
    await colour("#1f3a70");
    await still("the uniform");
    await doubleClick({ column: 0, row: 0 });
    await page.waitForFunction(() => document.querySelectorAll("#palette-after .selected")
      .length === 1);
    await colour("#d4af37");
    await still("the trim");
    const now = await cellColours(page, "palette-after");
    assert.deepEqual(now[150], [0xd4, 0xaf, 0x37], "the trim is gold");
    assert.ok(lightness(now[40]) < lightness(given[40]), "the uniform is darker");
    assert.deepEqual((await canvasPixels(page, "after"))[0][30], [0xd4, 0xaf, 0x37],
      "the trim's pixels show it");
    const counterFile = (await linkBytes(page, "#download-counter")).bytes;
    const sheet = (await linkBytes(page, "#download-sheet")).bytes;
    assertSameBytes(native([{ name: "swatch_NEW.bmp", bytes: sheet }, sample.prototype]).output,
      counterFile, "counterpal gives the counter offered");
    await page.screenshot({ path: join(env.screenshots, "firefox-workbench.png") });
    assert.deepEqual(messages, [], "no error or warning");
  });
});

test("the work comes back after a reload, and its .zip holds every download", async (t) => {
  if (!ready(t)) return;
  await withFirefox(t, async (browser, folder) => {
    const { page, messages } = await open(browser);
    await pick(page, folder, [sample.sheet, sample.prototype]);
    await typeColour(page, 40, "#123456");
    await page.click("#tab-versions");
    await page.click("#keep-version");
    await page.waitForFunction(() => document.body.dataset.savedSteps === "2");
    const table = await cellColours(page, "palette-after");
    const labels = await page.$$eval("#history button", (b) => b.map((x) => x.textContent));

    // Kept in storage, the work needs no question before the page goes.
    await page.reload();
    await page.waitForSelector("#restore:not([hidden])");
    const [restore] = await page.$$("xpath/.//button[text()='Restore']");
    await restore.click();
    await page.waitForFunction(() => !document.getElementById("result").hidden &&
      document.querySelectorAll("#history button").length === 2);
    assert.deepEqual(await cellColours(page, "palette-after"), table, "the colours");
    assert.deepEqual(await page.$$eval("#history button", (b) => b.map((x) => x.textContent)),
      labels, "every step");
    assert.equal(await page.$$eval(".version", (v) => v.length), 1, "the version");

    // The .zip's files are the single downloads, as an unzip tool reads them.
    const all = (await linkBytes(page, "#download-all")).bytes;
    const counter = (await linkBytes(page, "#download-counter")).bytes;
    const start = all.indexOf(Buffer.from("counter_NEW.bmp")) + "counter_NEW.bmp".length;
    assertSameBytes(all.subarray(start, start + counter.length), counter, "stored whole");
    assert.deepEqual(messages, [], "no error or warning");

    // Closed and opened again: the same.
    await page.close();
    const again = (await open(browser)).page;
    await again.waitForSelector("#restore:not([hidden])");
    const [restoreAgain] = await again.$$("xpath/.//button[text()='Restore']");
    await restoreAgain.click();
    await again.waitForFunction(() => !document.getElementById("result").hidden &&
      document.querySelectorAll("#history button").length === 2);
    assert.deepEqual(await cellColours(again, "palette-after"), table, "after closing");
    await again.close();

  });
});

test("seven works, each with a change, are all offered after a reload", async (t) => {
  if (!ready(t)) return;
  await withFirefox(t, async (browser, folder) => {
    const { page, messages } = await open(browser);
    for (let n = 1; n <= 7; n += 1) {
      const counter = { name: `counter ${n}.bmp`,
        bytes: withBytes(sample.prototype.bytes, 54 + 4 * 200, [n * 9, 0, 0]) };
      await pick(page, folder, [counter]);
      await page.evaluate(() => delete document.body.dataset.savedSteps);
      await typeColour(page, 40, `#${(0x102030 + n).toString(16)}`);
      await page.waitForFunction(() => document.body.dataset.savedSteps === "2");
    }
    await page.reload();
    await page.waitForSelector("#restore:not([hidden])");
    const offered = await page.$$eval("#kept-works li", (items) => items.map((i) => i.textContent));
    assert.equal(offered.length, 7, offered.join("\n"));
    for (let n = 1; n <= 7; n += 1) {
      assert.ok(offered.some((text) => text.startsWith(`counter ${n}.bmp: 1 change`)), `work ${n}`);
    }
    assert.deepEqual(messages, [], "no error or warning");
  });
});
