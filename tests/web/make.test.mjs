// Making colours as painters do, in Debian's Chromium driven by Playwright: a ramp over a row of
// shades, the shades of another part, the artist's own palettes (written by GIMP and by hand, of
// 8, 32 and 1024 colours) as choices and a fit to them, and the views that show the counter as
// players will see it. Every colour is checked against arithmetic written here from the published
// formulas, and every download against counterpal.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import test from "node:test";

import {
  assertDownloadsAgree, assertNothingLeft, assertSameBytes, canvasPixels, cellColours,
  COUNTER_LINK, fileEntries, givePair, givePrototype, linkBytes, open, pick, pixelAt, ready,
  selectedEntries, SHEET_LINK, withBrowser,
} from "./browser.mjs";
import { deuteranope, distance, hex, lightness } from "./colour_oracle.mjs";
import { env, native, need, paletteFiles, sample } from "./shared.mjs";
import { UNIFORM, uniformEntries } from "./task.mjs";

const GIMP = "/usr/bin/gimp-console-2.10";
const cell = (entry) => `#palette-after [data-entry="${entry}"]`;
const row = (first, count = 14) => Array.from({ length: count }, (_, i) => first + i);

function assertNear(got, expected, tolerance, message) {
  assert.ok(got.every((v, i) => Math.abs(v - expected[i]) <= tolerance),
    `${message}: ${got} not ${expected}`);
}

// --- The page ------------------------------------------------------------------------------

async function tableAfter(page) {
  return cellColours(page, "palette-after");
}


// Entries in order of their lightness, darkest first; equals keep their order.
function byLightness(table, entries) {
  return [...entries].sort((a, b) => lightness(table[a]) - lightness(table[b]) || a - b);
}

test("a ramp sets a row from its dark colour to its light one, evenly, in one step", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    const { page, seen, context } = await open(browser, origins["from disk"],
      { width: 1280, height: 800 });
    await givePair(page);
    const before = await tableAfter(page);
    const entries = row(30);
    await page.dblclick(cell(33));
    assert.deepEqual(await selectedEntries(page), entries);
    const ranked = byLightness(before, entries);
    assert.equal(await page.inputValue("#ramp-dark"), hex(before[ranked[0]]),
      "the ends start as the row's darkest");
    assert.equal(await page.inputValue("#ramp-light"), hex(before[ranked[13]]), "and lightest");

    await page.fill("#ramp-dark", "#1a2040");
    await page.fill("#ramp-light", "#f0e0a0");
    await page.getByRole("button", { name: "Make a ramp" }).click();
    const after = await tableAfter(page);
    assert.deepEqual(after[ranked[0]], [0x1a, 0x20, 0x40], "the darkest takes the dark colour");
    assert.deepEqual(after[ranked[13]], [0xf0, 0xe0, 0xa0], "the lightest the light one");
    const step = distance([0x1a, 0x20, 0x40], [0xf0, 0xe0, 0xa0]) / 13;
    for (let i = 1; i < 14; i += 1) {
      assert.ok(lightness(after[ranked[i]]) > lightness(after[ranked[i - 1]]), `order at ${i}`);
      const apart = distance(after[ranked[i - 1]], after[ranked[i]]);
      assert.ok(Math.abs(apart - step) < 0.35 * step, `even at ${i}: ${apart} for ${step}`);
    }
    for (let entry = 0; entry < 256; entry += 1) {
      if (!entries.includes(entry)) assert.deepEqual(after[entry], before[entry], `entry ${entry}`);
    }
    await assertDownloadsAgree(page);

    // Bent: the ends stay, the shades between turn.
    await page.fill("#ramp-hue-shift", "40");
    await page.getByRole("button", { name: "Make a ramp" }).click();
    const bent = await tableAfter(page);
    assert.deepEqual(bent[ranked[0]], after[ranked[0]]);
    assert.deepEqual(bent[ranked[13]], after[ranked[13]]);
    assert.notDeepEqual(bent[ranked[3]], after[ranked[3]], "a shadow turned");

    await page.click("#undo");
    assert.deepEqual(await tableAfter(page), after, "one Undo takes the bent ramp back");
    await page.click("#undo");
    assert.deepEqual(await tableAfter(page), before, "and one more the ramp");

    assertNothingLeft(seen, origins["from disk"]);
    await context.close();
  });
});

