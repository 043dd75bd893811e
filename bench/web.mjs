// Measures the page and checks its goals:
//   1. from opening counterpal.html to its being ready for files (the module compiled), measured
//      inside the page from the navigation's start, the median of 11 openings is at most 100 ms
//      more than a page that does nothing takes to run its first script: that, not the file's
//      size, is what the artist waits for; the size is reported, and kept under 320 KB so that
//      it does not grow unseen;
//   2. from the files given to the result shown, measured inside the page, the median of 20 runs
//      of the sample pair in headless Chromium; with an earlier page given (--before), both are
//      measured in turn, and this one must take at most two thirds of the earlier one's time;
//   3. from a change of colour to the counter, its table and the sheet drawn again, the median of
//      21 changes of a whole row is at most 16 ms (one frame); likewise a ramp over the row, a fit
//      to a palette of 32 choices, a change of view, a part selected by a double-click on the
//      counter, a change of colour in a view of colour vision (which looks for the parts it makes
//      alike), a change of colour of 64 entries, a fit of those 64 to 1024 choices in lightness
//      order, and a ramp with 300 steps of history behind it, each the median of 11. The files
//      offered and eight other counters of the game, made after a change, are reported. Each is begun as a frame begins, as an input is handled; its work
//      is timed, and whether the change was shown in the frame that follows is reported.
// Usage: node bench/web.mjs [PAGE] [--before EARLIER.html]   (PAGE by default
// build-web/counterpal.html: build it first with `cmake --workflow --preset web`; an earlier page
// is made the same way from an earlier checkout). Needs playwright-core (npm ci) and Debian's
// chromium. Prints every figure against its goal; exits 1 if a goal is missed.
import { mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { parseArgs } from "node:util";
import { fileURLToPath, pathToFileURL } from "node:url";

import { chromium } from "playwright-core";

const repo = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const { values: options, positionals } = parseArgs({ allowPositionals: true,
  options: { before: { type: "string" } } });
const page = resolve(positionals[0] ?? join(repo, "build-web", "counterpal.html"));
const before = options.before ? resolve(options.before) : null;
const RUNS = 20;
const SIZE_GOAL = 320 * 1000;
const OPENINGS = 11;
const READY_GOAL = 100;
const FASTER_GOAL = 2 / 3;
const MAKES = 11;
const CHANGES = 21;
const CHANGE_GOAL = 16;

const files = ["swatch_sheet.bmp", "prototype.bmp"].map((name) => ({
  name, mimeType: "image/bmp", buffer: readFileSync(join(repo, "examples", name)),
}));

const medianOf = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const browser = await chromium.launch({ executablePath: "/usr/bin/chromium",
  args: ["--no-sandbox"] });

// Files to result on each page given, the sample pair given in turn to each, in either order.
async function filesToResult(pages) {
  const tabs = [];
  for (const path of pages) {
    const tab = await browser.newPage();
    await tab.goto(pathToFileURL(path).href);
    tabs.push(tab);
  }
  const times = pages.map(() => []);
  for (let run = 0; run <= RUNS; run += 1) {
    for (const [i, tab] of tabs.entries()) {
      await tab.evaluate(() => delete document.body.dataset.runMilliseconds);
      await tab.setInputFiles("#files", run % 2 ? [...files].reverse() : files);
      await tab.waitForFunction(() => document.body.dataset.runMilliseconds !== undefined);
      const milliseconds = Number(await tab.evaluate(() => document.body.dataset.runMilliseconds));
      if (run > 0) times[i].push(milliseconds); // the first also waits for the module to compile
    }
  }
  for (const tab of tabs.slice(1)) await tab.close();
  return { tab: tabs[0], times };
}

const { tab, times: [times, timesBefore] } = await filesToResult(before ? [page, before] : [page]);

// The page's frames: the time between two frames with nothing to do, the median of 11.
const frameInterval = medianOf(await tab.evaluate(() => new Promise((resolve) => {
  const stamps = [];
  const next = (stamp) => {
    stamps.push(stamp);
    if (stamps.length < 12) requestAnimationFrame(next);
    else resolve(stamps.slice(1).map((stamp, i) => stamp - stamps[i]));
  };
  requestAnimationFrame(next);
})));

// An action begun as a frame begins, as an input event is handled: how long its work took (the
// counter code's and the drawing), and how many frames passed before the next was shown: 1 when
// the change was drawn within its frame.
// The action is compiled at once: the page's policy allows no compiling in its own callbacks.
const inOneFrame = (action, argument) => tab.evaluate(([body, value, interval]) => {
  const act = new Function("value", body);
  return new Promise((resolve) => requestAnimationFrame((frameStart) => {
    const started = performance.now();
    act(value);
    const work = performance.now() - started;
    requestAnimationFrame((shown) => resolve({ work,
      frames: Math.round((shown - frameStart) / interval) }));
  }));
}, [action, argument, frameInterval]);

// A row of 14 shades selected, then its colour moved as the colour control moves it.
await tab.dblclick('#palette-after [data-entry="44"]');
const changes = [];
for (let change = 0; change < CHANGES; change += 1) {
  changes.push(await inOneFrame(`
    const control = document.getElementById("colour");
    control.value = value;
    control.dispatchEvent(new Event("input", { bubbles: true }));`,
  `#${(0x203040 + change * 0x050301).toString(16)}`));
}
const drawn = await tab.evaluate(() => Number(document.body.dataset.changeMilliseconds));

const timesOf = async (action, argumentOf) => {
  const found = [];
  for (let i = 0; i < MAKES; i += 1) found.push(await inOneFrame(action, argumentOf(i)));
  return found;
};
const ramps = await timesOf(`
  document.getElementById("ramp-dark").value = value;
  document.getElementById("make-ramp").click();`, (i) => `#${(0x101828 + i * 0x030201).toString(16)}`);
const choices = Array.from({ length: 32 }, (_, i) =>
  [(i * 67 + 20) % 256, (i * 151 + 90) % 256, (i * 29 + 200) % 256].join(" ")).join("\n");
await tab.setInputFiles("#files", { name: "choices.gpl", mimeType: "text/plain",
  buffer: Buffer.from(`GIMP Palette\nName: choices\n${choices}\n`) });
await tab.waitForSelector("#fit-choices:not([disabled])");
const fits = await timesOf(`document.getElementById("fit-choices").click();`, () => null);
const views = await timesOf(`
  const select = document.getElementById("view");
  select.value = value;
  select.dispatchEvent(new Event("change"));`,
(i) => ["values", "deuteranopia", "protanopia", "tritanopia", "normal"][i % 5]);

const parts = await timesOf(`
  const canvas = document.getElementById("after");
  const box = canvas.getBoundingClientRect();
  canvas.dispatchEvent(new MouseEvent("dblclick", { bubbles: true,
    clientX: box.left + (value + 0.5) * box.width / 64, clientY: box.top + 2.5 * box.height / 34 }));`,
(i) => 2 + (i % 5));
// In a view of colour vision, every change looks for the touching parts it makes alike.
await tab.selectOption("#view", "deuteranopia");
await tab.dblclick('#palette-after [data-entry="44"]');
const seenChanges = await timesOf(`
  const control = document.getElementById("colour");
  control.value = value;
  control.dispatchEvent(new Event("input", { bubbles: true }));`,
(i) => `#${(0x302010 + i * 0x050301).toString(16)}`);
await tab.selectOption("#view", "normal");
await tab.click('#palette-after [data-entry="2"]');
await tab.click('#palette-after [data-entry="65"]', { modifiers: ["Shift"] });
const sixtyFours = await timesOf(`
  const control = document.getElementById("colour");
  control.value = value;
  control.dispatchEvent(new Event("input", { bubbles: true }));`,
(i) => `#${(0x402010 + i * 0x030507).toString(16)}`);
// The fit that keeps shading at its largest: 64 entries onto 1024 choices.
const many = Array.from({ length: 1024 }, (_, i) =>
  [(i * 67 + 20) % 256, (i * 151 + 90 + i) % 256, (i * 29 + 200) % 256].join(" ")).join("\n");
await tab.setInputFiles("#files", { name: "many.gpl", mimeType: "text/plain",
  buffer: Buffer.from(`GIMP Palette\nName: many\n${many}\n`) });
await tab.waitForFunction(() =>
  document.querySelectorAll("#choices button[data-colour]").length > 1024);
const bigFits = await timesOf(`document.getElementById("fit-choices").click();`, () => null);

// The game's other counters, eight of them, made again after each change of colour, once the
// change is shown.
const OTHERS = 8;
await tab.setInputFiles("#other-counters", Array.from({ length: OTHERS }, (_, i) =>
  ({ ...files[1], name: `counter_${i}.bmp` })));
await tab.waitForFunction((count) =>
  document.querySelectorAll("canvas.other-counter").length === count, OTHERS);
const offers = [];
for (let i = 0; i < MAKES; i += 1) {
  await tab.fill("#colour-text", `#${(0x604020 + i * 0x010203).toString(16)}`);
  await tab.press("#colour-text", "Enter");
  await tab.waitForFunction(() => !("downloadsDue" in document.body.dataset));
  offers.push(Number(await tab.evaluate(() => document.body.dataset.offerMilliseconds)));
}

// The work kept in the browser's storage: a change saved, then a reload and the work restored.
const saves = [];
for (let i = 0; i < MAKES; i += 1) {
  await tab.evaluate(() => delete document.body.dataset.saveMilliseconds);
  await tab.fill("#colour-text", `#${(0x204060 + i * 0x010203).toString(16)}`);
  await tab.press("#colour-text", "Enter");
  await tab.waitForFunction(() => document.body.dataset.saveMilliseconds !== undefined);
  saves.push(Number(await tab.evaluate(() => document.body.dataset.saveMilliseconds)));
}
// An hour's work behind the artist: 300 more steps, then ramps again.
const LONG_HISTORY = 300;
await tab.evaluate((steps) => {
  for (let i = 0; i < steps; i += 1) {
    document.getElementById("ramp-dark").value = `#${(0x101010 + i * 0x000101).toString(16)}`;
    document.getElementById("make-ramp").click();
  }
}, LONG_HISTORY);
await tab.evaluate(() => delete document.body.dataset.saveMilliseconds);
const lateRamps = await timesOf(`
  document.getElementById("ramp-dark").value = value;
  document.getElementById("make-ramp").click();`, (i) => `#${(0x281810 + i * 0x010203).toString(16)}`);
await tab.waitForFunction(() => document.body.dataset.saveMilliseconds !== undefined);
const lateSave = Number(await tab.evaluate(() => document.body.dataset.saveMilliseconds));
await tab.reload();
await tab.getByRole("button", { name: "Restore" }).first().click();
await tab.waitForFunction(() => document.body.dataset.restoreMilliseconds !== undefined);
const restored = Number(await tab.evaluate(() => document.body.dataset.restoreMilliseconds));

// Each opening in a fresh tab: the module compiled anew. A page that does nothing but run its
// first script is opened in turn, for what any page costs.
const blankFolder = mkdtempSync(join(tmpdir(), "counterpal-bench-"));
const blank = join(blankFolder, "blank.html");
writeFileSync(blank, "<!DOCTYPE html><html><body><script>" +
  "document.body.dataset.readyMilliseconds = String(performance.now());</script></body></html>");
async function readyTime(path) {
  const fresh = await browser.newPage();
  await fresh.goto(pathToFileURL(path).href);
  await fresh.waitForFunction(() => document.body.dataset.readyMilliseconds !== undefined);
  const milliseconds = Number(await fresh.evaluate(() => document.body.dataset.readyMilliseconds));
  await fresh.close();
  return milliseconds;
}
const readies = [];
const blankReadies = [];
for (let opening = 0; opening < OPENINGS; opening += 1) {
  readies.push(await readyTime(page));
  blankReadies.push(await readyTime(blank));
}
rmSync(blankFolder, { recursive: true, force: true });
await browser.close();


const medianOfRuns = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return (sorted[RUNS / 2 - 1] + sorted[RUNS / 2]) / 2;
};
const size = statSync(page).size;
const sizeMet = size <= SIZE_GOAL;
const readyMedian = medianOf(readies);
const blankMedian = medianOf(blankReadies);
const readyMet = readyMedian - blankMedian <= READY_GOAL;
console.log(`opening to ready for files, median of ${OPENINGS}: ${readyMedian.toFixed(1)} ms, ` +
  `a page that does nothing ${blankMedian.toFixed(1)} ms: ${(readyMedian - blankMedian)
    .toFixed(1)} ms more (goal <= ${READY_GOAL} ms more): ${readyMet ? "met" : "MISSED"}`);
