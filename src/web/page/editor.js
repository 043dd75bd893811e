// The page's one state, and the one place that changes it. Every change comes as an action (a
// plain value: { type: "select", how: "one", entry }, { type: "edit", edit }, ...); `apply` makes
// it, owning the history, and then tells its listeners (the render, the keeping in storage) the
// state and what changed, once. No DOM here: the state is
//
//   work     what is kept, exactly the record storage saves: the files given, the colours they
//            started from, the history and the step it stands at, versions, palettes of choices
//   counter  what the counter code read of the files: the prototype, each pixel's entry, its
//            colours before, the sheet shown and offered, the console's lines, how it came
//   ui       what the screen shows of it: the selection, what is pointed at, the mode, the view
//            of colour vision, the version compared, the colours of a change not yet made
//   choices  the palettes of choices given, which stay while new files are given
//   others   the game's other counters given, to see in the colours being edited
//   verdict  what the page says of files that give no counter: a refusal, a question, choices
import { sameColours, stepTo, tableAt, withStep } from "./history.js";
import { hexOfRgb, WIDTH } from "./colours.js";
import {
  noSelection, rowOf, runsOf, selectionLabel, selectMany, selectOne, selectRange, sortedEntries,
} from "./selection.js";
import { colourEdit, pasteEdit, shadesEdit } from "./edits.js";
import { WAITING_FOR_SHADES } from "./words.js";

export function freshUi(alike) {
  return {
    selection: noSelection(),
    cursor: { column: 0, row: 0 },
    pointed: null, // { on: "counter" | "sheet" | "table", column, row, entry }
    pointedCell: 0, // where the keys move from in the colour tables
    mode: null, // "shades": the next click names the part whose shades to take
    adding: false, // taps add to the selection and take away
    picking: false, // the eyedropper: the next click or tap on a picture picks its colour
    vision: "normal",
    outlines: true,
    alike,
    comparing: null, // the version shown in place of the current colours
    beside: null, // the version shown beside the counter
    preview: null, // the table while a control is moved, before the change is made
    rampEndsPicked: false, // the ramp's ends follow the selection until the artist picks one
    downloaded: null, // the table whose files were last downloaded
    panel: "before", // the panel shown under the counter
    zoom: "fit", // how many screen pixels a counter pixel takes: a number, or as the room allows
    lastStep: null, // the last step made, for quick repeats to be one
    // What the page says beside the selection, the colour (a colour given that is not the one
    // asked for: { sentence, flatten }) and the files.
    said: { selection: "", adjusted: null, notes: "" },
  };
}

// The table the counter shows now: a version compared, a change under way, or the current one.
export function shownTable(state) {
  const { work, ui } = state;
  if (!work) return null;
  if (ui.comparing !== null) return work.versions[ui.comparing].table;
  return ui.preview ?? tableAt(work);
}