test("a ramp over the uniform gives entries of one colour one colour", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    const { page, seen, context } = await open(browser, origins["from disk"],
      { width: 1280, height: 800 });
    // The prototype's own colours, where entries of the uniform share colours (32 and 64).
    await givePrototype(page);
    const before = await tableAfter(page);
    assert.equal(hex(before[32]), hex(before[64]));
    await page.mouse.dblclick(...await pixelAt(page, "#after", UNIFORM));
    assert.deepEqual(await selectedEntries(page), uniformEntries);
    const sameAs = (table) => uniformEntries.map((entry) =>
      uniformEntries.find((other) => hex(table[other]) === hex(table[entry])));
    await page.fill("#ramp-dark-text", "#1a1038");
    await page.press("#ramp-dark-text", "Enter");
    await page.getByRole("button", { name: "Make a ramp" }).click();
    const after = await tableAfter(page);
    assert.equal(hex(after[32]), hex(after[64]));
    assert.deepEqual(sameAs(after), sameAs(before), "the same entries share a colour");
    await assertDownloadsAgree(page);
    assertNothingLeft(seen, origins["from disk"]);
    await context.close();
  });
});

test("a part takes the shades of another, in lightness order", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    const { page, seen, context } = await open(browser, origins["from disk"]);
    // The prototype's own colours, whose row 58–71 is not in lightness order.
    await pick(page, [sample.prototype]);
    await page.waitForSelector("#result:not([hidden])");
    const before = await tableAfter(page);
    assert.notDeepEqual(byLightness(before, row(58)), row(58));
    await page.dblclick(cell(2));
    await page.getByRole("button", { name: "Take the shades of…" }).click();
    assert.equal(await page.getAttribute("#take-shades", "aria-pressed"), "true");
    assert.match(await page.textContent("#selection"), /^Now click the part whose shades/);
    await page.click(cell(60)); // the row 58–71
    assert.equal(await page.getAttribute("#take-shades", "aria-pressed"), "false");
    assert.deepEqual(await selectedEntries(page), row(2), "the selection stays");
    const after = await tableAfter(page);
    const mine = byLightness(before, row(2));
    const theirs = byLightness(before, row(58));
    mine.forEach((entry, i) => assert.deepEqual(after[entry], before[theirs[i]], `entry ${entry}`));
    assert.match(await page.textContent("#selection"),
      /^The 14 selected entries took the shades of entries 58–71, in order of lightness\.$/);
    await assertDownloadsAgree(page);

    // On the counter, a click takes the whole part under the pointer: the trim's one shade.
    await page.dblclick(cell(16));
    await page.getByRole("button", { name: "Take the shades of…" }).click();
    await page.locator("#after").scrollIntoViewIfNeeded();
    const box = await page.locator("#after").boundingBox();
    await page.mouse.click(box.x + 0.5 * (box.width / 64), box.y + 0.5 * (box.height / 34));
    const trim = (await tableAfter(page))[150];
    for (const entry of row(16)) {
      assert.deepEqual((await tableAfter(page))[entry], trim, `entry ${entry} took the trim's shade`);
    }
    await page.click("#undo");

    // Esc gives up waiting; the next click selects again.
    await page.getByRole("button", { name: "Take the shades of…" }).click();
    await page.keyboard.press("Escape");
    await page.click(cell(150));
    assert.deepEqual(await selectedEntries(page), [150]);
    assert.deepEqual(await tableAfter(page), after, "nothing taken, the trim's undone");
    assertNothingLeft(seen, origins["from disk"]);
    await context.close();
  });
});

