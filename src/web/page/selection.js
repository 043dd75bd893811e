// What the artist has selected, as palette panels and file lists keep it: a set of palette
// entries and the anchor a Shift-click ranges from. Pure values: each function gives a new
// selection and leaves the one given as it was. Only entries the sheet carries can be selected;
// `carried` is a Set of them.

export const noSelection = () => ({ entries: new Set(), anchor: null });

export const sortedEntries = (selection) => [...selection.entries].sort((a, b) => a - b);

const carriedOf = (entries, carried) => entries.filter((entry) => carried.has(entry));

// `entries` in place of the selection, or added to it (`adding`); `anchor` where a range will
// start from (as it was when not given).
export function selectMany(selection, entries, carried, { adding = false, anchor } = {}) {
  const taken = carriedOf(entries, carried);
  return {
    entries: new Set(adding ? [...selection.entries, ...taken] : taken),
    anchor: anchor === undefined ? selection.anchor : anchor,
  };
}

// One entry alone, or added and taken away (`toggling`); it becomes the anchor.
export function selectOne(selection, entry, carried, { toggling = false } = {}) {
  if (!carried.has(entry)) return selection;
  if (!toggling) return { entries: new Set([entry]), anchor: entry };
  const entries = new Set(selection.entries);
  if (entries.has(entry)) entries.delete(entry);
  else entries.add(entry);
  return { entries, anchor: entry };
}

// The entries from the anchor (or `entry` itself, without one) to `entry`, those the sheet
// carries; added to the selection when `adding`. The anchor stays where it was.
export function selectRange(selection, entry, carried, { adding = false, from } = {}) {
  const start = from ?? selection.anchor ?? entry;
  const [low, high] = start < entry ? [start, entry] : [entry, start];
  const range = Array.from({ length: high - low + 1 }, (_, i) => low + i);
  return selectMany(selection, range, carried, { adding, anchor: start });
}

// The shades of one part as the sheet holds them: the swatches of a sheet row (`swatches` maps
// an entry to its swatch, whose `shades` it shares with its row). An entry not on the sheet is
// alone.
export function rowOf(entry, swatches) {
  const swatch = swatches.get(entry);
  if (!swatch) return [entry];
  const row = [];
  for (const [other, place] of swatches) {
    if (place.shades === swatch.shades) row.push(other);
  }
  return row.sort((a, b) => a - b);
}

// The selected entries grouped by the sheet row that holds them: the parts the artist selected.
export function partsOf(selection, swatches) {
  const parts = new Map();
  for (const entry of sortedEntries(selection)) {
    const shades = swatches.get(entry)?.shades ?? `entry ${entry}`;
    if (!parts.has(shades)) parts.set(shades, []);
    parts.get(shades).push(entry);
  }
  return [...parts.values()];
}

// "2–15, 30": entries in runs.
export function runsOf(entries) {
  const runs = [];
  for (const entry of [...entries].sort((a, b) => a - b)) {
    const last = runs[runs.length - 1];
    if (last && entry === last[1] + 1) last[1] = entry;
    else runs.push([entry, entry]);
  }
  return runs.map(([from, to]) => (from === to ? `${from}` : `${from}\u2013${to}`)).join(", ");
}

// "entry 40", "entries 10–73": the selection, for a step's label.
export function selectionLabel(entries) {
  return `${entries.length === 1 ? "entry" : "entries"} ${runsOf(entries)}`;
}

// Enter and Space select what the cursor is on.
export const isSelectKey = (event) => event.key === "Enter" || event.key === " ";

// Arrow keys step one place, with Shift eight; Home and End go to the row's ends.
const KEY_STEPS = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
export const SHIFT_STEP = 8;

// Where a key moves a cursor at `at` ({ column, row }) in a grid of `width` by `height`; null for
// a key that moves nothing.
export function keyMove({ key, shiftKey }, { column, row }, width, height) {
  if (key === "Home") return { column: 0, row };
  if (key === "End") return { column: width - 1, row };
  const step = KEY_STEPS[key];
  if (!step) return null;
  const size = shiftKey ? SHIFT_STEP : 1;
  return {
    column: Math.min(Math.max(column + step[0] * size, 0), width - 1),
    row: Math.min(Math.max(row + step[1] * size, 0), height - 1),
  };
}
