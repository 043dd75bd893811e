// Keeping the artist's work in the browser's own storage on this computer (IndexedDB), never
// sent anywhere. After every change the work's record (record.js) is saved; opening the page
// again, or reloading it, offers the unfinished work back. This module owns the offer: its
// Restore and Forget it.
import { sameColours, tableAt } from "./history.js";
import { recordOf, workOfRecord } from "./record.js";

const KEPT_WORKS = 5;
const $ = (id) => document.getElementById(id);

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

const whenOf = (time) => new Date(time).toLocaleString(undefined,
  { dateStyle: "medium", timeStyle: "short" });

function describeWork(work) {
  const changes = work.history.length - 1;
  const versions = work.versions.length;
  return `${work.givenFiles.names.join(" and ")}: ${changes} ` +
    `${changes === 1 ? "change" : "changes"}` +
    (versions ? `, ${versions} ${versions === 1 ? "version" : "versions"}` : "") +
    `, last ${whenOf(work.savedAt)}`;
}

// `restore(work)` gives a kept work back to the editor, its files read again by the core.
export function createKeeper({ restore }) {
  const store = openStore();
  let refused = false;
  const kept = new Map(); // by work: what storage holds of it, { table, steps }
  const unsaved = new Map(); // by work id: the newest record waiting to be saved
  let saving = false;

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

  const allRecords = async () => (await inStore("readonly", (works) => works.getAll()))
    .sort((first, second) => second.savedAt - first.savedAt);

  function say(error) {
    refused = true;
    unsaved.clear();
    $("keep-note").textContent = "This browser does not let the page keep your work on this " +
      `computer (${error.message || error.name}), so it stays only while the page is open: ` +
      "download what you want to keep as you go.";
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
        for (const { work } of batch) {
          kept.set(work.id, { table: tableAt(work), steps: work.history.length });
        }
        // Read by the benchmark and the tests: from a change to the work saved.
        document.body.dataset.saveMilliseconds = String(performance.now() - started);
        document.body.dataset.savedSteps = String(batch.at(-1).work.history.length);
      }
    } catch (error) {
      say(error);
    } finally {
      saving = false;
    }
  }

  // Only the newest few works are kept.
  async function forgetOldWorks() {
    const old = (await allRecords()).slice(KEPT_WORKS);
    if (old.length > 0) {
      await inStore("readwrite", (works) => old.map((record) => works.delete(record.id)).at(-1));
    }
  }

  // Saves the work shown once it holds a change or a version. Changes made while a save is under
  // way are saved together when it ends, so that quick changes never queue up behind each other.
  function workChanged(state, changed) {
    const { work } = state;
    if (!work || refused || !["history", "versions", "choices"].some((w) => changed.has(w))) return;
    if (work.history.length < 2 && work.versions.length === 0) return;
    unsaved.set(work.id, { record: recordOf(work, Date.now()), work, isNew: !kept.has(work.id) });
    if (!saving) saveUnsaved();
  }

  // Whether the colours as they stand are in storage, to be offered back.
  function isKept(work) {
    const held = kept.get(work.id);
    return !refused && Boolean(held) && held.steps === work.history.length &&
      sameColours(held.table, tableAt(work));
  }

  // --- Unfinished work -----------------------------------------------------------------------

  async function forget(id) {
    try {
      await inStore("readwrite", (works) => works.delete(id));
    } finally {
      await offer();
    }
  }

  function item(text, buttons) {
    const entry = document.createElement("li");
    const words = document.createElement("span");
    words.textContent = text;
    entry.append(words);
    for (const [label, act] of buttons) {
      const button = document.createElement("button");
      button.type = "button";
      button.textContent = label;
      button.addEventListener("click", act);
      entry.append(" ", button);
    }
    return entry;
  }

  // Every kept work but the one shown, newest first.
  async function offer(currentId = null) {
    let records = [];
    try {
      records = await allRecords();
    } catch {
      return; // said at the first change, when there is work to keep
    }
    const items = [];
    for (const record of records) {
      if (record.id === currentId) continue;
      const read = workOfRecord(record);
      if (read.problem) {
        items.push(item(`${read.problem} It stays kept until you forget it.`,
          [["Forget it", () => forget(record.id)]]));
        continue;
      }
      items.push(item(describeWork(read.work), [
        ["Restore", () => restore(read.work)],
        ["Forget it", () => forget(read.work.id)],
      ]));
    }
    $("restore").hidden = items.length === 0;
    $("kept-works").replaceChildren(...items);
  }

  // A work restored from storage is kept as it stands.
  function restored(work) {
    kept.set(work.id, { table: tableAt(work), steps: work.history.length });
  }

  return { workChanged, isKept, offer, restored };
}
