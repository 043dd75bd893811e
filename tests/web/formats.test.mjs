// The page speaking the paint programs' formats, in Debian's Chromium driven by Playwright: the
// colour table downloaded as palette files (the GIMP palette read back by GIMP itself), palette
// files given in the sheet's place, and swatch sheets saved as PNG or as BMPs of other depths,
// each of which must give counterpal's counter for the 24-bit sheet the artist meant.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import test from "node:test";

import {
  assertNothingLeft, assertSameBytes, canvasPixels, cellColours, colourTable, COUNTER_LINK,
  differences, download, filePixels, linkBytes, open, pick, ready, SHEET_LINK, withBrowser, showPanel,
} from "./browser.mjs";
import { env, isCarried, native, need, paletteFiles, sample, sheetFiles } from "./shared.mjs";

const GIMP = "/usr/bin/gimp-console-2.10";

async function giveAndWait(page, files) {
  await pick(page, files);
  await page.waitForFunction(() => !document.getElementById("result").hidden ||
    !document.getElementById("refusal").hidden || !document.getElementById("which").hidden);
}

// The colours GIMP reads from a GIMP palette, by the palette's name, in a configuration folder
// of its own; null when GIMP is missing.
function coloursGimpReads(gpl, name) {
  if (!existsSync(GIMP)) return null;
  const home = mkdtempSync(join(tmpdir(), "counterpal-gimp-"));
  try {
    mkdirSync(join(home, "palettes"));
    writeFileSync(join(home, "palettes", "counter.gpl"), gpl);
    const script = `(let* ((name "${name}") (n (car (gimp-palette-get-info name))) (i 0) (out ""))
      (gimp-message-set-handler 1)
      (while (< i n)
        (let ((c (car (gimp-palette-entry-get-color name i))))
          (set! out (string-append out (number->string (car c)) " " (number->string (cadr c))
            " " (number->string (caddr c)) "\\n")))
        (set! i (+ i 1)))
      (gimp-message (string-append "colours " (number->string n) "\\n" out)))`;
    const run = spawnSync(GIMP, ["-i", "-f", "--batch-interpreter=plug-in-script-fu-eval",
      "-b", script, "-b", "(gimp-quit 0)"],
    { env: { ...process.env, GIMP2_DIRECTORY: home, HOME: home }, encoding: "utf8",
      timeout: 60000 });
    const lines = (run.stdout + run.stderr).split("\n");
    const start = lines.findIndex((line) => /colours \d+$/.test(line));
    assert.ok(start >= 0, `GIMP read no palette:\n${run.stdout}${run.stderr}`);
    const count = Number(lines[start].match(/(\d+)$/)[1]);
    return lines.slice(start + 1, start + 1 + count).map((line) => line.split(" ").map(Number));
  } finally {
    rmSync(home, { recursive: true, force: true });
  }
}

// Entry n of a colour table no prototype has: every entry differs from the sample's.
const mine = Array.from({ length: 256 }, (_, n) => [(n * 5) % 256, 255 - n, (n * 11 + 3) % 256]);

test("the colour table is offered in each palette format, and GIMP reads its .gpl", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    const { page, seen, context } = await open(browser, origins["from disk"]);
    await giveAndWait(page, [sample.sheet, sample.prototype]);
    await page.click('#palette-after [data-entry="40"]');
    await page.fill("#colour-text", "#0a141e");
    await page.press("#colour-text", "Enter");
    const table = await cellColours(page, "palette-after");
    assert.deepEqual(table[40], [10, 20, 30]);

    const files = {};
    await showPanel(page, "Files");
    for (const [format, extension] of [[0, "gpl"], [1, "pal"], [2, "act"], [3, "hex"]]) {
      const got = await download(page, `#download-palette-${format}`);
      assert.equal(got.name, `counter_NEW.${extension}`);
      files[extension] = got.bytes;
    }
    const pal = files.pal.toString("latin1").split("\r\n");
    assert.deepEqual(pal.slice(0, 3), ["JASC-PAL", "0100", "256"]);
    assert.deepEqual(pal.slice(3, 259).map((l) => l.split(" ").map(Number)), table, ".pal");
    assert.equal(pal[259], "", ".pal ends with its last line's CR LF");
    assert.equal(files.act.length, 768);
    assert.deepEqual(Array.from({ length: 256 }, (_, n) => [...files.act.subarray(n * 3, n * 3 + 3)]),
      table, ".act");
    assert.deepEqual(files.hex.toString("latin1").trimEnd().split("\n")
      .map((l) => [0, 2, 4].map((i) => parseInt(l.slice(i, i + 2), 16))), table, ".hex");
    const gpl = files.gpl.toString("latin1");
    assert.ok(gpl.startsWith("GIMP Palette\nName: counter_NEW\nColumns: 16\n"), gpl.slice(0, 60));

    const gimp = coloursGimpReads(files.gpl, "counter_NEW");
    if (need(t, gimp, "GIMP (Debian: gimp)")) assert.deepEqual(gimp, table, "GIMP reads the .gpl");
    assertNothingLeft(seen, origins["from disk"]);
    await context.close();
  });
});

