// Keeping the artist's work in the browser's own storage on this computer (IndexedDB), never
// sent anywhere, until the artist forgets it. After every change the work's record (record.js)
// is saved; opening the page again offers every kept work back. A work open in two tabs stays
// one: each save says which revision it follows, a tab that finds a newer one takes it (keeping
// its own colours as a version when it had changed them too), and the tabs tell each other of
// each save. When storage runs short the page asks which work to forget, and forgets none by
// itself. This module owns the offer of kept works: its Restore and Forget it.
import { sameColours, tableAt } from "./history.js";
import { RECORD_FORMAT, recordOf, sizeOfRecord, workOfRecord } from "./record.js";

const DATABASE = "counterpal";
const WORKS = "works";
const $ = (id) => document.getElementById(id);

// The page's storage: the database, and its store of works made where it is missing (another
// page opened from a file shares the database, and may have left it without one).
function openStore() {
  const opened = (version) => new Promise((resolve, reject) => {
    const request = version === undefined ? indexedDB.open(DATABASE)
      : indexedDB.open(DATABASE, version);
    request.onupgradeneeded = () => {
      if (!request.result.objectStoreNames.contains(WORKS)) {
        request.result.createObjectStore(WORKS, { keyPath: "id" });
      }
    };
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
    request.onblocked = () => reject(new Error("another tab holds the storage open"));
  });
  return (async () => {
    const database = await opened();
    if (database.objectStoreNames.contains(WORKS)) return database;
    const version = database.version + 1;
    database.close();
    return opened(version);
  })();
}

const whenOf = (time) => new Date(time).toLocaleString(undefined,
  { dateStyle: "medium", timeStyle: "short" });

export const sizeInWords = (bytes) => (bytes < 1000 ? `${bytes} bytes`
  : bytes < 1e6 ? `${(bytes / 1000).toFixed(1)} KB` : `${(bytes / 1e6).toFixed(1)} MB`);

function describeWork(work) {
  const changes = work.history.length - 1;
  const versions = work.versions.length;
  return `${work.givenFiles.names.join(" and ")}: ${changes} ` +
    `${changes === 1 ? "change" : "changes"}` +
    (versions ? `, ${versions} ${versions === 1 ? "version" : "versions"}` : "") +
    `, last ${whenOf(work.savedAt)}`;
}

const isQuota = (error) => error?.name === "QuotaExceededError";