export function createEditor({ core, constants, now = () => performance.now() }) {
  const swatches = new Map(constants.swatches.map((swatch) => [swatch.entry, swatch]));
  const state = {
    constants,
    swatches,
    carried: new Set(swatches.keys()),
    work: null,
    counter: null,
    ui: freshUi(constants.alike),
    choices: [],
    others: [], // the game's other counters, { name, bytes }, shown in the colours edited
    verdict: null,
  };
  const listeners = [];

  const selected = () => sortedEntries(state.ui.selection);
  const notCarried = (entry, toggling) => `Palette entry ${entry} is not on the swatch sheet, so ` +
    "counterpal could not make a counter with it changed; it stays as it " +
    (toggling ? "is." : "is, and nothing is selected.");

  function setSelection(selection, why = "") {
    state.ui.selection = selection;
    state.ui.said.selection = why;
    state.ui.preview = null;
    if (selection.entries.size === 0 && state.ui.mode === "shades") state.ui.mode = null;
    return ["selection"];
  }

  function partAt(column, row) {
    const pixels = state.counter?.pixels;
    if (!pixels) return null;
    return core.part(pixels, tableAt(state.work), { column, row }, state.ui.alike).entries;
  }

  const selections = {
    one({ entry, toggling = false }) {
      if (!state.carried.has(entry)) {
        const kept = toggling ? state.ui.selection : noSelection();
        return setSelection(kept, notCarried(entry, toggling));
      }
      return setSelection(selectOne(state.ui.selection, entry, state.carried, { toggling }));
    },
    range({ entry, adding = false, from }) {
      return setSelection(selectRange(state.ui.selection, entry, state.carried, { adding, from }));
    },
    row({ entry, adding = false }) {
      if (!state.carried.has(entry)) return selections.one({ entry });
      return setSelection(selectMany(state.ui.selection, rowOf(entry, swatches), state.carried,
        { adding, anchor: entry }));
    },
    part({ column, row, adding = false }) {
      const part = partAt(column, row);
      if (part === null) return [];
      const taken = part.filter((entry) => state.carried.has(entry));
      if (taken.length === 0) {
        return setSelection(adding ? state.ui.selection : noSelection(), `The part at column ` +
          `${column}, row ${row} uses no entry the swatch sheet sets, so it stays as it is.`);
      }
      return setSelection(selectMany(state.ui.selection, taken, state.carried,
        { adding, anchor: taken[0] }));
    },
    // Entries named (a warning's pair of parts, say): those the sheet sets.
    entries({ entries }) {
      return setSelection(selectMany(noSelection(), entries, state.carried,
        { anchor: entries[0] ?? null }));
    },
    similar() {
      const alike = core.alikeEntries(tableAt(state.work), selected(), state.ui.alike).entries;
      return setSelection(selectMany(state.ui.selection, alike, state.carried, { adding: true }));
    },
    none({ why = "" }) {
      return setSelection(noSelection(), why);
    },
  };

  const lockedSet = () => new Set(state.work.locked);

  // `table` with the locked entries as they are in `current`.
  function keepingLocks(table, current) {
    if (state.work.locked.length === 0) return table;
    const out = table.slice();
    for (const entry of state.work.locked) {
      out.set(current.subarray(entry * 3, entry * 3 + 3), entry * 3);
    }
    return out;
  }

  // The one place a change of colours becomes a step of the history. Locked entries take no
  // part in it and keep their colours, whatever the change.
  function commit(edit, { said = "" } = {}) {
    const locked = lockedSet();
    const entries = selected().filter((entry) => !locked.has(entry));
    if (!edit.whole && entries.length === 0) {
      if (state.ui.selection.entries.size === 0) return [];
      state.ui.said.selection = "The selected entries are locked, so they stay as they are; " +
        "click Lock to unlock them.";
      return ["said"];
    }
    const current = tableAt(state.work);
    const made = edit.make(core, current, entries);
    made.table = keepingLocks(made.table, current);
    const label = edit.label(selectionLabel(entries), made);
    const step = withStep(state.work, made.table, label,
      { key: edit.key, now: now(), last: state.ui.lastStep });
    state.work = step.work;
    state.ui.lastStep = step.last;
    state.ui.preview = null;
    state.ui.comparing = null;
    state.ui.said.adjusted = made.adjusted ?? null;
    const kept = selected().length - entries.length;
    const stayed = kept === 1 ? "1 locked entry stays as it is."
      : `${kept} locked entries stay as they are.`;
    state.ui.said.selection = said || (kept > 0 ? stayed : "");
    return ["table", "history", "said"];
  }

  // The colour shown at a pixel of a picture: the counter before, the counter as it is shown
  // (the work, a change under way or a version compared), or the sheet.
  function colourOn(on, { column, row }) {
    const at = row * WIDTH + column;
    if (on === "before" || on === "after") {
      const entry = state.counter.pixels?.[at];
      if (entry === undefined) return null;
      const table = on === "before" ? state.counter.before : shownTable(state);
      return Array.from(table.subarray(entry * 3, entry * 3 + 3));
    }
    for (const [entry, swatch] of swatches) {
      if (swatch.column === column && swatch.row === row) {
        return Array.from(shownTable(state).subarray(entry * 3, entry * 3 + 3));
      }
    }
    const pixels = state.counter.sheetPixels;
    return pixels ? Array.from(pixels.subarray(at * 3, at * 3 + 3)) : [255, 255, 255];
  }

  function takeShades({ entry, source }) {
    state.ui.mode = null;
    if (!state.carried.has(entry)) {
      state.ui.said.selection = `Palette entry ${entry} is not on the swatch sheet; click a ` +
        "part the sheet sets to take its shades.";
      return ["mode", "said"];
    }
    const from = source ?? rowOf(entry, swatches);
    const count = state.ui.selection.entries.size;
    return ["mode", ...commit(shadesEdit(from), { said: `The ${count} selected entries took ` +
      `the shades of entries ${runsOf(from)}, in order of lightness.` })];
  }

  const actions = {
    // A counter to recolour: files given, or a work restored. `notes` what to say of it.
    open({ work, counter, notes = "" }) {
      state.work = work;
      state.counter = counter;
      state.verdict = null;
      state.ui = keptUi();
      state.ui.said.notes = notes;
      if (work.choices.length > 0) state.choices = work.choices;
      else state.work = { ...work, choices: state.choices };
      return ["files", "choices"];
    },
    // Files that give no counter: what the page says of them, and the choices they brought.
    // `beside` a counter being recoloured (a palette file that is none), the counter stays.
    verdict({ verdict, beside = false }) {
      state.verdict = verdict;
      if (beside && state.work) return ["verdict"];
      state.work = null;
      state.counter = null;
      state.verdict = verdict;
      state.ui = keptUi();
      if (verdict.choices?.length) state.choices = verdict.choices;
      return ["files", "choices"];
    },
    // The files offered were taken: the colours as they stand are in the artist's hands.
    downloaded() {
      if (state.work) state.ui.downloaded = tableAt(state.work);
      return [];
    },
    select(action) {
      if (!state.work) return [];
      return selections[action.how](action);
    },
    point({ pointed }) {
      if (!state.work) return [];
      state.ui.pointed = pointed;
      if (pointed?.on === "counter") state.ui.cursor = { column: pointed.column, row: pointed.row };
      if (pointed?.on === "table") state.ui.pointedCell = pointed.entry;
      return ["pointer"];
    },
    edit({ edit, notes }) {
      if (!state.work) return [];
      const changed = commit(edit);
      if (notes !== undefined) state.ui.said.notes = notes;
      return changed;
    },
    preview({ edit }) {
      const entries = selected();
      if (!state.work || entries.length === 0) return [];
      const made = edit.make(core, tableAt(state.work), entries);
      state.ui.preview = made.table;
      state.ui.said.adjusted = made.adjusted ?? null;
      return ["table", "said"];
    },
    takeShades(action) {
      if (!state.work) return [];
      return takeShades(action);
    },
    history({ to }) {
      if (!state.work || to === state.work.at) return [];
      const moved = stepTo(state.work, to);
      if (moved === state.work) return [];
      state.work = moved;
      state.ui.preview = null;
      state.ui.comparing = null;
      state.ui.lastStep = null;
      state.ui.said.adjusted = null;
      return ["table", "history", "said"];
    },
    ui({ patch }) {
      Object.assign(state.ui, patch);
      if (patch.mode === "shades") state.ui.said.selection = WAITING_FOR_SHADES;
      if (patch.mode === null) state.ui.said.selection = "";
      return Object.keys(patch);
    },
    say({ notes }) {
      state.ui.said.notes = notes;
      return ["said"];
    },
    choices({ choices, notes }) {
      state.choices = choices;
      if (state.work) state.work = { ...state.work, choices };
      if (notes === undefined) return ["choices"];
      state.ui.said.notes = notes;
      return ["choices", "said"];
    },
    // A newer record of the work shown, kept by another tab: taken, and this tab's own colours
    // kept as a version when it had changed them too (`ownKept`).
    adopt({ work, ownKept }) {
      if (!state.work || state.work.id !== work.id) return [];
      const own = tableAt(state.work);
      let { versions } = work;
      let notes = "Your other tab changed this work; its changes are here too.";
      if (ownKept && !sameColours(own, tableAt(work))) {
        const name = `This tab's colours (${versions.length + 1})`;
        versions = [...versions, { name, table: own }];
        notes = "Your other tab changed this work too: its changes are here, and this tab's " +
          `colours are kept as the version \u201c${name}\u201d.`;
      }
      state.work = { ...work, versions };
      if (work.choices.length > 0) state.choices = work.choices;
      Object.assign(state.ui, { preview: null, comparing: null, lastStep: null });
      state.ui.said.notes = notes;
      return ["table", "history", "versions", "choices", "said"];
    },
    // The eyedropper: a colour picked from a picture (`on`, `column`, `row`) or given (`rgb`, a
    // choice's, `named`), given to the selection as typing it would.
    pick({ on, column, row, rgb, named }) {
      if (!state.work) return [];
      state.ui.picking = false;
      const colour = rgb ?? colourOn(on, { column, row });
      if (!colour) return ["picking"];
      if (state.ui.selection.entries.size === 0) {
        state.ui.said.selection = `Picked ${hexOfRgb(colour)}: select the entries to give it ` +
          "to first, then pick it again.";
        return ["picking", "said"];
      }
      return ["picking", ...commit(colourEdit(colour, { named }))];
    },
    // Text pasted: the colours of the hex values in it, for the selection.
    paste({ text }) {
      if (!state.work) return [];
      const colours = core.pastedColours(text);
      const count = colours.length / 3;
      if (count === 0) {
        state.ui.said.notes = "Nothing pasted: the clipboard holds no colours as #rrggbb.";
        return ["said"];
      }
      if (state.ui.selection.entries.size === 0) {
        state.ui.said.notes = `${count} ${count === 1 ? "colour" : "colours"} on the clipboard: ` +
          "select the entries to give them to first, then paste.";
        return ["said"];
      }
      return commit(pasteEdit(colours));
    },
    // The selected entries locked, or unlocked when all of them were.
    lock() {
      if (!state.work) return [];
      const entries = selected();
      const locked = lockedSet();
      const unlocking = entries.length > 0 && entries.every((entry) => locked.has(entry));
      for (const entry of entries) {
        if (unlocking) locked.delete(entry);
        else locked.add(entry);
      }
      state.work = { ...state.work, locked: [...locked].sort((a, b) => a - b) };
      return ["locked"];
    },
    keepVersion() {
      if (!state.work) return [];
      const versions = state.work.versions;
      state.work = { ...state.work, versions: [...versions,
        { name: `Version ${versions.length + 1}`, table: tableAt(state.work) }] };
      return ["versions"];
    },
    renameVersion({ index, name }) {
      const versions = state.work.versions.map((version, i) =>
        (i === index && name.trim() ? { ...version, name: name.trim() } : version));
      state.work = { ...state.work, versions };
      return ["versions"];
    },
    compare({ index }) {
      state.ui.comparing = state.ui.comparing === index ? null : index;
      return ["table", "versions"];
    },
    beside({ index }) {
      state.ui.beside = state.ui.beside === index ? null : index;
      return ["beside", "versions"];
    },
    others({ others }) {
      state.others = others;
      return ["others"];
    },
  };

  // A fresh screen for other files: what the artist set for seeing stays.
  function keptUi() {
    const { vision, outlines, alike, zoom, panel } = state.ui;
    return { ...freshUi(alike), vision, outlines, zoom, panel };
  }

  function apply(action) {
    const changed = actions[action.type](action);
    if (changed.length === 0) return;
    const what = new Set(changed);
    for (const listener of listeners) listener(state, what);
  }

  // The entries of the part of the counter around a pixel, as the magic wand grows it.
  return { state, apply, partAt, listen: (listener) => listeners.push(listener) };
}
