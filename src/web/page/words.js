// What the page says of the state, in the artist's words: the selection, what is pointed at, the
// captions. Pure functions of the state's parts.
import { hexOf } from "./colours.js";
import { runsOf, sortedEntries } from "./selection.js";

export const HINT_NOTHING_SELECTED = "Click a pixel of the new counter, a cell of its colour " +
  "table or a swatch of the sheet to choose a colour to change. Double-click the counter for " +
  "the whole part; in the table, Shift-click takes a range and Ctrl-click adds one.";

export const WAITING_FOR_SHADES = "Now click the part whose shades to take: on the new counter " +
  "the whole part under the pointer, in its colour table or on the sheet the row of shades. " +
  "Esc or the button again stops.";

export function swatchPlace(swatch) {
  return `the swatch pixel at column ${swatch.column}, row ${swatch.row} from the top ` +
    `(${swatch.region})`;
}

export function describeSelection(selection, table, swatches) {
  const entries = sortedEntries(selection);
  if (entries.length === 0) return HINT_NOTHING_SELECTED;
  if (entries.length === 1) {
    const swatch = swatches.get(entries[0]);
    return `Palette entry ${entries[0]} selected, ${hexOf(table, entries[0])}: set by the ` +
      `swatch pixel at column ${swatch.column}, row ${swatch.row} from the top (${swatch.region}).`;
  }
  return `${entries.length} palette entries selected (${runsOf(entries)}): they change as one ` +
    "part, each keeping its lightness against the others.";
}

// "#3a7bd5 (before: #112233)": an entry's colour now and in the prototype.
function coloursNow(entry, table, before) {
  const now = hexOf(table, entry);
  const was = hexOf(before, entry);
  return now === was ? `${now} (as before)` : `${now} (before: ${was})`;
}

function pixelsOf(entry, pixels, outlined) {
  if (!pixels) return "";
  const count = pixels.reduce((sum, each) => sum + (each === entry ? 1 : 0), 0);
  if (count === 0) return "; no pixel of the counter has it";
  return `; it colours ${count} ${count === 1 ? "pixel" : "pixels"} of the counter` +
    (outlined ? ", outlined in blue" : "");
}

// What is pointed at ({ on: "counter" | "sheet" | "table", column, row, entry }), said of the
// colours as they are now.
export function pointedSentence(pointed, { table, before, swatches, pixels, outlined }) {
  const { on, column, row, entry } = pointed;
  const swatch = swatches.get(entry);
  if (on === "counter") {
    const where = `Column ${column}, row ${row} from the top`;
    if (entry === null) return `${where}: the page cannot tell its palette entry.`;
    return swatch
      ? `${where}: palette entry ${entry}, ${coloursNow(entry, table, before)}, set by ` +
        `${swatchPlace(swatch)}.`
      : `${where}: palette entry ${entry}, ${hexOf(table, entry)}, kept from the prototype.`;
  }
  if (on === "sheet") {
    if (entry === null) {
      return `Column ${column}, row ${row} of the sheet: not a swatch; counterpal does not ` +
        "read this pixel.";
    }
    return `The swatch pixel at column ${column}, row ${row} from the top (${swatch.region}) ` +
      `sets palette entry ${entry}, ${coloursNow(entry, table, before)}` +
      `${pixelsOf(entry, pixels, outlined)}.`;
  }
  return `Palette entry ${entry}, ${coloursNow(entry, table, before)}, ` +
    (swatch ? `set by ${swatchPlace(swatch)}` : "kept from the prototype") +
    `${pixelsOf(entry, pixels, outlined)}.`;
}

export const POINT_HINT = "Point at a pixel of the counter, or move with the arrow keys, to see " +
  "which palette entry colours it and which swatch sets that entry.";

// The three pictures' captions, for the way the counter came.
export function captionsOf(counter) {
  const { start, prototypeName, otherName } = counter;
  if (start === "palette") {
    return {
      before: `The prototype before: ${prototypeName}`,
      after: `After: counter_NEW.bmp, coloured by ${otherName}`,
      sheet: `swatch_NEW.bmp, painted with the colours of ${otherName}, its swatches outlined`,
    };
  }
  if (start === "alone") {
    return {
      before: `The prototype before: ${prototypeName}`,
      after: `To recolour: ${prototypeName}, its colours as the sheet carries them`,
      sheet: "swatch_NEW.bmp, made from the prototype's colours, its swatches outlined",
    };
  }
  return {
    before: `The prototype before: ${prototypeName}`,
    after: "After: counter_NEW.bmp",
    sheet: `The swatch sheet, ${otherName}, its swatches outlined`,
  };
}
