// The workbench, in Debian's Chromium driven by Playwright, acted on as a person acts: at the
// coordinates they see, never scrolling for them. The counter, its table and the colour on one
// screen; nothing moving under the pointer; the sample's uniform made dark blue and its trim gold
// with four pointer actions and no scroll on a laptop, or ten taps on a phone; the colour typed
// the colour given, or the page saying why; and no accessibility violation in any state.
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import test from "node:test";

import {
  assertNothingLeft, canvasPixels, cellColours, givePair, givePrototype, open, pick, ready,
  selectedEntries, showPanel, withBrowser,
} from "./browser.mjs";
import { hex } from "./colour_oracle.mjs";
import { env, need, sample } from "./shared.mjs";
import { assertUniformAndTrim, DARK_BLUE, entries, GOLD, TRIM, UNIFORM, uniformEntries } from
  "./task.mjs";

const LAPTOPS = [{ width: 1280, height: 800 }, { width: 1366, height: 768 }];
const PHONE = { width: 390, height: 844 };

// Where an element is on the screen now, and whether a person sees it there: inside the window
// and on top at its middle.
function seen(page, selector) {
  return page.locator(selector).evaluate((element) => {
    const box = element.getBoundingClientRect();
    const middle = [box.left + box.width / 2, box.top + box.height / 2];
    return { left: box.left, top: box.top, width: box.width, height: box.height,
      inView: box.top >= 0 && box.left >= 0 && box.bottom <= innerHeight &&
        box.right <= innerWidth,
      onTop: element.contains(document.elementFromPoint(...middle)) };
  });
}

// The middle of a counter pixel on the new counter, as the screen shows it now.
async function pixelPoint(page, { column, row }) {
  const box = await seen(page, "#after");
  return { x: box.left + 1 + (column + 0.5) * ((box.width - 2) / 64),
    y: box.top + 1 + (row + 0.5) * ((box.height - 2) / 34) };
}

const scrolled = (page) => page.evaluate(() => [scrollX, scrollY]);
const elementAt = (page, { x, y }) => page.evaluate(([left, top]) =>
  document.elementFromPoint(left, top)?.id ?? "", [x, y]);

test("on a laptop: the counter, its table, the sentences and the colour on one screen", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    for (const viewport of [{ width: 1280, height: 720 }, ...LAPTOPS]) {
      const { page, context } = await open(browser, origins["from disk"], viewport);
      await givePair(page);
      const counter = await seen(page, "#after");
      assert.ok(counter.width >= 4 * 64 + 2, `${viewport.width}: the counter at 4x or more`);
      for (const selector of ["#after", "#palette-after", "#selection", "#colour-text", "#hue",
        "#saturation", "#lightness", "#undo", "#redo", "#pointed"]) {
        const where = await seen(page, selector);
        assert.ok(where.inView && where.onTop,
          `${viewport.width}x${viewport.height}: ${selector} in view (${JSON.stringify(where)})`);
      }
      assert.deepEqual(await scrolled(page), [0, 0]);
      await page.screenshot({ path: join(env.screenshots,
        `workbench-${viewport.width}x${viewport.height}.png`) });
      await context.close();
    }
  });
});