// A GIMP palette that GIMP itself wrote, from script-fu, in a configuration folder of its own;
// null when GIMP is missing.
function paletteGimpWrites(name, colours, names) {
  if (!existsSync(GIMP)) return null;
  const home = mkdtempSync(join(tmpdir(), "counterpal-gimp-"));
  try {
    for (const folder of ["palettes", "gradients", "brushes", "patterns"]) {
      mkdirSync(join(home, folder));
    }
    const adds = colours.map((c, i) =>
      `(gimp-palette-add-entry name "${names[i]}" '(${c.join(" ")}))`).join(" ");
    const script = `(let ((name (car (gimp-palette-new "${name}")))) ${adds})`;
    const run = spawnSync(GIMP, ["-i", "-f", "--batch-interpreter=plug-in-script-fu-eval",
      "-b", script, "-b", "(gimp-quit 0)"],
    { env: { ...process.env, GIMP2_DIRECTORY: home, HOME: home }, encoding: "utf8",
      timeout: 60000 });
    const written = readdirSync(join(home, "palettes"));
    assert.equal(written.length, 1, `GIMP wrote no palette:\n${run.stdout}${run.stderr}`);
    return { name: `${name}.gpl`, bytes: readFileSync(join(home, "palettes", written[0])) };
  } finally {
    rmSync(home, { recursive: true, force: true });
  }
}

// Colours a palette might hold, each unlike the sample's.
const someColours = (count) => Array.from({ length: count },
  (_, i) => [(i * 67 + 20) % 256, (i * 151 + 90) % 256, (i * 29 + 200) % 256]);

function nearest(colour, choices) {
  return choices.reduce((best, choice) =>
    distance(colour, choice) < distance(colour, best) ? choice : best, choices[0]);
}

const choiceHeadings = (page) => page.$$eval("#choices h3",
  (headings) => headings.map((h) => h.firstChild.textContent));

async function choiceColours(page) {
  return page.$$eval("#choices button[data-colour]", (buttons) =>
    buttons.map((b) => ({ colour: b.dataset.colour, label: b.getAttribute("aria-label"),
      name: b.textContent, title: b.title })));
}

