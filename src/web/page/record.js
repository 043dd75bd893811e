// The record of a work as the browser's storage keeps it, and the work read back from it. A
// record carries its format; a record of any earlier format reads as well as today's, since an
// artist's work outlives the page that kept it. Nothing of a record reaches the page unchecked:
// a record that is not one gives a sentence that says so, naming the work where it can.
//
// Format 2 (today): { format: 2, id, savedAt, revision, givenFiles: { names, inputs, sheetAt },
//   startTable, history: [{ table, label }], at, versions: [{ name, table }],
//   choices: [{ from, colours, names }], locked: [entry] }. `revision` counts the saves of the
//   work, so that a tab saving over another's newer save can tell. `locked` came later in the
//   format: a record without it has no entry locked.
// Format 1 (the page of 2026-12-13 and before, no format field): { id, savedAt, names, inputs,
//   answers: { sheetAt }, history, at, versions, choices: { from, colours, names } }.

export const RECORD_FORMAT = 2;
export const TABLE_BYTES = 256 * 3;
const MOST_CHOICES = 1024;

export function recordOf(work, savedAt, revision) {
  return {
    format: RECORD_FORMAT,
    id: work.id,
    savedAt,
    revision,
    givenFiles: work.givenFiles,
    startTable: work.startTable,
    history: work.history,
    at: work.at,
    versions: work.versions,
    choices: work.choices,
    locked: work.locked,
  };
}

const isText = (value) => typeof value === "string";
const isBytes = (value) => value instanceof Uint8Array;
const isTable = (value) => isBytes(value) && value.length === TABLE_BYTES;
const isListOf = (value, test) => Array.isArray(value) && value.every(test);

// Why a part of a record cannot be read, or "" when it can.
function problemOfFiles(names, inputs) {
  if (!isListOf(names, isText) || names.length < 1 || names.length > 2) {
    return "its files' names are not a list of one or two names";
  }
  if (!isListOf(inputs, isBytes) || inputs.length !== names.length) {
    return "its files are not there as bytes, one for each name";
  }
  return "";
}

function problemOfHistory(history, at) {
  if (!isListOf(history, (step) => step !== null && isTable(step.table) && isText(step.label)) ||
      history.length === 0) {
    return "its history is not a list of colour tables of 256 colours";
  }
  if (!Number.isInteger(at) || at < 0 || at >= history.length) {
    return "the step it stood at is not one of its history";
  }
  return "";
}

function isChoices(choices) {
  return choices !== null && typeof choices === "object" && isText(choices.from) &&
    isBytes(choices.colours) && choices.colours.length % 3 === 0 &&
    choices.colours.length <= MOST_CHOICES * 3 &&
    isListOf(choices.names, isText) && choices.names.length === choices.colours.length / 3;
}

// Records of the first format, as today's shape.
function upgraded(record) {
  if (record.format !== undefined) return record;
  const choices = record.choices;
  return {
    format: 1,
    id: record.id,
    savedAt: record.savedAt,
    revision: 0,
    givenFiles: { names: record.names, inputs: record.inputs,
      sheetAt: record.answers?.sheetAt ?? null },
    startTable: Array.isArray(record.history) ? record.history[0]?.table : undefined,
    history: record.history,
    at: record.at,
    versions: record.versions ?? [],
    choices: choices && choices.colours?.length ? [choices] : [],
  };
}

// What to call a record in a sentence: its files, where they can be read.
export function nameOfRecord(record) {
  const names = record?.givenFiles?.names ?? record?.names;
  if (isListOf(names, isText) && names.length > 0) return `your work on ${names.join(" and ")}`;
  return "a kept work";
}

// How much room a record takes in storage, near enough: its files and its tables.
export function sizeOfRecord(record) {
  const bytes = (value) => (value instanceof Uint8Array ? value.length : 0);
  const list = (value) => (Array.isArray(value) ? value : []);
  const files = list(record?.givenFiles?.inputs ?? record?.inputs);
  const tables = [...list(record?.history), ...list(record?.versions)];
  return [...files, ...tables.map((step) => step?.table)].reduce((sum, value) =>
    sum + bytes(value), 0);
}

// { work, revision } from a record, or { problem } saying why it cannot be read.
export function workOfRecord(stored) {
  if (stored === null || typeof stored !== "object") {
    return { problem: "A kept work cannot be read: it is not a record of work." };
  }
  const record = upgraded(stored);
  const named = nameOfRecord(stored);
  const why = (problem) =>
    ({ problem: `${named[0].toUpperCase()}${named.slice(1)} cannot be read: ${problem}.` });
  if (!Number.isInteger(record.format) || record.format > RECORD_FORMAT) {
    return why(`it was kept by a later release of the page (format ${record.format})`);
  }
  if (!isText(record.id) || record.id === "") return why("it has no name to keep it by");
  if (!Number.isFinite(record.savedAt)) return why("it does not say when it was kept");
  if (!Number.isInteger(record.revision) || record.revision < 0) {
    return why("it does not say how often it was saved");
  }
  const files = record.givenFiles;
  const problem = problemOfFiles(files?.names, files?.inputs) ||
    problemOfHistory(record.history, record.at);
  if (problem) return why(problem);
  if (files.sheetAt !== null && files.sheetAt !== 0 && files.sheetAt !== 1) {
    return why("its answer to which file is the sheet is neither of them");
  }
  if (!isTable(record.startTable)) return why("the colours it started from are not a table");
  if (!isListOf(record.versions, (version) => version !== null && isText(version.name) &&
      isTable(version.table))) {
    return why("its versions are not named colour tables");
  }
  if (!isListOf(record.choices, isChoices)) return why("its palettes of choices are not palettes");
  const locked = record.locked ?? [];
  if (!isListOf(locked, (entry) => Number.isInteger(entry) && entry >= 0 && entry < 256)) {
    return why("its locked entries are not palette entries");
  }
  return {
    revision: record.revision,
    work: {
      id: record.id,
      savedAt: record.savedAt,
      givenFiles: { names: files.names, inputs: files.inputs, sheetAt: files.sheetAt },
      startTable: record.startTable,
      history: record.history.map((step) => ({ table: step.table, label: step.label })),
      at: record.at,
      versions: record.versions.map((version) => ({ name: version.name, table: version.table })),
      choices: record.choices.map((choices) => ({ from: choices.from, colours: choices.colours,
        names: choices.names })),
      locked: [...new Set(locked)].sort((a, b) => a - b),
    },
  };
}