test("a palette file with the prototype gives the counter a sheet of its colours gives", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    const { page, seen, context } = await open(browser, origins["from disk"]);
    const prototypeTable = colourTable(sample.prototype.bytes);
    for (const palette of Object.values(paletteFiles(mine))) {
      for (const files of [[palette, sample.prototype], [sample.prototype, palette]]) {
        const what = files.map((f) => f.name).join(" and ");
        await giveAndWait(page, files);
        assert.equal(await page.isHidden("#result"), false, what);
        const counter = (await linkBytes(page, COUNTER_LINK)).bytes;
        const sheet = (await linkBytes(page, SHEET_LINK)).bytes;
        assertSameBytes(counter, native([{ name: "s.bmp", bytes: sheet }, sample.prototype]).output,
          `${what}: counterpal's counter from the sheet offered`);
        colourTable(counter).forEach((colour, entry) => assert.deepEqual(colour,
          isCarried(entry) ? mine[entry] : prototypeTable[entry], `${what}: entry ${entry}`));
        assert.deepEqual(await cellColours(page, "palette-after"), colourTable(counter),
          `${what}: the table shown is the counter's`);
        assert.equal(await page.textContent("#after-caption"),
          `After: counter_NEW.bmp, coloured by ${palette.name}`);
        // The sheet drawn carries the palette's colours; the swatch of entry 2 is at column 4,
        // row 21 from the top.
        assert.deepEqual((await canvasPixels(page, "sheet"))[21][4], mine[2], what);
        assert.equal(await page.textContent("#notes"), `In ${palette.name}, entries 0\u20131, ` +
          "128\u2013143 and 244\u2013250 differ from the prototype's and were left as the " +
          "prototype has them: the swatch sheet does not carry them, so counterpal could not " +
          "make such a counter.", what);
      }
    }

    // Dropped on a counter being recoloured: one change, which Undo takes back.
    await giveAndWait(page, [sample.sheet, sample.prototype]);
    const before = await cellColours(page, "palette-after");
    await pick(page, [paletteFiles(mine, "later").hex]);
    await page.waitForFunction(() => document.getElementById("notes").textContent !== "");
    assert.match(await page.textContent("#notes"), /^Applied later\.hex as one change; Undo takes/);
    const applied = await cellColours(page, "palette-after");
    applied.forEach((colour, entry) => assert.deepEqual(colour,
      isCarried(entry) ? mine[entry] : before[entry], `applied: entry ${entry}`));
    await page.click("#undo");
    assert.deepEqual(await cellColours(page, "palette-after"), before);
    assertNothingLeft(seen, origins["from disk"]);
    await context.close();
  });
});

