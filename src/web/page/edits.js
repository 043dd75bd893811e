// Every kind of change the artist makes to the colours, as a value: its label in the history
// (given the selection's label, "entries 10–73"), the key under which quick repeats are one
// step, and `make(core, table, entries)`, which gives the new table and what the page says of
// it. `entries` are the selected entries, in order. An edit of the whole table (`whole`) needs
// no selection. Adding a kind of change is adding one function here.
import { coloursOfEntries, hexOfRgb } from "./colours.js";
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

// Why a part's colour is not the one asked for, in a few words.
function whyNotAsked({ room, broughtIntoSrgb, shades }, count) {
  if (room !== "enough") return `its ${shades} shades need room ${room} to stay apart and in order`;
  return `${broughtIntoSrgb} of its ${count} colours are more saturated than a screen shows ` +
    "there";
}

// What a part was given when it is not the colour asked for: the colour, why, and the way to
// the one asked for ({ sentence, flatten }); null when it is the one asked for.
export function givenNotAsked(rgb, moved, count) {
  if (count < 2 || !moved.missed) return null;
  const asked = hexOfRgb(rgb);
  const given = hexOfRgb(moved.average);
  return {
    sentence: `Gave ${given}, not ${asked}: ${whyNotAsked(moved, count)}. For ${asked} itself, ` +
      "select fewer shades, or give every shade that one colour:",
    short: `${given}, not ${asked}: ${whyNotAsked(moved, count)}`,
    flatten: asked,
  };
}

// The selection moved as one part so that its average is `rgb`; `named` is how the history
// names the colour (a choice's name, say). One entry takes `rgb` itself; a part that cannot
// (its shades need room, or a screen cannot show them) says so, in the history too.
export const colourEdit = (rgb, { named = hexOfRgb(rgb), key = null } = {}) => ({
  key,
  label: (selected, made) => `${selected} \u2192 ${made?.notAsked?.short ?? named}`,
  make: (core, table, entries) => {
    const moved = core.recolour(table, entries, rgb);
    const notAsked = givenNotAsked(rgb, moved, entries.length);
    return { table: moved.table, notAsked,
      adjusted: notAsked ?? { sentence: adjustedSentence(rgb, moved, entries.length) } };
  },
});

// Every selected entry given one colour, exactly.
export const flattenEdit = (rgb) => ({
  key: null,
  label: (selected) => `${selected} \u2192 ${hexOfRgb(rgb)} each`,
  make: (core, table, entries) => {
    const out = table.slice();
    for (const entry of entries) out.set(rgb, entry * 3);
    return { table: out };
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
  make: (core, table, entries) =>
    ({ table: core.takeShades(table, entries, coloursOfEntries(table, source)).table }),
});

// Colours pasted (3 bytes each): as many as the entries, each to its entry in order; otherwise
// the entries take them as shades, in lightness order.
export const pasteEdit = (colours) => {
  const count = colours.length / 3;
  return {
    key: null,
    label: (selected) => `${selected} \u2192 ${count} ${count === 1 ? "colour" : "colours"} pasted`,
    make: (core, table, entries) => {
      if (count === entries.length) {
        const out = table.slice();
        entries.forEach((entry, i) => out.set(colours.subarray(i * 3, i * 3 + 3), entry * 3));
        return { table: out };
      }
      return { table: core.takeShades(table, entries, colours).table,
        adjusted: { sentence: `${entries.length} entries took the ${count} colours pasted as ` +
          "shades, in order of lightness." } };
    },
  };
};

export const fitEdit = (choices, from, { nearest = false } = {}) => ({
  key: null,
  label: (selected, made) => `${selected} fitted to ${from}` +
    (nearest ? ", each to its nearest" : "") + (made ? `: ${made.did}` : ""),
  make: (core, table, entries) => {
    const fitted = core.fit(table, entries, choices, !nearest);
    const did = `${fitted.shades} ${fitted.shades === 1 ? "shade" : "shades"} \u2192 ` +
      `${fitted.colours} ${fitted.colours === 1 ? "colour" : "colours"} of ${from}`;
    return { table: fitted.table, did, adjusted: { sentence: `Fitted: ${did}.` } };
  },
});

// A whole table: a palette file's, a version's, the colours given.
export const tableEdit = (table, label) => ({
  key: null,
  whole: true,
  label: () => label,
  make: () => ({ table }),
});