// Four pointer actions: a double-click on the uniform, a click in the colour field, a
// double-click on the trim, a click in the colour field; the colours typed.
test("the uniform dark blue and the trim gold with four pointer actions and no scroll", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    for (const viewport of LAPTOPS) {
      const { page, seen: requests, context } = await open(browser, origins["from disk"],
        viewport);
      await givePrototype(page);
      const given = await cellColours(page, "palette-after");
      const counterAt = await seen(page, "#after");
      const still = async (what) => {
        assert.deepEqual(await scrolled(page), [0, 0], `${what}: the page stays where it is`);
        const now = await seen(page, "#after");
        assert.deepEqual([now.left, now.top, now.width], [counterAt.left, counterAt.top,
          counterAt.width], `${what}: the counter stays where it is`);
      };
      let actions = 0;
      const doubleClick = async (pixel) => {
        const at = await pixelPoint(page, pixel);
        assert.equal(await elementAt(page, at), "after", "the counter is under the pointer");
        actions += 1;
        await page.mouse.dblclick(at.x, at.y);
      };
      const colour = async (rgb) => {
        const field = await seen(page, "#colour-text");
        assert.ok(field.inView && field.onTop, "the colour field is in view");
        actions += 1;
        await page.mouse.click(field.left + field.width / 2, field.top + field.height / 2);
        await page.keyboard.type(hex(rgb));
        await page.keyboard.press("Enter");
      };
      await doubleClick(UNIFORM);
      assert.deepEqual(await selectedEntries(page), uniformEntries, "the whole uniform");
      await still("a part selected");
      await colour(DARK_BLUE);
      await still("a colour given");
      await doubleClick(TRIM);
      assert.deepEqual(await selectedEntries(page), [150], "the trim");
      await colour(GOLD);
      await still("another colour given");
      assert.equal(actions, 4);
      await assertUniformAndTrim(page, given);
      // The trim, one pixel wide, shows its gold where it is selected and outlined.
      const drawn = await canvasPixels(page, "after");
      for (const [column, row] of [[0, 0], [30, 0], [63, 20], [10, 33]]) {
        assert.deepEqual(drawn[row][column], GOLD, `the trim at (${column}, ${row})`);
      }
      await page.screenshot({ path: join(env.screenshots,
        `workbench-task-${viewport.width}x${viewport.height}.png`) });
      assertNothingLeft(requests, origins["from disk"]);
      await context.close();
    }
  });
});

test("on a phone: the uniform and the trim in ten taps or fewer, the counter always there", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    const { page, seen: requests, context } = await open(browser, origins["from disk"], PHONE,
      { hasTouch: true, isMobile: true });
    await givePrototype(page);
    const given = await cellColours(page, "palette-after");
    let taps = 0;
    const tap = async ({ x, y }) => {
      taps += 1;
      await page.touchscreen.tap(x, y);
    };
    const doubleTap = async (pixel) => {
      const at = await pixelPoint(page, pixel);
      assert.equal(await elementAt(page, at), "after", "the tap lands on the counter");
      await tap(at);
      await tap(at);
    };
    const colourByTyping = async (rgb) => {
      const field = await seen(page, "#colour-text");
      assert.ok(field.inView && field.onTop, `the colour field can be tapped: ${JSON.stringify(field)}`);
      await tap({ x: field.left + field.width / 2, y: field.top + field.height / 2 });
      await page.keyboard.type(hex(rgb));
      await page.keyboard.press("Enter");
      const after = await seen(page, "#colour-text");
      assert.ok(after.inView && after.onTop, "the field stays in view after Enter");
    };
    await doubleTap(UNIFORM);
    assert.deepEqual(await selectedEntries(page), uniformEntries, "two taps take the part");
    await colourByTyping(DARK_BLUE);
    await doubleTap(TRIM);
    assert.deepEqual(await selectedEntries(page), [150]);
    await colourByTyping(GOLD);
    assert.ok(taps <= 10, `${taps} taps`);
    await assertUniformAndTrim(page, given);

    // Scrolled down to the colour table, the counter is still at the top, every part of it a
    // tap away.
    await page.mouse.wheel(0, 500);
    await page.waitForFunction(() => scrollY > 300);
    const counter = await seen(page, "#after");
    assert.ok(counter.inView && counter.top >= 0 && counter.top < 60, JSON.stringify(counter));
    for (const pixel of [TRIM, UNIFORM, { column: 63, row: 33 }, { column: 32, row: 17 }]) {
      assert.equal(await elementAt(page, await pixelPoint(page, pixel)), "after",
        `(${pixel.column}, ${pixel.row}) is the counter's`);
    }
    await page.screenshot({ path: join(env.screenshots, "workbench-phone.png") });
    assertNothingLeft(requests, origins["from disk"]);
    await context.close();
  });
});

