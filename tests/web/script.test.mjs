// The page's script modules that hold no DOM, in Node, as tables of cases: the selection (one,
// toggles, ranges from the anchor, rows of shades, runs), the keys' moves, the history (quick
// changes merged into one step, Undo past a step), the saved record and its way back, with a
// record the page of 2026-12-13 kept; and the editor itself on the real counter code.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import test from "node:test";

import { startCore } from "../../src/web/page/core.js";
import { colourEdit, rampEdit, tableEdit } from "../../src/web/page/edits.js";
import { createEditor, shownTable } from "../../src/web/page/editor.js";
import {
  canRedo, canUndo, MERGE_MILLISECONDS, stepTo, tableAt, withStep,
} from "../../src/web/page/history.js";
import { RECORD_FORMAT, recordOf, workOfRecord } from "../../src/web/page/record.js";
import { fileNameOf } from "../../src/web/page/render.js";
import {
  keyMove, noSelection, rowOf, runsOf, selectionLabel, selectMany, selectOne, selectRange,
  sortedEntries,
} from "../../src/web/page/selection.js";
import { counterOf, workOf } from "../../src/web/page/work.js";
import { env, sample } from "./shared.mjs";

const carried = new Set(Array.from({ length: 256 }, (_, e) => e)
  .filter((e) => (e >= 2 && e <= 127) || (e >= 144 && e <= 243) || e >= 251));
const selected = (entries, anchor = null) => ({ entries: new Set(entries), anchor });
const asList = (selection) => ({ entries: sortedEntries(selection), anchor: selection.anchor });

test("a click selects one, a toggle adds and takes away, a range runs from the anchor", () => {
  const cases = [
    ["one", selectOne(selected([5, 6], 5), 40, carried), [40], 40],
    ["one the sheet does not carry: nothing changes", selectOne(selected([5], 5), 130, carried),
      [5], 5],
    ["a toggle adds", selectOne(selected([5], 5), 9, carried, { toggling: true }), [5, 9], 9],
    ["a toggle takes away", selectOne(selected([5, 9], 9), 5, carried, { toggling: true }), [9], 5],
    ["a range up", selectRange(selected([10], 10), 14, carried), [10, 11, 12, 13, 14], 10],
    ["a range down", selectRange(selected([14], 14), 11, carried), [11, 12, 13, 14], 14],
    ["a range without an anchor", selectRange(noSelection(), 20, carried), [20], 20],
    ["a range over entries not carried", selectRange(selected([126], 126), 145, carried),
      [126, 127, 144, 145], 126],
    ["a range added", selectRange(selected([2, 40], 40), 42, carried, { adding: true }),
      [2, 40, 41, 42], 40],
    ["a drag's range from where it began", selectRange(selected([2], 2), 7, carried, { from: 5 }),
      [5, 6, 7], 5],
    ["many, carried only", selectMany(selected([3], 3), [0, 1, 2, 128], carried), [2], 3],
    ["many added, a new anchor", selectMany(selected([3], 3), [4], carried,
      { adding: true, anchor: 4 }), [3, 4], 4],
  ];
  for (const [what, got, entries, anchor] of cases) {
    assert.deepEqual(asList(got), { entries, anchor }, what);
  }
  const before = selected([5], 5);
  selectOne(before, 9, carried, { toggling: true });
  assert.deepEqual(asList(before), { entries: [5], anchor: 5 }, "the selection given stays");
});

test("a row of the sheet is one part's shades", () => {
  const swatches = new Map([[2, { shades: "a" }], [3, { shades: "a" }], [16, { shades: "b" }],
    [251, { shades: 251 }]]);
  assert.deepEqual(rowOf(3, swatches), [2, 3]);
  assert.deepEqual(rowOf(16, swatches), [16]);
  assert.deepEqual(rowOf(251, swatches), [251]);
  assert.deepEqual(rowOf(0, swatches), [0], "an entry not on the sheet is alone");
});

test("entries are named in runs", () => {
  const cases = [[[40], "40", "entry 40"], [[10, 11, 12, 13], "10\u201313", "entries 10\u201313"],
    [[30, 2, 3, 4, 15], "2\u20134, 15, 30", "entries 2\u20134, 15, 30"], [[], "", "entries "]];
  for (const [entries, runs, label] of cases) {
    assert.equal(runsOf(entries), runs, String(entries));
    assert.equal(selectionLabel(entries), label, String(entries));
  }
});

