// The Windows guide as a newcomer opens it, on a laptop and on a phone: it begins with the first
// steps and the whole path from the game's file back into the game, says nothing of building or
// of other systems, shows its pictures, and nothing in it scrolls sideways.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import test from "node:test";

import { ready, withBrowser } from "./browser.mjs";
import { env } from "./shared.mjs";

const guidePath = process.env.COUNTERPAL_GUIDE;

test("the guide opens with the path and is for Windows alone", () => {
  const text = readFileSync(guidePath, "utf8");
  const path = text.indexOf("From the game's file back into the game");
  assert.ok(path > 0 && path < text.indexOf("Getting it"), "the path comes first");
  for (const step of ["Take the prototype", "Get a swatch sheet", "Paint it", "Make the counter",
    "Put it in the game"]) {
    assert.ok(text.indexOf(step) > path, `the path: ${step}`);
  }
  for (const word of [/cmake/i, /linux/i, /apt-get/, /\.\/build/, /not checked on a real/]) {
    assert.doesNotMatch(text, word);
  }
  const ids = new Set([...text.matchAll(/ id="([^"]+)"/g)].map((match) => match[1]));
  for (const [, target] of text.matchAll(/href="#([^"]*)"/g)) {
    assert.ok(ids.has(target), `a link to #${target} finds its section`);
  }
});

test("the guide fits a phone's width and shows its pictures", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser) => {
    for (const [name, viewport] of [["phone", { width: 390, height: 844 }],
      ["laptop", { width: 1280, height: 800 }]]) {
      const context = await browser.newContext({ viewport });
      const page = await context.newPage();
      await page.goto(pathToFileURL(guidePath).href);
      await page.waitForLoadState("load");
      const overflow = await page.evaluate(() =>
        document.documentElement.scrollWidth - document.documentElement.clientWidth);
      assert.ok(overflow <= 0, `${name}: nothing scrolls sideways (${overflow} px too wide)`);
      const wide = await page.$$eval("table, pre, img", (elements) => elements
        .filter((element) => element.scrollWidth > element.clientWidth + 1 ||
          element.getBoundingClientRect().right > document.documentElement.clientWidth)
        .map((element) => element.outerHTML.slice(0, 80)));
      assert.deepEqual(wide, [], `${name}: every table, code block and picture fits`);
      const missing = await page.$$eval("img", (images) => images
        .filter((image) => !image.complete || image.naturalWidth === 0).map((image) => image.src));
      assert.deepEqual(missing, [], `${name}: every picture shows`);
      await page.screenshot({ path: join(env.screenshots, `guide-${name}.png`) });
      await context.close();
    }
  });
});