test("changes, their notes and the history move nothing on the screen", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    const { page, context } = await open(browser, origins["from disk"], LAPTOPS[0]);
    await givePair(page);
    await showPanel(page, "Changes");
    const places = async () => Promise.all(["#after", "#palette-after", "#colour-text", "#undo",
      "#history"].map(async (selector) => {
      const { left, top } = await seen(page, selector);
      return `${selector} ${left},${top}`;
    }));
    const start = await places();
    const cellAt = async (entry) => seen(page, `#palette-after [data-entry="${entry}"]`);
    const field = await seen(page, "#colour-text");
    for (let i = 0; i < 30; i += 1) {
      const target = await cellAt(2 + i);
      await page.mouse.click(target.left + 4, target.top + 4);
      await page.mouse.click(field.left + field.width / 2, field.top + field.height / 2);
      await page.keyboard.type(`#${(0x102030 + i * 0x030201).toString(16)}`);
      await page.keyboard.press("Enter");
    }
    assert.deepEqual(await places(), start, "nothing moved");
    assert.deepEqual(await scrolled(page), [0, 0]);
    const list = await page.locator("#history").evaluate((element) => {
      const current = element.querySelector('[aria-current="step"]').getBoundingClientRect();
      const box = element.getBoundingClientRect();
      return { scrollTop: element.scrollTop, shown: current.top >= box.top &&
        current.bottom <= box.bottom };
    });
    assert.ok(list.scrollTop > 0 && list.shown, `the list scrolls in its own box: ${JSON.stringify(list)}`);
    await context.close();
  });
});

test("a colour typed is the colour given, or the page says which it gave and why", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    const { page, context } = await open(browser, origins["from disk"], LAPTOPS[0]);
    await givePrototype(page);
    const typeColour = async (text) => {
      const field = await seen(page, "#colour-text");
      await page.mouse.click(field.left + field.width / 2, field.top + field.height / 2);
      await page.keyboard.type(text);
      await page.keyboard.press("Enter");
    };
    const at = await pixelPoint(page, UNIFORM);
    await page.mouse.dblclick(at.x, at.y);
    await typeColour("#101010");
    const said = await page.textContent("#adjusted");
    const given = /^Gave (#[0-9a-f]{6}), not #101010: its (\d+) shades need room above black/
      .exec(said);
    assert.ok(given, said);
    assert.equal(await page.inputValue("#colour-text"), given[1], "the field shows the colour given");
    const label = await page.locator('#history [aria-current="step"]').textContent();
    assert.match(label, new RegExp(`\u2192 ${given[1]}, not #101010: its ${given[2]} shades`));
    // The way to the colour typed: every shade that one colour.
    await page.getByRole("button", { name: "Give every shade #101010" }).click();
    const now = await cellColours(page, "palette-after");
    for (const entry of uniformEntries) assert.deepEqual(now[entry], [16, 16, 16], `entry ${entry}`);

    // One entry takes exactly the colour typed, and a click in the field selects what it shows.
    const trim = await pixelPoint(page, TRIM);
    await page.mouse.click(trim.x, trim.y);
    for (const colour of ["#101010", "#205070", "#f0f0f0"]) {
      await typeColour(colour);
      assert.equal(await page.inputValue("#colour-text"), colour);
      assert.equal(await page.textContent("#adjusted"), "");
    }
    assert.deepEqual((await cellColours(page, "palette-after"))[150], [0xf0, 0xf0, 0xf0]);

    // The ramp's ends can be typed too.
    await page.getByLabel("Ramp from (hex)").fill("#102040");
    await page.getByLabel("to (hex)").fill("#e0f0ff");
    await page.getByLabel("to (hex)").press("Enter");
    assert.equal(await page.inputValue("#ramp-dark"), "#102040");
    assert.equal(await page.inputValue("#ramp-light"), "#e0f0ff");
    await context.close();
  });
});

test("new files or a work restored leave nothing of the earlier work in the controls", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    const { page, context } = await open(browser, origins["from disk"], LAPTOPS[0]);
    await givePair(page);
    await page.click('#palette-after [data-entry="40"]');
    await page.fill("#colour-text", "#c01010");
    await page.press("#colour-text", "Enter");
    await page.waitForFunction(() => document.body.dataset.savedSteps === "2");
    await pick(page, [sample.prototype]);
    await page.waitForFunction(() => document.getElementById("after-caption").textContent
      .startsWith("To recolour"));
    const controls = () => page.evaluate(() => ["colour-text", "ramp-dark-text", "ramp-light-text",
      "hue-value", "lightness-value"].map((id) => {
      const element = document.getElementById(id);
      return element.value ?? element.textContent;
    }));
    assert.deepEqual(await controls(), ["", "", "", "", ""], "new files");
    await showPanel(page, "Files");
    await page.getByRole("button", { name: "Restore" }).click();
    await page.waitForFunction(() => document.getElementById("after-caption").textContent
      .startsWith("After"));
    assert.deepEqual(await controls(), ["", "", "", "", ""], "a work restored");
    assert.equal(await page.isDisabled("#colour-text"), true);
    await context.close();
  });
});