test("the artist's own palettes of any size are choices, and a selection fits them", async (t) => {
  if (!ready(t)) return;
  const eight = someColours(8);
  const eightNames = ["Ink", "Paper", "<b>Red</b>", "Sky & sea", "Moss", "Sand", "Rust", "Dusk"];
  const fromGimp = paletteGimpWrites("Team eight", eight, eightNames);
  if (!need(t, fromGimp, "GIMP (Debian: gimp)")) return;
  const thirtyTwo = someColours(32).map(([r, g, b]) => [g, b, r]);
  const gimp32 = paletteGimpWrites("Thirty-two", thirtyTwo, thirtyTwo.map((c, i) => `c${i}`));
  const many = someColours(1024).map(([r, g, b], i) => [r, (g + i) % 256, b]);
  const byHand = paletteFiles(many, "many").hex;

  await withBrowser(t, async (browser, origins) => {
    const { page, seen, context } = await open(browser, origins["from disk"],
      { width: 1280, height: 800 });
    // Alone: kept for the counter to come.
    await pick(page, [byHand]);
    await page.waitForSelector("#progress:not([hidden])");
    assert.match(await page.textContent("#progress"),
      /^The 1024 colours of many\.hex are your choices\. Now give the prototype/);
    await givePair(page);
    assert.equal((await choiceColours(page)).length, 1024, "they stay when files are given");

    // Dropped on the counter: GIMP's own palette of 8 beside them, names as text. The 1024
    // removed.
    await pick(page, [fromGimp]);
    await page.waitForFunction(() =>
      document.querySelectorAll("#choices button[data-colour]").length === 1032);
    assert.deepEqual(await choiceHeadings(page), ["many.hex", "Team eight.gpl"]);
    await page.getByRole("button", { name: "Remove many.hex" }).click();
    const buttons = await choiceColours(page);
    assert.deepEqual(buttons.map((b) => b.colour), eight.map(hex));
    assert.equal(buttons[2].title, `<b>Red</b> (${hex(eight[2])})`);
    assert.equal(buttons[2].label, `<b>Red</b> (${hex(eight[2])})`, "a name is text");
    assert.equal(buttons[2].name, "<b>Red</b>", "and shown, not only on hover");
    for (const box of await page.$$eval("#choices button[data-colour]", (all) =>
      all.map((b) => [b.offsetWidth, b.offsetHeight]))) {
      assert.ok(box[0] >= 40 && box[1] >= 40, `a target for a finger: ${box}`);
    }
    assert.equal(await page.$$eval("#choices b", (found) => found.length), 0, "never markup");
    assert.match(await page.textContent("#notes"), /^The 8 colours of Team eight\.gpl are your choices/);

    const before = await tableAfter(page);
    await page.click(cell(40));
    await page.click(`#choices button[data-colour="${hex(eight[5])}"]`);
    assert.deepEqual((await tableAfter(page))[40], eight[5], "one entry takes the choice");
    // And its name, in the GIMP palette offered.
    const gpl = (await linkBytes(page, "#download-palette-0")).bytes.toString("latin1").split("\n");
    assert.equal(gpl[4 + 40], `${eight[5].map((v) => String(v).padStart(3)).join(" ")}\tSand`);
    assert.equal(gpl[4 + 41].split("\t")[1], "41", "an entry of no choice's colour: its number");

    // Each to its nearest, the plain fit, as a second choice.
    await page.dblclick(cell(2));
    await page.getByRole("button", { name: "Each to its nearest" }).click();
    const fitted = await tableAfter(page);
    for (const entry of row(2)) {
      assert.deepEqual(fitted[entry], nearest(before[entry], eight), `entry ${entry}`);
    }
    await assertDownloadsAgree(page);
    await page.click("#undo");
    assert.deepEqual((await tableAfter(page)).slice(2, 16), before.slice(2, 16), "one Undo");

    // Beside the prototype: a palette of 32 that GIMP wrote and a palette site's 5, beside the 8.
    // The Undo left a change unsaved.
    page.once("dialog", (dialog) => dialog.accept());
    const five = paletteFiles(someColours(5), "site").hex;
    await pick(page, [gimp32, sample.prototype, five]);
    await page.waitForFunction(() =>
      document.querySelectorAll("#choices button[data-colour]").length === 45);
    assert.deepEqual(await choiceHeadings(page), ["Team eight.gpl", "Thirty-two.gpl", "site.hex"]);
    assert.deepEqual((await choiceColours(page)).slice(8, 40).map((b) => b.colour),
      thirtyTwo.map(hex));
    assert.match(await page.textContent("#notes"),
      /^The 32 colours of Thirty-two\.gpl and the 5 colours of site\.hex are your choices/);
    for (const name of ["Team eight.gpl", "site.hex"]) {
      await page.getByRole("button", { name: `Remove ${name}` }).click();
    }
    assert.deepEqual(await choiceHeadings(page), ["Thirty-two.gpl"]);

    // The uniform fitted to them keeps its shading: darker stays no lighter, and more than two
    // of the 32 serve; the page says how many.
    const given = await tableAfter(page);
    await page.mouse.dblclick(...await pixelAt(page, "#after", UNIFORM));
    assert.deepEqual(await selectedEntries(page), uniformEntries);
    await page.getByRole("button", { name: "Fit to the choices" }).click();
    const uniform = await tableAfter(page);
    const order = byLightness(given, uniformEntries);
    for (let i = 1; i < order.length; i += 1) {
      assert.ok(lightness(uniform[order[i - 1]]) <= lightness(uniform[order[i]]) + 1e-9,
        `entry ${order[i - 1]} no lighter than entry ${order[i]}`);
    }
    const used = new Set(uniformEntries.map((entry) => hex(uniform[entry])));
    assert.ok(used.size > 2, `${used.size} colours of the palette`);
    assert.ok([...used].every((colour) => thirtyTwo.map(hex).includes(colour)));
    assert.equal(await page.textContent("#adjusted"), `Fitted: ${new Set(uniformEntries.map((e) =>
      hex(given[e]))).size} shades \u2192 ${used.size} colours of Thirty-two.gpl.`);
    await assertDownloadsAgree(page);
    assertNothingLeft(seen, origins["from disk"]);
    await context.close();
  });
});