// `restore(work)` gives a kept work back; `adopt({ work, revision, ownKept })` gives the editor the
// newer record another tab kept of the work it shows; `say(text)` tells the artist.
export function createKeeper({ restore, adopt, say }) {
  let store = null;
  let refused = null; // why this browser keeps nothing for the page
  const kept = new Map(); // by work: what storage holds of it, { table, steps, revision }
  const unsaved = new Map(); // by work id: the newest state waiting to be saved
  let saving = false;
  let short = false; // storage ran out of room: the artist is asked which work to forget
  const tabs = "BroadcastChannel" in window ? new BroadcastChannel("counterpal-works") : null;

  const database = () => {
    store ??= openStore();
    return store;
  };

  // Runs `body(works, give)` in one transaction; gives what `body` gave. What a request throws
  // (a full disk, for one) ends the transaction and is the failure said, not the abort it causes.
  function transaction(mode, body) {
    return database().then((opened) => new Promise((resolve, reject) => {
      const done = opened.transaction(WORKS, mode);
      let result;
      let thrown = null;
      const give = (value) => {
        result = value;
      };
      const guarded = (act) => (...args) => {
        try {
          act(...args);
        } catch (error) {
          thrown = error;
          done.abort();
        }
      };
      guarded(body)(done.objectStore(WORKS), give, guarded);
      done.oncomplete = () => resolve(result);
      done.onerror = () => reject(thrown ?? done.error);
      done.onabort = () => reject(thrown ?? done.error);
    }));
  }

  const allRecords = () => transaction("readonly", (works, give) => {
    const request = works.getAll();
    request.onsuccess = () => give(request.result);
  });

  const recordNamed = (id) => transaction("readonly", (works, give) => {
    const request = works.get(id);
    request.onsuccess = () => give(request.result);
  });

  // Saves a record that follows `revision`, unless storage holds a later one than that (another
  // tab saved the work meanwhile): then nothing is written and that record comes back.
  const saveFollowing = (record, revision) => transaction("readwrite", (works, give, guarded) => {
    const request = works.get(record.id);
    request.onsuccess = guarded(() => {
      const stored = request.result;
      const storedRevision = stored?.revision ?? 0;
      if (stored && (stored.format > RECORD_FORMAT || storedRevision > revision)) {
        give({ stored });
        return;
      }
      works.put({ ...record, revision: revision + 1 });
      give({ revision: revision + 1 });
    });
  });

  function sayRefused(error) {
    refused = error;
    unsaved.clear();
    say("This browser does not let the page keep your work on this computer " +
      `(${error.message || error.name}), so it stays only while the page is open: download what ` +
      "you want to keep as you go.");
  }

  // What storage holds of a work, enough to tell whether the work as shown differs from it.
  const summaryOf = (work) => JSON.stringify([work.history.length, work.at,
    work.versions.map((version) => version.name), work.choices.map((choices) => choices.from)]);

  function markKept(work, revision) {
    kept.set(work.id, { table: tableAt(work), steps: work.history.length,
      summary: summaryOf(work), revision });
  }

  // Whether storage holds the work exactly as it is shown.
  const keptWhole = (work) => isKept(work) && kept.get(work.id).summary === summaryOf(work);

  // A newer record of a work this tab shows, kept by another tab: taken, with this tab's own
  // colours kept as a version when it had changed them since.
  async function takeNewer(stored, work) {
    const read = workOfRecord(stored);
    if (read.problem) {
      say(`${read.problem} This tab's work stays as it is; keep it as a version or download it.`);
      return;
    }
    const ownKept = !isKept(work);
    markKept(read.work, read.revision);
    adopt({ work: read.work, ownKept });
  }

  async function saveUnsaved() {
    saving = true;
    let waiting = [];
    try {
      while (unsaved.size > 0 && !short) {
        const started = performance.now();
        const batch = [...unsaved.values()];
        unsaved.clear();
        waiting = [...batch];
        for (const { work } of batch) {
          const revision = kept.get(work.id)?.revision ?? 0;
          const saved = await saveFollowing(recordOf(work, Date.now(), revision), revision);
          waiting.shift();
          if (saved.stored) {
            await takeNewer(saved.stored, work);
            continue;
          }
          markKept(work, saved.revision);
          tabs?.postMessage({ id: work.id, revision: saved.revision });
        }
        // Read by the benchmark and the tests: from a change to the work saved.
        document.body.dataset.saveMilliseconds = String(performance.now() - started);
        document.body.dataset.savedSteps = String(batch.at(-1).work.history.length);
      }
    } catch (error) {
      // What was not saved waits for room, unless a newer state of it waits already.
      for (const entry of waiting) {
        if (!unsaved.has(entry.work.id)) unsaved.set(entry.work.id, entry);
      }
      if (isQuota(error)) await askForRoom(error);
      else sayRefused(error);
    } finally {
      saving = false;
    }
  }

  // Storage is full: which work to forget is the artist's to say, never the page's.
  async function askForRoom(error) {
    short = true;
    say("This browser has no room left to keep your work on this computer " +
      `(${error.message || error.name}). Forget a kept work you no longer need, in Unfinished ` +
      "work, and your changes are kept again; or download what you want to keep as you go.");
    document.body.dataset.storageShort = "";
    await offer();
  }

  // Saves the work shown once it holds a change or a version. Changes made while a save is under
  // way are saved together when it ends, so that quick changes never queue up behind each other.
  function workChanged(state, changed) {
    const { work } = state;
    const keptParts = ["history", "versions", "choices", "locked"];
    if (!work || refused || !keptParts.some((what) => changed.has(what))) return;
    if (work.history.length < 2 && work.versions.length === 0) return;
    // A work taken from another tab is kept already: saving it again would bounce between tabs.
    if (keptWhole(work)) return;
    unsaved.set(work.id, { work });
    if (!saving) saveUnsaved();
  }

  // Whether the colours as they stand are in storage, to be offered back.
  function isKept(work) {
    const held = kept.get(work.id);
    return !refused && Boolean(held) && held.steps === work.history.length &&
      sameColours(held.table, tableAt(work));
  }

  // Another tab saved a work: this tab takes it when it shows that work.
  function heardOf({ id, revision }, shown) {
    const held = kept.get(id);
    if (!shown || shown.id !== id || (held && held.revision >= revision)) return;
    recordNamed(id).then((stored) => stored && takeNewer(stored, shown))
      .catch((error) => say(`The page could not read what your other tab kept (${error.message ||
        error.name}); this tab's work stays as it is.`));
  }

  // --- Unfinished work -----------------------------------------------------------------------

  async function forget(id) {
    try {
      await transaction("readwrite", (works) => works.delete(id));
      if (short) {
        short = false;
        delete document.body.dataset.storageShort;
        say("");
      }
    } catch (error) {
      say(`The page could not forget that work (${error.message || error.name}). Reload the ` +
        "page and try again.");
    }
    await offer();
    if (unsaved.size > 0 && !saving) saveUnsaved();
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

  // Every kept work but the one shown, newest first, and the room they take. A record the page
  // cannot read is named, set aside, and forgotten only when the artist says so.
  async function offer(currentId = null) {
    let records = [];
    try {
      records = await allRecords();
    } catch (error) {
      if (!refused) sayRefused(error);
      return;
    }
    records.sort((first, second) => (second.savedAt ?? 0) - (first.savedAt ?? 0));
    const items = [];
    for (const record of records) {
      if (record?.id === currentId) continue;
      const read = workOfRecord(record);
      if (read.problem) {
        items.push(item(`${read.problem} It is set aside until you forget it.`,
          [["Forget it", () => forget(record.id)]]));
        continue;
      }
      items.push(item(describeWork(read.work), [
        ["Restore", () => restore(read.work, read.revision)],
        ["Forget it", () => forget(read.work.id)],
      ]));
    }
    const room = records.reduce((sum, record) => sum + sizeOfRecord(record), 0);
    $("kept-room").textContent = records.length === 0 ? "" : `${records.length} ` +
      `${records.length === 1 ? "work is" : "works are"} kept here, taking about ` +
      `${sizeInWords(room)} of this browser's storage.` +
      (items.length === 0 ? " No other work is kept." : "");
    // While a counter is recoloured its own room is told too; before, only works to restore.
    $("restore").hidden = items.length === 0 && !(currentId && records.length > 0);
    $("kept-works").replaceChildren(...items);
  }

  // A work restored from storage is kept as it stands.
  function restored(work, revision) {
    markKept(work, revision);
  }

  return {
    workChanged, isKept, offer, restored,
    listen: (shown) => tabs?.addEventListener("message", (event) => heardOf(event.data, shown())),
  };
}