test("the counter at its real size takes clicks as the large one", async (t) => {
  if (!ready(t)) return;
  await withBrowser(t, async (browser, origins) => {
    const { page, context } = await open(browser, origins["from disk"], LAPTOPS[0]);
    await givePrototype(page);
    // One screen pixel a counter pixel: pixels whose neighbours have their entry, so that a
    // pointer half a pixel off still takes it.
    const box = await seen(page, "#after-actual");
    const at = ({ column, row }) => [box.left + 1 + column + 0.5, box.top + 1 + row + 0.5];
    await page.mouse.click(...at({ column: 4, row: 6 }));
    assert.deepEqual(await selectedEntries(page), [entries[6][4]], "a click selects its entry");
    await page.mouse.dblclick(...at({ column: 5, row: 6 }));
    assert.deepEqual(await selectedEntries(page), uniformEntries, "a double-click its part");
    await context.close();
  });
});

// axe-core, as the lock file pins it, put in the page's states one by one (the page's policy
// admits no other script, so these pages are opened with it set aside).
const AXE = join(process.cwd(), "node_modules", "axe-core", "axe.min.js");
const WCAG = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"];

async function violations(page) {
  if (!(await page.evaluate(() => "axe" in window))) {
    await page.addScriptTag({ content: readFileSync(AXE, "utf8") });
  }
  return page.evaluate(async (tags) => {
    const found = await window.axe.run(document, { runOnly: { type: "tag", values: tags } });
    return found.violations.map((v) => `${v.id}: ${v.nodes.length} (${v.nodes[0].target})`);
  }, WCAG);
}

test("no accessibility violation of WCAG 2.1 A or AA in any state", async (t) => {
  if (!ready(t) || !need(t, existsSync(AXE), "axe-core (npm ci)")) return;
  await withBrowser(t, async (browser, origins) => {
    for (const [viewport, options] of [[LAPTOPS[0], {}], [PHONE, { hasTouch: true,
      isMobile: true }]]) {
      const { page, context } = await open(browser, origins["from disk"], viewport,
        { bypassCSP: true, ...options });
      const states = [];
      const check = async (state) => states.push([state, await violations(page)]);
      await check("opened");
      await pick(page, [sample.sheet]);
      await page.waitForSelector("#refusal:not([hidden])");
      await check("a refusal");
      await pick(page, [sample.prototype, { name: "painted.bmp",
        bytes: Buffer.from(sample.prototype.bytes).fill(7, 60, 70) }]);
      await page.waitForSelector("#which:not([hidden])");
      await check("a question");
      await givePair(page);
      await check("a counter");
      await page.click('#palette-after [data-entry="40"]');
      await page.fill("#colour-text", "#101010");
      await page.press("#colour-text", "Enter");
      await page.dblclick('#palette-after [data-entry="20"]');
      await page.fill("#colour-text", "#101010");
      await page.press("#colour-text", "Enter");
      await check("a selection and its colour");
      await page.selectOption("#view", "deuteranopia");
      await check("a view");
      for (const panel of ["Changes", "Versions", "Files"]) {
        await showPanel(page, panel);
        if (panel === "Versions") await page.click("#keep-version");
        await check(`the panel ${panel}`);
      }
      await page.waitForFunction(() => document.body.dataset.savedSteps !== undefined);
      await page.reload();
      await page.waitForSelector("#restore:not([hidden])");
      await check("work offered back");
      assert.deepEqual(states.filter(([, found]) => found.length > 0), [],
        `${viewport.width}: no violation`);
      await context.close();
    }
  });
});
