// Colours as the page writes and reads them: "#rrggbb", and tables of 256 red, green, blue
// triples. Pure functions; every colour computed comes from the counter code.

export const WIDTH = 64;
export const HEIGHT = 34;
export const ENTRIES = 256;

export const hexOfRgb = (rgb) =>
  "#" + Array.from(rgb, (value) => value.toString(16).padStart(2, "0")).join("");

export const colourAt = (table, entry) => table.subarray(entry * 3, entry * 3 + 3);
export const hexOf = (table, entry) => hexOfRgb(colourAt(table, entry));

// [red, green, blue] of "#rrggbb" (or "rrggbb", as palette sites copy them); null for anything
// else.
export function rgbOfHex(text) {
  const digits = /^#?([0-9a-f]{6})$/i.exec(text.trim());
  if (!digits) return null;
  const value = parseInt(digits[1], 16);
  return [value >> 16, (value >> 8) & 0xff, value & 0xff];
}

export function coloursOfEntries(table, entries) {
  const colours = new Uint8Array(entries.length * 3);
  entries.forEach((entry, i) => colours.set(colourAt(table, entry), i * 3));
  return colours;
}
