// Every kind of change the artist makes to the colours, as a value: its label in the history
// (given the selection's label, "entries 10–73"), the key under which quick repeats are one
// step, and `make(core, table, entries)`, which gives the new table and what the page says of
// it. `entries` are the selected entries, in order. An edit of the whole table (`whole`) needs
// no selection. Adding a kind of change is adding one function here.
import { hexOfRgb } from "./colours.js";
import { runsOf } from "./selection.js";

// What moving the selection to `rgb` took beyond the move, in words; "" when nothing.
export function adjustedSentence(rgb, { narrowed, broughtIntoSrgb }, count) {
  const said = [];
  if (narrowed) {
    said.push("the shades' spread of lightness was narrowed to fit between black and white");
  }
  if (broughtIntoSrgb > 0) {
    said.push(`${broughtIntoSrgb} of the ${count} colours lost some saturation to fit what a ` +
      "screen shows");
  }
  return said.length ? `To reach ${hexOfRgb(rgb)}, ${said.join(", and ")}.` : "";
}

// The selection moved as one part so that its average is `rgb`; `named` is how the history
// names the colour (a choice's name, say).
export const colourEdit = (rgb, { named = hexOfRgb(rgb), key = null } = {}) => ({
  key,
  label: (selected) => `${selected} \u2192 ${named}`,
  make: (core, table, entries) => {
    const moved = core.recolour(table, entries, rgb);
    return { table: moved.table, adjusted: adjustedSentence(rgb, moved, entries.length) };
  },
});

// A slider moved: one step however many key presses, while they come quickly.
export const sliderEdit = (slider, rgb, shown) => ({
  ...colourEdit(rgb, { key: slider }),
  label: (selected) => `${selected}: ${slider} ${shown}`,
});

export const rampEdit = (dark, light, bend) => ({
  key: null,
  label: (selected) => `${selected} \u2192 a ramp from ${hexOfRgb(dark)} to ${hexOfRgb(light)}` +
    (bend ? `, bent ${bend}\u00b0` : ""),
  make: (core, table, entries) => ({ table: core.ramp(table, entries, dark, light, bend).table }),
});

// The shades of the entries `source`, darkest to darkest.
export const shadesEdit = (source) => ({
  key: null,
  label: (selected) => `${selected} \u2192 the shades of entries ${runsOf(source)}`,
  make: (core, table, entries) => ({ table: core.takeShades(table, entries, source).table }),
});

export const fitEdit = (choices, from) => ({
  key: null,
  label: (selected) => `${selected} fitted to ${from}`,
  make: (core, table, entries) => ({ table: core.fit(table, entries, choices).table }),
});

// A whole table: a palette file's, a version's, the colours given.
export const tableEdit = (table, label) => ({
  key: null,
  whole: true,
  label: () => label,
  make: () => ({ table }),
});