test("keys move the cursor, eight at a time with Shift, to the row's ends with Home and End", () => {
  const at = { column: 5, row: 3 };
  const cases = [
    [{ key: "ArrowRight" }, { column: 6, row: 3 }],
    [{ key: "ArrowLeft", shiftKey: true }, { column: 0, row: 3 }],
    [{ key: "ArrowDown", shiftKey: true }, { column: 5, row: 11 }],
    [{ key: "ArrowUp" }, { column: 5, row: 2 }],
    [{ key: "Home" }, { column: 0, row: 3 }],
    [{ key: "End" }, { column: 63, row: 3 }],
    [{ key: "a" }, null],
  ];
  for (const [event, expected] of cases) {
    assert.deepEqual(keyMove(event, at, 64, 34), expected, JSON.stringify(event));
  }
  assert.deepEqual(keyMove({ key: "ArrowDown", shiftKey: true }, { column: 0, row: 30 }, 64, 34),
    { column: 0, row: 33 }, "stops at the edge");
});

const table = (fill) => new Uint8Array(768).fill(fill);
const work = () => ({ history: [{ table: table(0), label: "the colours given" }], at: 0 });

test("quick changes of one kind are one step; anything else is a step of its own", () => {
  const merge = (key, now, last) => ({ key, now, last });
  const first = withStep(work(), table(1), "hue 10", merge("hue", 1000, null));
  const cases = [
    ["the same slider, quickly", withStep(first.work, table(2), "hue 20",
      merge("hue", 1500, first.last)), ["the colours given", "hue 20"]],
    ["the same slider, later", withStep(first.work, table(2), "hue 20",
      merge("hue", 1000 + MERGE_MILLISECONDS, first.last)), ["the colours given", "hue 10",
      "hue 20"]],
    ["another slider", withStep(first.work, table(2), "lightness 5",
      merge("lightness", 1500, first.last)), ["the colours given", "hue 10", "lightness 5"]],
    ["no key", withStep(first.work, table(2), "ramp", merge(null, 1500, first.last)),
      ["the colours given", "hue 10", "ramp"]],
    ["after Undo", withStep(stepTo(first.work, 0), table(2), "hue 20",
      merge("hue", 1500, first.last)), ["the colours given", "hue 20"]],
    ["no change of colour", withStep(first.work, table(1), "hue 10", merge("hue", 1500,
      first.last)), ["the colours given", "hue 10"]],
  ];
  for (const [what, { work: made }, labels] of cases) {
    assert.deepEqual(made.history.map((step) => step.label), labels, what);
    assert.equal(made.at, made.history.length - 1, what);
  }
  // The first step is never merged away: the colours given stay.
  const again = withStep(work(), table(3), "hue", merge("hue", 10, { key: "hue", time: 5 }));
  assert.equal(again.work.history.length, 2);
});

test("Undo and Redo walk the history; a change after Undo drops the steps after it", () => {
  let made = work();
  for (const fill of [1, 2, 3]) made = withStep(made, table(fill), `step ${fill}`).work;
  assert.equal(tableAt(made)[0], 3);
  const back = stepTo(made, 1);
  assert.deepEqual([tableAt(back)[0], canUndo(back), canRedo(back)], [1, true, true]);
  assert.equal(stepTo(made, 7), made, "no such step");
  assert.equal(stepTo(made, -1), made);
  const branched = withStep(back, table(9), "other").work;
  assert.deepEqual(branched.history.map((step) => step.label),
    ["the colours given", "step 1", "other"]);
  assert.equal(made.history.length, 4, "the work given stays as it was");
});

// Today's record, as the page of 2026-12-13 kept it in IndexedDB, with its byte strings as
// {"$bytes": base64}.
function fixture(name) {
  return JSON.parse(readFileSync(new URL(`fixtures/${name}`, import.meta.url), "utf8"),
    (key, value) => (value?.$bytes !== undefined ? Uint8Array.from(Buffer.from(value.$bytes,
      "base64")) : value));
}

test("a work's record reads back as the work, and the first format's records read too", () => {
  const [old] = fixture("kept-work-2026-12-13.json");
  const read = workOfRecord(old);
  assert.equal(read.problem, undefined, read.problem);
  const { work: restored } = read;
  assert.deepEqual(restored.givenFiles.names, ["swatch_sheet.bmp", "prototype.bmp"]);
  assert.deepEqual(restored.history.map((step) => step.label), ["the colours given",
    "entry 41 \u2192 #c81e28", "entry 150 \u2192 Gold (#e6c83c)"]);
  assert.equal(restored.at, 2);
  assert.deepEqual(restored.startTable, restored.history[0].table);
  assert.deepEqual(restored.versions.map((version) => version.name), ["Red team"]);
  assert.deepEqual(restored.choices.map((choices) => [choices.from, choices.names]),
    [["team.gpl", ["Team red", "Team blue", "Gold"]]]);

  // The answer to "which is the sheet?" comes back with the files it was given of.
  assert.equal(workOfRecord({ ...old, answers: { sheetAt: 1 } }).work.givenFiles.sheetAt, 1);

  assert.equal(read.revision, 0, "a record of the first format was saved before revisions");

  const record = recordOf(restored, 1234, 3);
  assert.equal(record.format, RECORD_FORMAT);
  assert.deepEqual(workOfRecord(structuredClone(record)), { work: { ...restored, savedAt: 1234 },
    revision: 3 }, "today's record reads back whole");
});