test("a file that is no palette is refused, and the page works on", async (t) => {
  if (!ready(t)) return;
  const gpl = paletteFiles(mine).gpl.bytes.toString("latin1");
  const text = (name, content) => ({ name, bytes: Buffer.from(content, "latin1") });
  const cases = [
    [text("notes.pal", "RIFF\u0010\0\0\0PAL data"), "notes.pal is not a palette file this page " +
      "reads: a GIMP palette (.gpl), a JASC palette (.pal), a Photoshop colour table (.act) or a " +
      "list of rrggbb lines (.hex). Export the palette from your paint program as one of these."],
    [text("too long.hex", "ffffff\n".repeat(1025)), "too long.hex holds 1025 colours; a " +
      "palette to choose from holds at most 1024, and a whole colour table 256. Export a smaller " +
      "palette from your paint program."],
    [text("empty.gpl", "GIMP Palette\nName: empty\n"), "empty.gpl holds no colour. Export the " +
      "palette again from your paint program."],
    [text("bright.gpl", gpl.replace("\n25 250 58\t", "\n25 250 580\t")),
      "bright.gpl has the value 580 on line 10; red, green and blue go from 0 to 255. Mend that " +
      "line, or export the palette again from your paint program."],
    [text("miscounted.pal", paletteFiles(mine).pal.bytes.toString("latin1")
      .replace("\r\n256\r\n", "\r\n250\r\n")), "miscounted.pal says it holds 250 colours but has 256. Export the palette again from your " +
      "paint program."],
    [{ name: "cut.act", bytes: paletteFiles(mine).act.bytes.subarray(0, 700) },
      "cut.act is 700 bytes long; a Photoshop colour table is 768 bytes, or 772 with its count. " +
      "Export the palette again from your paint program."],
  ];
  await withBrowser(t, async (browser, origins) => {
    const { page, seen, context } = await open(browser, origins["from disk"]);
    for (const [palette, finding] of cases) {
      await giveAndWait(page, [sample.prototype, palette]);
      assert.equal(await page.getByRole("alert").locator("#finding").textContent(), finding);
      assert.equal(await page.isHidden("#result"), true, palette.name);
    }
    await giveAndWait(page, [paletteFiles(mine).gpl]);
    assert.match(await page.textContent("#finding"),
      /^mine\.gpl is a palette file of a whole colour table: give it together/);
    await giveAndWait(page, [sample.sheet, sample.prototype]);
    assert.equal(await page.isHidden("#refusal"), true, "the page works on");

    // A bad palette dropped on a counter being recoloured changes nothing.
    const before = await cellColours(page, "palette-after");
    await pick(page, [cases[1][0]]);
    await page.waitForSelector("#refusal:not([hidden])");
    assert.equal(await page.textContent("#finding"), cases[1][1]);
    assert.deepEqual(await cellColours(page, "palette-after"), before);
    assertNothingLeft(seen, origins["from disk"]);
    await context.close();
  });
});

test("a sheet saved as PNG, or as a BMP of 32 or 8 bits, gives counterpal's counter", async (t) => {
  if (!ready(t)) return;
  const sheets = sheetFiles();
  if (!need(t, sheets, "ImageMagick and Pillow (Debian: imagemagick python3-pil)")) return;
  const cases = [
    ["pil_sheet.png", "a PNG", sheets["sheet24.bmp"]],
    ["pil_sheet_rgba.png", "a PNG", sheets["sheet24.bmp"]],
    ["pil_gamma_one.png", "a PNG", sheets["sheet24.bmp"]],
    ["im_sheet.png", "a PNG", sheets["sheet24.bmp"]],
    ["im_sheet32.bmp", "a 32-bit BMP", sheets["sheet24.bmp"]],
    ["pil_sheet32.bmp", "a 32-bit BMP", sheets["sheet24.bmp"]],
    ["im_sixteen4.bmp", "a 4-bit BMP", sheets["sixteen24.bmp"]],
  ];
  await withBrowser(t, async (browser, origins) => {
    const { page, seen, context } = await open(browser, origins["from disk"]);
    for (const [name, kind, meant] of cases) {
      const expected = native([meant, sample.prototype]).output;
      for (const files of [[sheets[name], sample.prototype], [sample.prototype, sheets[name]]]) {
        await giveAndWait(page, files);
        assert.equal(await page.isHidden("#result"), false, `${name}: ${await page.textContent("#finding")}`);
        assertSameBytes((await linkBytes(page, COUNTER_LINK)).bytes, expected, name);
        const sheet = (await linkBytes(page, SHEET_LINK)).bytes;
        assertSameBytes(native([{ name: "s.bmp", bytes: sheet }, sample.prototype]).output, expected,
          `${name}: counterpal gives the same counter from the sheet offered`);
        assert.equal(await page.textContent("#notes"), `Read ${name}, ${kind}, as a 24-bit ` +
          "swatch sheet: swatch_NEW.bmp is that sheet, and counterpal gives this counter from it.");
        // What the page draws is the sheet meant, under the artist's own file name.
        assert.deepEqual(differences(await canvasPixels(page, "sheet"), filePixels(meant.bytes)),
          [], `${name}: the sheet drawn`);
        assert.equal(await page.textContent("#sheet-caption"),
          `The swatch sheet, ${name}, its swatches outlined`);
      }
    }
    // Starting over with a plain pair leaves no word of the sheet read before.
    await giveAndWait(page, [sample.sheet, sample.prototype]);
    assert.equal(await page.textContent("#notes"), "");

    // An 8-bit sheet beside the 8-bit prototype: the page asks which is the sheet, by name, and
    // goes on with the answer.
    for (const name of ["pil_few8.bmp", "im_few8.bmp"]) {
      await giveAndWait(page, [sample.prototype, sheets[name]]);
      assert.equal(await page.isHidden("#which"), false);
      assert.equal(await page.isHidden("#result"), true);
      assert.deepEqual(await page.$$eval("#which-answers button", (b) => b.map((x) => x.textContent)),
        ["prototype.bmp is the swatch sheet", `${name} is the swatch sheet`,
          "Neither: both are prototypes"]);
      await page.screenshot({ path: join(env.screenshots, "page-which.png"), fullPage: true });
      await page.getByRole("button", { name: `${name} is the swatch sheet` }).click();
      await page.waitForSelector("#result:not([hidden])");
      assertSameBytes((await linkBytes(page, COUNTER_LINK)).bytes,
        native([sheets["few24.bmp"], sample.prototype]).output, `${name}, named the sheet`);
      assert.equal(await page.textContent("#notes"), `Read ${name}, an 8-bit BMP, as a 24-bit ` +
        "swatch sheet: swatch_NEW.bmp is that sheet, and counterpal gives this counter from it.");
    }
    assertNothingLeft(seen, origins["from disk"]);
    await context.close();
  });
});

