// Taking the files the artist gives (picked, dropped anywhere, or kept in storage and restored)
// and handing them to the counter code, which says what they open: a counter to recolour, a
// question, colours to choose from, or a refusal. This module owns the file picker, the drop,
// the answers to "which is the sheet?", the offer to recolour either of two prototypes, the
// game's other counters given, and the question before work would be lost. Every failure
// on the way is said, never swallowed.
import { sameColours, tableAt } from "./history.js";
import { tableEdit } from "./edits.js";
import { counterOf, newWorkId, workOf } from "./work.js";

const $ = (id) => document.getElementById(id);
const PALETTE_NAME = /\.(gpl|pal|act|hex)$/i;
const isPaletteFile = (file) => PALETTE_NAME.test(file.name);

// The palettes of choices given added to those there: one of the same name replaced, the others
// beside them.
export function withPalettes(current, added) {
  const names = new Set(added.map((palette) => palette.from));
  return [...current.filter((palette) => !names.has(palette.from)), ...added];
}

// `ready` gives { core, editor, keeper } once the counter code is compiled: files given before
// that wait for it.
export function attachFiles(ready) {
  let core = null;
  let editor = null;
  let keeper = null;
  let state = null;
  ready.then((parts) => {
    ({ core, editor, keeper } = parts);
    state = editor.state;
  });
  let lastGiven = null; // the files of the question asked, or of the refusal, for its answer

  // Changes neither downloaded nor kept in the browser's storage, which would be lost.
  function hasUnsavedChanges() {
    if (!state) return false;
    const { work, ui } = state;
    return work !== null && !sameColours(tableAt(work), ui.downloaded ?? work.startTable) &&
      !keeper.isKept(work);
  }

  const refuse = (finding, lines = []) =>
    editor.apply({ type: "verdict", verdict: { kind: "refused", finding, lines } });

  // Something went wrong that no file explains: said, with what to do.
  function failed(what, error) {
    refuse(`The page could not ${what} (${error.message || error}). Reload the page and give ` +
      "the files again; your kept work stays in this browser.");
  }

  // Every file's bytes, the first first, as the console programs read them; null when one is
  // larger than the page can hold or the browser cannot read it, which the refusal then says.
  async function readAll(files) {
    const inputs = [];
    for (const file of files) {
      if (file.size > state.constants.largestFile) {
        refuse(core.unread(file.name, file.size).finding);
        return null;
      }
      $("progress").textContent = `Reading ${file.name}\u2026`;
      $("progress").hidden = file.size < 1000000;
      try {
        inputs.push(new Uint8Array(await file.arrayBuffer()));
      } catch {
        refuse(core.unread(file.name, null).finding);
        return null;
      } finally {
        $("progress").hidden = true;
      }
    }
    return inputs;
  }

  const answerOf = (sheetAt) => (sheetAt === 0 ? "first" : sheetAt === 1 ? "second" : "none");

  // What the core opens of the files given (`givenFiles`: { names, inputs, sheetAt }).
  function opening(givenFiles, answer = answerOf(givenFiles.sheetAt)) {
    const files = givenFiles.names.map((name, i) => ({ name, bytes: givenFiles.inputs[i] }));
    return core.open(files, answer);
  }

  // A new work of the files given, or what the page says of them. The palettes of choices among
  // them come out as choices; the work keeps the other files, which the counter is of.
  function give(allGiven, answer) {
    const opened = opening(allGiven, answer);
    const givenFiles = { names: opened.counterFiles.map((at) => allGiven.names[at]),
      inputs: opened.counterFiles.map((at) => allGiven.inputs[at]), sheetAt: allGiven.sheetAt };
    const choices = opened.choices.length > 0 ? withPalettes(state.choices, opened.choices)
      : undefined;
    if (opened.outcome !== "counter") {
      lastGiven = givenFiles;
      editor.apply({ type: "verdict", verdict: { kind: opened.outcome, finding: opened.finding,
        lines: opened.lines, note: opened.note, names: givenFiles.names, choices,
        alone: opened.alone } });
      return;
    }
    const work = workOf(givenFiles, opened, newWorkId(Date.now(), Math.random()));
    if (choices) work.choices = choices;
    editor.apply({ type: "open", work, counter: counterOf(givenFiles, opened),
      notes: opened.note });
  }

  // A palette file given while a counter is recoloured is a change to it, or choices.
  function applyPalette({ name, bytes }) {
    const read = core.readPalette({ name, bytes }, tableAt(state.work));
    if (read.finding) {
      editor.apply({ type: "verdict", verdict: { kind: "refused", finding: read.finding,
        lines: [] }, beside: true });
      return;
    }
    if (read.choices.length > 0) {
      editor.apply({ type: "choices", choices: withPalettes(state.choices, read.choices),
        notes: read.note });
      return;
    }
    editor.apply({ type: "edit", edit: tableEdit(read.table, `palette file ${name}`),
      notes: [`Applied ${name} as one change; Undo takes it back.`, read.note].join(" ")
        .trim() });
  }

  async function takeFiles(fileList) {
    const files = Array.from(fileList);
    const palettes = files.filter(isPaletteFile);
    if (state.work && palettes.length === files.length) {
      const read = await readAll(palettes);
      if (read) palettes.forEach((file, i) => applyPalette({ name: file.name, bytes: read[i] }));
      return;
    }
    if (hasUnsavedChanges() && !window.confirm("Your changes to the colours are not downloaded " +
        "yet. Start over with the new files and lose them?")) {
      return;
    }
    const started = performance.now();
    // Work kept in storage is not lost: it is offered back beside the new files.
    const setAside = state.work !== null && keeper.isKept(state.work);
    // Palettes are always read; like the console programs, nothing else is read when the count
    // of the other files is wrong.
    const others = files.length - palettes.length;
    const readable = files.filter((file) => isPaletteFile(file) || others <= 2);
    const read = await readAll(readable);
    if (read) {
      give({ names: files.map((file) => file.name), sheetAt: null,
        inputs: files.map((file) => read[readable.indexOf(file)] ?? new Uint8Array(0)) });
    }
    // Work kept before is offered beside the new files, with the room all kept works take.
    if (setAside || state.work) await keeper.offer(state.work?.id);
    // Read by the benchmark: from the files given to the result shown.
    document.body.dataset.runMilliseconds = String(performance.now() - started);
  }

  const taking = (fileList) => ready.then(() => takeFiles(fileList))
    .catch((error) => failed("read the files", error));

  $("files").addEventListener("change", (event) => {
    const files = Array.from(event.target.files);
    // Emptied, so that picking the same files again (repainted and saved since) is a new choice.
    event.target.value = "";
    if (files.length > 0) taking(files);
  });

  document.addEventListener("dragover", (event) => {
    event.preventDefault();
    document.body.classList.add("dragging");
  });
  document.addEventListener("dragleave", (event) => {
    if (event.relatedTarget === null) document.body.classList.remove("dragging");
  });
  document.addEventListener("drop", (event) => {
    event.preventDefault();
    document.body.classList.remove("dragging");
    if (event.dataTransfer.files.length > 0) taking(event.dataTransfer.files);
  });

  $("which-answers").addEventListener("click", (event) => {
    const button = event.target.closest("button[data-answer]");
    if (!button || !lastGiven) return;
    const { answer } = button.dataset;
    const sheetAt = answer === "first" ? 0 : answer === "second" ? 1 : null;
    try {
      give({ ...lastGiven, sheetAt }, answer);
    } catch (error) {
      failed("take your answer", error);
    }
  });

  document.addEventListener("click", (event) => {
    if (event.target.closest('a[href="#saving"]')) $("saving").open = true;
  });

  // Two prototypes refused together: either one recoloured alone, as the artist chooses.
  $("refusal").addEventListener("click", (event) => {
    const button = event.target.closest("button[data-alone]");
    if (!button || !lastGiven) return;
    const at = Number(button.dataset.alone);
    try {
      give({ names: [lastGiven.names[at]], inputs: [lastGiven.inputs[at]], sheetAt: null });
    } catch (error) {
      failed("open that prototype", error);
    }
  });

  // The game's other counters, to see in the colours being edited.
  $("give-others").addEventListener("click", () => $("other-counters").click());
  $("other-counters").addEventListener("change", (event) => {
    const files = Array.from(event.target.files);
    event.target.value = "";
    if (files.length === 0) return;
    ready.then(async () => {
      const inputs = await readAll(files);
      if (!inputs) return;
      editor.apply({ type: "others",
        others: files.map((file, i) => ({ name: file.name, bytes: inputs[i] })) });
    }).catch((error) => failed("read the other counters", error));
  });

  window.addEventListener("beforeunload", (event) => {
    if (!hasUnsavedChanges()) return;
    event.preventDefault();
    event.returnValue = "";
  });

  // A kept work given back: its files opened again by the core, as when they were given, with
  // its history, versions and choices; never over work in progress without asking.
  async function restore(work, revision) {
    if (hasUnsavedChanges() && !window.confirm("Your changes to the colours are not downloaded " +
        "yet, nor kept. Put the kept work in their place, and lose them?")) {
      return;
    }
    const started = performance.now();
    const names = work.givenFiles.names.join(" and ");
    const opened = opening(work.givenFiles);
    if (opened.outcome !== "counter") {
      refuse(`Your work on ${names} cannot be restored: its files no longer make a counter ` +
        `here. ${opened.finding || opened.note}`, opened.lines);
      return;
    }
    // Kept as it stands, before the editor shows it and would save it again.
    keeper.restored(work, revision);
    const when = new Date(work.savedAt).toLocaleString(undefined,
      { dateStyle: "medium", timeStyle: "short" });
    editor.apply({ type: "open", work, counter: counterOf(work.givenFiles, opened),
      notes: `Restored your work on ${names} as it was ${when}.` });
    document.body.dataset.restoreMilliseconds = String(performance.now() - started);
    await keeper.offer(work.id);
  }

  return {
    hasUnsavedChanges,
    restore: (work, revision) => restore(work, revision)
      .catch((error) => failed("restore your work", error)),
  };
}
