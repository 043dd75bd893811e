// The task the page's tests give an artist, on the sample prototype: its green uniform made dark
// blue with its shading kept, and its trim gold; and what must hold when it is done.
import assert from "node:assert/strict";

import { assertSameBytes, cellColours, COUNTER_LINK, fileEntries, linkBytes, SHEET_LINK } from
  "./browser.mjs";
import { hex, lightness, oklab } from "./colour_oracle.mjs";
import { native, sample } from "./shared.mjs";

export const DARK_BLUE = [0x1f, 0x3a, 0x70];
export const GOLD = [0xd4, 0xaf, 0x37];
export const TRIM = { column: 0, row: 0 }; // the frame round the counter, entry 150
export const UNIFORM = { column: 2, row: 2 }; // the green field, entries 10-73

export const entries = fileEntries(sample.prototype.bytes);
const used = (test) => [...new Set(entries.flat())].filter(test).sort((a, b) => a - b);
export const uniformEntries = used((e) => e >= 10 && e <= 73);

const hueOf = (rgb) => {
  const [, a, b] = oklab(rgb);
  return (Math.atan2(b, a) * 180 / Math.PI + 360) % 360;
};
const hueApart = (first, second) => Math.min(Math.abs(first - second), 360 - Math.abs(first - second));

// The uniform dark blue with its shading kept, the trim exactly gold, nothing else changed, and
// downloads counterpal agrees with.
export async function assertUniformAndTrim(page, given) {
  const now = await cellColours(page, "palette-after");
  assert.deepEqual(now[150], GOLD, "the trim is gold");
  const ranked = [...uniformEntries].sort((a, b) => lightness(given[a]) - lightness(given[b]) ||
    a - b);
  for (const entry of uniformEntries) {
    assert.ok(hueApart(hueOf(now[entry]), hueOf(DARK_BLUE)) <= 10,
      `entry ${entry} takes the hue: ${hex(now[entry])}`);
  }
  for (let i = 1; i < ranked.length; i += 1) {
    if (String(given[ranked[i]]) === String(given[ranked[i - 1]])) continue;
    assert.ok(lightness(now[ranked[i]]) > lightness(now[ranked[i - 1]]),
      `entry ${ranked[i]} stays lighter than entry ${ranked[i - 1]}`);
  }
  const mean = uniformEntries.reduce((sum, e) => sum + lightness(now[e]), 0) / uniformEntries.length;
  assert.ok(Math.abs(mean - lightness(DARK_BLUE)) <= 0.05, `mean lightness ${mean}`);
  for (let entry = 0; entry < 256; entry += 1) {
    if (entry !== 150 && !uniformEntries.includes(entry)) {
      assert.deepEqual(now[entry], given[entry], `entry ${entry} unchanged`);
    }
  }
  const counter = (await linkBytes(page, COUNTER_LINK)).bytes;
  const sheet = (await linkBytes(page, SHEET_LINK)).bytes;
  assertSameBytes(native([{ name: "swatch_NEW.bmp", bytes: sheet }, sample.prototype]).output,
    counter, "counterpal's counter from the sheet offered");
}