test("a sheet that cannot be exact is refused, naming the file and why", async (t) => {
  if (!ready(t)) return;
  const sheets = sheetFiles();
  if (!need(t, sheets, "ImageMagick and Pillow (Debian: imagemagick python3-pil)")) return;
  const instead = "save the sheet as PNG or as a 24-bit BMP.";
  const cases = [
    ["pil_sheet.jpg", `pil_sheet.jpg is a JPEG picture, whose colours are never exact; ${instead}`],
    ["pil_clear_swatch.png", "pil_clear_swatch.png has a swatch pixel that is not fully opaque " +
      "(column 1, row 31 from the top, alpha 128 of 255), so its colour is not exact; paint the " +
      "swatches fully opaque."],
    ["pil_wide.png", "pil_wide.png is 65\u00d734 pixels; a swatch sheet is 64\u00d734. Paint on a sheet " +
      "that counterpal-extract made from the prototype, and keep its size."],
    ["im_sheet16.png", "im_sheet16.png has 16 bits per channel; save it with 8 bits per channel, " +
      "as PNG or as a 24-bit BMP."],
  ];
  await withBrowser(t, async (browser, origins) => {
    const { page, seen, context } = await open(browser, origins["from disk"]);
    for (const [name, finding] of cases) {
      const files = [sheets[name], sample.prototype];
      await giveAndWait(page, files);
      const alert = page.getByRole("alert");
      assert.equal(await alert.locator("#finding").textContent(), finding);
      assert.equal(await alert.locator("#failure-line").textContent(), native(files).lines[0], name);
    }
    // A PNG is a sheet here: what it lacks without an 8-bit BMP beside it is the prototype,
    // whatever the console's line says of the PNG.
    const png = sheets["pil_sheet.png"];
    for (const [files, finding] of [
      [[png], "pil_sheet.png is read as a swatch sheet here, and a prototype is needed beside " +
        "it. Add its prototype, the game's 8-bit counter.bmp, to make the counter."],
      [[sample.sheet, png], "pil_sheet.png is read as the swatch sheet, but swatch_sheet.bmp is " +
        "not a prototype: swatch_sheet.bmp has 24 bits per pixel; the prototype is an 8-bit BMP. " +
        "Give the game's own 8-bit counter.bmp in place of swatch_sheet.bmp."],
    ]) {
      await giveAndWait(page, files);
      assert.equal(await page.textContent("#finding"), finding);
      assert.equal(await page.textContent("#failure-line"), native(files).lines[0]);
    }
    assertNothingLeft(seen, origins["from disk"]);
    await context.close();
  });
});