test("a record that is not one says why, naming the work where it can", () => {
  const [old] = fixture("kept-work-2026-12-13.json");
  const good = recordOf(workOfRecord(old).work, 1, 1);
  const named = "Your work on swatch_sheet.bmp and prototype.bmp cannot be read: ";
  const cases = [
    ["no record", null, "A kept work cannot be read: it is not a record of work."],
    ["names that are no list", { ...old, names: "a.bmp" },
      "A kept work cannot be read: its files' names are not a list of one or two names."],
    ["a file missing", { ...good, givenFiles: { ...good.givenFiles, inputs: [good.givenFiles
      .inputs[0]] } }, `${named}its files are not there as bytes, one for each name.`],
    ["a short table", { ...good, history: [{ table: new Uint8Array(10), label: "x" }] },
      `${named}its history is not a list of colour tables of 256 colours.`],
    ["a step past the end", { ...good, at: 3 },
      `${named}the step it stood at is not one of its history.`],
    ["a later format", { ...good, format: RECORD_FORMAT + 1 },
      `${named}it was kept by a later release of the page (format ${RECORD_FORMAT + 1}).`],
    ["a version of no table", { ...good, versions: [{ name: "v", table: "red" }] },
      `${named}its versions are not named colour tables.`],
    ["choices of no colours", { ...good, choices: [{ from: "a.gpl", colours: [1, 2, 3],
      names: [""] }] }, `${named}its palettes of choices are not palettes.`],
    ["no name", { ...good, id: "" }, `${named}it has no name to keep it by.`],
  ];
  for (const [what, record, problem] of cases) {
    assert.deepEqual(workOfRecord(record), { problem }, what);
  }
});

// The editor on the real counter code: the state as the page keeps it, with no page at all.
const createCounterpal = createRequire(import.meta.url)(env.moduleJs);
const core = await startCore(createCounterpal, readFileSync(env.moduleWasm));

function editorOnPair() {
  const editor = createEditor({ core, constants: core.constants(), now: () => 0 });
  const givenFiles = { names: ["swatch_sheet.bmp", "prototype.bmp"],
    inputs: [sample.sheet.bytes, sample.prototype.bytes].map((b) => new Uint8Array(b)),
    sheetAt: null };
  const opened = core.open(givenFiles.names.map((name, i) =>
    ({ name, bytes: givenFiles.inputs[i] })));
  const changes = [];
  editor.listen((state, changed) => changes.push([...changed].sort()));
  editor.apply({ type: "open", work: workOf(givenFiles, opened, "w"),
    counter: counterOf(givenFiles, opened) });
  return { editor, changes };
}

test("the editor makes each action one change, and an edit one step of the history", () => {
  const { editor, changes } = editorOnPair();
  const { state } = editor;
  editor.apply({ type: "select", how: "row", entry: 30 });
  assert.deepEqual(sortedEntries(state.ui.selection), Array.from({ length: 14 }, (_, i) => 30 + i));
  const calls = core.calls;
  editor.apply({ type: "edit", edit: colourEdit([0x1f, 0x3a, 0x70]) });
  assert.equal(core.calls - calls, 1, "one call of the counter code for the colours");
  assert.deepEqual(state.work.history.map((step) => step.label),
    ["the colours given", "entries 30\u201343 \u2192 #1f3a70"]);
  editor.apply({ type: "preview", edit: rampEdit([0, 0, 0], [255, 255, 255], 0) });
  assert.equal(state.work.history.length, 2, "a preview is no step");
  assert.notDeepEqual(shownTable(state), tableAt(state.work), "but it is shown");
  editor.apply({ type: "edit", edit: colourEdit([9, 9, 9]) });
  assert.deepEqual(shownTable(state), tableAt(state.work), "the change made is what is shown");
  editor.apply({ type: "preview", edit: rampEdit([0, 0, 0], [255, 255, 255], 0) });
  editor.apply({ type: "history", to: 0 });
  assert.equal(state.ui.preview, null);
  assert.deepEqual(shownTable(state), state.work.startTable);
  editor.apply({ type: "select", how: "one", entry: 130 });
  assert.equal(state.ui.selection.entries.size, 0, "an entry the sheet does not carry");
  assert.match(state.ui.said.selection, /^Palette entry 130 is not on the swatch sheet/);
  editor.apply({ type: "edit", edit: colourEdit([1, 2, 3]) });
  assert.equal(state.work.history.length, 3, "nothing selected: nothing changes");
  editor.apply({ type: "edit", edit: tableEdit(table(7), "palette file x.gpl") });
  assert.equal(state.work.at, 1);
  assert.deepEqual(changes, [["choices", "files"], ["selection"], ["history", "said", "table"],
    ["said", "table"], ["history", "said", "table"], ["said", "table"],
    ["history", "said", "table"], ["selection"], ["history", "said", "table"]]);
});