test("views show the counter in values and as a deuteranope sees it, never the downloads", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    const { page, seen, context } = await open(browser, origins["from disk"]);
    await givePair(page);
    const counterBefore = (await linkBytes(page, COUNTER_LINK)).bytes;
    const sheetBefore = (await linkBytes(page, SHEET_LINK)).bytes;
    const table = await tableAfter(page);
    const entries = fileEntries(sample.prototype.bytes);

    await page.selectOption("#view", "deuteranopia");
    const shown = await canvasPixels(page, "after");
    for (let y = 0; y < 34; y += 1) {
      for (let x = 0; x < 64; x += 3) {
        assertNear(shown[y][x], deuteranope(table[entries[y][x]]), 1, `pixel (${x}, ${y})`);
      }
    }
    const sheet = await canvasPixels(page, "sheet");
    assertNear(sheet[21][4], deuteranope(table[2]), 1, "the swatch of entry 2 on the sheet");

    await page.selectOption("#view", "values");
    const values = await canvasPixels(page, "before");
    for (let y = 0; y < 34; y += 5) {
      const [r, g, b] = values[y][20];
      assert.ok(r === g && g === b, `a grey at (20, ${y})`);
      const prototypeTable = (await cellColours(page, "palette-before"));
      assert.ok(Math.abs(lightness([r, g, b]) - lightness(prototypeTable[entries[y][20]])) < 0.01);
    }
    assertSameBytes((await linkBytes(page, COUNTER_LINK)).bytes, counterBefore, "the counter offered");
    assertSameBytes((await linkBytes(page, SHEET_LINK)).bytes, sheetBefore, "the sheet offered");

    // A green part beside the red bar, whose entry the sheet does not set: with nothing
    // selected, a deuteranope's view names the pair where it stands, and a click selects it.
    await page.selectOption("#view", "normal");
    await page.dblclick(cell(16));
    await page.fill("#colour-text", "#5f7828");
    await page.press("#colour-text", "Enter");
    await page.click(cell(130));
    assert.deepEqual(await selectedEntries(page), []);
    assert.equal(await page.textContent("#view-note"), "", "nothing to say in the normal view");
    await page.selectOption("#view", "deuteranopia");
    assert.match(await page.textContent("#view-note"), /^Alike in this view: .*\. Touching parts whose colours lie closer than 0\.05 in OKLab as the view shows them, though apart to normal sight/);
    const pairs = page.locator("#view-note button");
    assert.deepEqual(await pairs.allTextContents(), ["the part at column 48, row 2 (#5f7728) " +
      "and the part at column 4, row 3 (#c81e1e)"]);
    await pairs.first().click();
    assert.deepEqual(await selectedEntries(page), Array.from({ length: 13 }, (_, i) => 16 + i),
      "the pair selected: the entries of it the sheet sets");
    await page.selectOption("#view", "tritanopia");
    assert.equal(await page.textContent("#view-note"), "", "apart to a tritanope");
    await page.selectOption("#view", "deuteranopia");
    await page.screenshot({ path: join(env.screenshots, "page-view-deuteranopia.png") });
    assertNothingLeft(seen, origins["from disk"]);
    await context.close();
  });
});
