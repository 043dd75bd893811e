// A work as the page begins it from the files given, and the counter the core read of them.
// Pure values.

export const STARTING_LABEL = "the colours given";

// A name for a work in storage, unique enough among an artist's works.
export const newWorkId = (time, random) => `${time}-${random.toString(36).slice(2)}`;

// `givenFiles`: { names, inputs, sheetAt } as the artist gave them; `opened`: what the core
// opened of them, a counter.
export function workOf(givenFiles, opened, id) {
  return {
    id,
    savedAt: null,
    givenFiles,
    startTable: opened.table,
    history: [{ table: opened.table, label: STARTING_LABEL }],
    at: 0,
    versions: [],
    choices: [],
    locked: [], // entries no change may touch, in increasing order
  };
}

export function counterOf(givenFiles, opened) {
  const { names, inputs } = givenFiles;
  return {
    start: opened.start,
    prototype: inputs[opened.prototypeAt],
    prototypeName: names[opened.prototypeAt],
    otherName: opened.start === "alone" ? "swatch_NEW.bmp" : names[opened.otherAt],
    sheet: opened.sheet,
    sheetPixels: opened.sheetPixels.length > 0 ? opened.sheetPixels : null,
    pixels: opened.entries.length > 0 ? opened.entries : null,
    unshown: opened.unshown,
    before: opened.before,
    lines: opened.lines,
    note: opened.note,
  };
}