test("the editor's wand takes the part at the pixel double-clicked, column and row as given", () => {
  const { editor } = editorOnPair();
  const { state } = editor;
  // The sample's trim (entry 150) runs round the frame; its uniform (entries 10-73) fills it.
  editor.apply({ type: "select", how: "part", column: 30, row: 12 });
  const atPixel = sortedEntries(state.ui.selection);
  const pixels = state.counter.pixels;
  assert.ok(atPixel.includes(pixels[12 * 64 + 30]), `the pixel's own entry: ${atPixel}`);
  editor.apply({ type: "select", how: "part", column: 12, row: 30 });
  assert.notDeepEqual(sortedEntries(state.ui.selection), atPixel,
    "column and row exchanged give another part");
});

test("locked entries keep their colours through every change, and are kept with the work", () => {
  const { editor } = editorOnPair();
  const { state } = editor;
  const before = tableAt(state.work).slice();
  editor.apply({ type: "select", how: "one", entry: 31 });
  editor.apply({ type: "select", how: "one", entry: 32, toggling: true });
  editor.apply({ type: "lock" });
  assert.deepEqual(state.work.locked, [31, 32]);
  editor.apply({ type: "select", how: "row", entry: 30 });
  const locked = (table) => Array.from(table.subarray(31 * 3, 33 * 3));
  for (const edit of [colourEdit([200, 10, 10]), rampEdit([0, 0, 0], [255, 255, 255], 0),
    tableEdit(new Uint8Array(768).fill(7), "palette file x.gpl")]) {
    editor.apply({ type: "edit", edit });
    assert.deepEqual(locked(tableAt(state.work)), locked(before), edit.label("x"));
  }
  editor.apply({ type: "paste", text: "#010203\n#040506" });
  editor.apply({ type: "pick", rgb: [9, 9, 9] });
  assert.deepEqual(locked(tableAt(state.work)), locked(before), "paste and pick");
  assert.notDeepEqual(Array.from(tableAt(state.work).subarray(30 * 3, 31 * 3)),
    Array.from(before.subarray(30 * 3, 31 * 3)), "the rest of the row changes");
  // All of a selection locked: nothing changes, and the page says why. Lock again unlocks.
  editor.apply({ type: "select", how: "one", entry: 31 });
  const steps = state.work.history.length;
  editor.apply({ type: "edit", edit: colourEdit([1, 1, 1]) });
  assert.equal(state.work.history.length, steps);
  assert.match(state.ui.said.selection, /^The selected entries are locked/);
  const { work } = workOfRecord(recordOf(state.work, 1, 1));
  assert.deepEqual(work.locked, [31, 32], "kept in the record");
  editor.apply({ type: "lock" });
  assert.deepEqual(state.work.locked, [32]);
});

test("colours pasted go to the selection in entry order, or as its shades when counts differ", () => {
  const { editor } = editorOnPair();
  const { state } = editor;
  const colourOf = (entry) => Array.from(tableAt(state.work).subarray(entry * 3, entry * 3 + 3));
  editor.apply({ type: "select", how: "one", entry: 40 });
  editor.apply({ type: "select", how: "range", entry: 42 });
  editor.apply({ type: "paste", text: "#0a0000, #140000, #1e0000" });
  assert.deepEqual([40, 41, 42].map(colourOf), [[10, 0, 0], [20, 0, 0], [30, 0, 0]]);
  assert.match(state.work.history.at(-1).label, /^entries 40\u201342 \u2192 3 colours pasted$/);
  // Two colours for the row of 14: its darkest takes the darker, its lightest the lighter.
  editor.apply({ type: "select", how: "row", entry: 30 });
  const entries = sortedEntries(state.ui.selection);
  const order = core.facts(tableAt(state.work), entries).order.map((place) => entries[place]);
  editor.apply({ type: "paste", text: "fafafa 000000" });
  assert.deepEqual(colourOf(order[0]), [0, 0, 0]);
  assert.deepEqual(colourOf(order.at(-1)), [250, 250, 250]);
});

test("a version's files are named without a character a file name cannot hold", () => {
  const cases = [
    ["Red team", "Red team.zip"],
    ["red/blue: final?", "red_blue_ final_.zip"],
    ["a\\b*c\"d<e>f|g", "a_b_c_d_e_f_g.zip"],
    ["  ", "version.zip"],
  ];
  for (const [name, file] of cases) assert.equal(fileNameOf(name), file, name);
});
