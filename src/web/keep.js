"use strict";
// This part: keeping the artist's work in the browser's own storage on this computer
// (IndexedDB), never sent anywhere. After every change the files given (a few kilobytes each),
// their names, the whole history, the versions and the choices are saved; opening the page
// again, or reloading it, offers the unfinished work back. The newest few works are kept.

const KEPT_WORKS = 5;
let storageRefused = false;

function openStore() {
  return new Promise((resolve) => {
    let request;
    try {
      request = indexedDB.open("counterpal", 1);
    } catch {
      resolve(null);
      return;
    }
    request.onupgradeneeded = () => request.result.createObjectStore("works", { keyPath: "id" });
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => resolve(null);
    request.onblocked = () => resolve(null);
  });
}

const store = openStore();

// Runs `body(works)` in one transaction; gives what its last request gave.
async function inStore(mode, body) {
  const database = await store;
  if (!database) throw new Error("this browser keeps no storage for this page");
  return new Promise((resolve, reject) => {
    const transaction = database.transaction("works", mode);
    const request = body(transaction.objectStore("works"));
    transaction.oncomplete = () => resolve(request?.result);
    transaction.onerror = () => reject(transaction.error);
    transaction.onabort = () => reject(transaction.error);
  });
}

const allWorks = async () => (await inStore("readonly", (works) => works.getAll()))
  .sort((first, second) => second.savedAt - first.savedAt);

function recordOfWork() {
  return {
    id: view.workId, savedAt: Date.now(), inputs: given.inputs, names: given.names,
    answers: given.answers, history: view.history.slice(), at: view.at,
    versions: view.versions.map((version) => ({ ...version })),
    choices: { colours: choices.colours, names: choices.names, from: choices.from },
  };
}

// Works waiting to be saved, by their place in storage: the newest state of each.
const unsaved = new Map();
let saving = false;

// Saves the work shown once it holds a change or a version. Changes made while a save is under
// way are saved together when it ends, so that quick changes never queue up behind each other.
function keepWork() {
  if (!view || !given || storageRefused) return;
  if (view.history.length < 2 && view.versions.length === 0) return;
  unsaved.set(view.workId, { record: recordOfWork(), of: view, isNew: !view.kept,
    kept: { table: view.table.slice(), steps: view.history.length } });
  if (!saving) saveUnsaved();
}

async function saveUnsaved() {
  saving = true;
  try {
    while (unsaved.size > 0) {
      const started = performance.now();
      const batch = [...unsaved.values()];
      unsaved.clear();
      await inStore("readwrite", (works) => batch.map(({ record }) => works.put(record)).at(-1));
      // Only a new work makes one too many.
      if (batch.some(({ isNew }) => isNew)) await forgetOldWorks();
      for (const { of, kept } of batch) of.kept = kept;
      // Read by the benchmark and the tests: from a change to the work saved.
      document.body.dataset.saveMilliseconds = String(performance.now() - started);
      document.body.dataset.savedSteps = String(batch.at(-1).kept.steps);
    }
  } catch (error) {
    storageRefused = true;
    unsaved.clear();
    $("keep-note").textContent = "This browser does not let the page keep your work on this " +
      `computer (${error.message || error.name}), so it stays only while the page is open: ` +
      "download what you want to keep as you go.";
  } finally {
    saving = false;
  }
}

// Only the newest few works are kept.
async function forgetOldWorks() {
  const old = (await allWorks()).slice(KEPT_WORKS);
  if (old.length > 0) await inStore("readwrite", (works) => old.map((w) => works.delete(w.id)).at(-1));
}

// Whether the colours as they stand are in storage, to be offered back.
function isKept() {
  return !storageRefused && Boolean(view?.kept) && view.kept.steps === view.history.length &&
    sameColours(view.kept.table, view.table);
}

// --- Unfinished work -----------------------------------------------------------------------

const whenOf = (time) => new Date(time).toLocaleString(undefined,
  { dateStyle: "medium", timeStyle: "short" });

function describeWork(work) {
  const files = work.names.join(" and ");
  const changes = work.history.length - 1;
  const versions = work.versions?.length ?? 0;
  return `${files}: ${changes} ${changes === 1 ? "change" : "changes"}` +
    (versions ? `, ${versions} ${versions === 1 ? "version" : "versions"}` : "") +
    `, last ${whenOf(work.savedAt)}`;
}

async function offerKeptWork() {
  let works = [];
  try {
    works = await allWorks();
  } catch {
    return; // said at the first change, when there is work to keep
  }
  const current = view?.workId;
  works = works.filter((work) => work.id !== current);
  $("restore").hidden = works.length === 0;
  $("kept-works").replaceChildren(...works.map((work) => {
    const item = document.createElement("li");
    const text = document.createElement("span");
    text.textContent = describeWork(work);
    const button = (label, act) => {
      const element = document.createElement("button");
      element.type = "button";
      element.textContent = label;
      element.addEventListener("click", act);
      return element;
    };
    item.append(text, " ", button("Restore", () => restoreWork(work)), " ",
      button("Forget it", () => forgetWork(work)));
    return item;
  }));
}

async function forgetWork(work) {
  try {
    await inStore("readwrite", (works) => works.delete(work.id));
  } finally {
    await offerKeptWork();
  }
}

// Gives the kept files again, as the artist gave them, then puts the history, the versions and
// the choices back; never over work in progress without asking.
async function restoreWork(work) {
  if (hasUnsavedChanges() && !window.confirm("Your changes to the colours are not downloaded " +
      "yet, nor kept. Put the kept work in their place, and lose them?")) {
    return;
  }
  const started = performance.now();
  startOver();
  code = await counterCode;
  await give(work.inputs, work.names, work.answers ?? {});
  if (!view) return;
  if (work.choices?.colours.length) keepChoices(work.choices, work.choices.from);
  view.workId = work.id;
  view.history = work.history;
  view.at = work.at;
  view.table = view.history[view.at].table.slice();
  view.versions = work.versions ?? [];
  historyMoved();
  showVersions();
  $("notes").textContent = `Restored your work on ${work.names.join(" and ")} as it was ` +
    `${whenOf(work.savedAt)}.`;
  document.body.dataset.restoreMilliseconds = String(performance.now() - started);
  await offerKeptWork();
}

offerKeptWork();