console.log(`page size: ${(size / 1000).toFixed(1)} KB (goal <= ${SIZE_GOAL / 1000} KB): ` +
  (sizeMet ? "met" : "MISSED"));
const median = medianOfRuns(times);
const range = (values) => `fastest ${Math.min(...values).toFixed(1)}, slowest ` +
  `${Math.max(...values).toFixed(1)}`;
let timeMet = true;
if (timesBefore) {
  const medianBefore = medianOfRuns(timesBefore);
  timeMet = median <= medianBefore * FASTER_GOAL;
  console.log(`files to result, median of ${RUNS} runs each, in turn: ${median.toFixed(1)} ms ` +
    `(${range(times)}); the page before ${medianBefore.toFixed(1)} ms (${range(timesBefore)}): ` +
    `${(median / medianBefore * 100).toFixed(0)}% of its time (goal <= ` +
    `${(FASTER_GOAL * 100).toFixed(0)}%): ${timeMet ? "met" : "MISSED"}`);
} else {
  console.log(`files to result, median of ${RUNS} runs: ${median.toFixed(1)} ms (${range(times)}; ` +
    "give --before EARLIER.html to measure it against an earlier page)");
}
// Met when the median work fits in a frame and most changes were shown in the frame that follows.
function report(what, found) {
  const work = medianOf(found.map((each) => each.work));
  const inTime = found.filter((each) => each.frames <= 1).length;
  const met = work <= CHANGE_GOAL && inTime * 2 > found.length;
  console.log(`${what}: work ${work.toFixed(1)} ms, median of ${found.length} (goal <= ` +
    `${CHANGE_GOAL} ms); shown in the next frame ${inTime} of ${found.length} times: ` +
    (met ? "met" : "MISSED"));
  return met;
}
console.log(`frames every ${frameInterval.toFixed(1)} ms`);
let changesMet = report("a change of a row's colour", changes);
console.log(`  (the counter code and the drawing alone, the last change: ${drawn.toFixed(1)} ms)`);
for (const [what, found] of [["a ramp over a row", ramps], ["a fit to 32 choices", fits],
  ["a change of view", views], ["a part selected", parts],
  ["a change of a row's colour seen as deuteranopes see it", seenChanges],
  ["a change of colour of 64 entries", sixtyFours],
  ["a fit of 64 entries to 1024 choices in lightness order", bigFits],
  [`a ramp with ${LONG_HISTORY} steps of history behind it`, lateRamps]]) {
  changesMet = report(what, found) && changesMet;
}
console.log(`the files offered and ${OTHERS} other counters made after a change, once it is ` +
  `shown, median of ${MAKES}: ${medianOf(offers).toFixed(1)} ms`);
console.log(`a change saved in the browser's storage, median of ${MAKES}: ` +
  `${medianOf(saves).toFixed(1)} ms (in the background: nothing waits for it); the work ` +
  `restored after a reload, ${LONG_HISTORY} steps and more: ${restored.toFixed(1)} ms; a change ` +
  `saved with that history: ${lateSave.toFixed(1)} ms`);
process.exit(readyMet && sizeMet && timeMet && changesMet ? 0 : 1);
