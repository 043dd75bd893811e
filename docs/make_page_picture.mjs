// Takes the pictures of the page that the guide shows, from the sample pair:
//   docs/page_recolour.png  a recolouring from the prototype alone: the green uniform, selected
//                           by a double-click, made dark blue with its shading kept, and the
//                           trim made gold, the pointer resting on the uniform;
//   docs/page_ramp.png      a row of the uniform made a ramp from a dark blue to a light gold;
//   docs/page_views.png     the new counter as it is, in values alone, and as deuteranopes and
//                           protanopes see it, side by side.
// Usage: node docs/make_page_picture.mjs [PAGE]   (default: build-web/counterpal.html; build it
// first with `cmake --workflow --preset web`). Needs playwright-core (npm ci) and Debian's
// chromium.
import { readFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

import { chromium } from "playwright-core";

const repo = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const page = resolve(process.argv[2] ?? join(repo, "build-web", "counterpal.html"));
const files = ["swatch_sheet.bmp", "prototype.bmp"].map((name) => ({
  name, mimeType: "image/bmp", buffer: readFileSync(join(repo, "examples", name)),
}));

const browser = await chromium.launch({ executablePath: "/usr/bin/chromium",
  args: ["--no-sandbox"] });
const tab = await browser.newPage({ viewport: { width: 1280, height: 1400 } });
await tab.goto(pathToFileURL(page).href);
// Giving the pair after the recolouring: yes, start over.
tab.on("dialog", (dialog) => dialog.accept());

// The pixel at `column`, `row` of the new counter, on the screen.
async function pixel(column, row) {
  const box = await tab.locator("#after").boundingBox();
  return [box.x + (column + 0.5) * (box.width / 64), box.y + (row + 0.5) * (box.height / 34)];
}

await tab.setInputFiles("#files", files[1]);
await tab.waitForSelector("#result:not([hidden])");
await tab.mouse.dblclick(...await pixel(2, 2));
await tab.fill("#colour", "#1f3a70");
await tab.mouse.dblclick(...await pixel(0, 0));
await tab.fill("#colour", "#d4af37");
await tab.mouse.dblclick(...await pixel(2, 2));
await tab.mouse.move(...await pixel(12, 20));
// From the top of one element to the bottom of another, in the page's own coordinates, whatever
// it has scrolled.
async function shoot(name, fromId, toId) {
  const [top, bottom] = await tab.evaluate(([from, to]) => [
    document.getElementById(from).getBoundingClientRect().top + scrollY - 8,
    document.getElementById(to).getBoundingClientRect().bottom + scrollY + 8], [fromId, toId]);
  await tab.screenshot({ path: join(repo, "docs", name), fullPage: true,
    clip: { x: 0, y: top, width: 1280, height: bottom - top } });
}
await shoot("page_recolour.png", "result-heading", "editor");

await tab.setInputFiles("#files", files);
await tab.waitForSelector("#result:not([hidden])");
await tab.dblclick('#palette-after [data-entry="44"]');
await tab.fill("#ramp-dark", "#141c3c");
await tab.fill("#ramp-light", "#f2e2a4");
await tab.fill("#ramp-hue-shift", "20");
await tab.click("#make-ramp");
await tab.mouse.move(0, 0);
await shoot("page_ramp.png", "counters", "editor");

// The new counter in four views, put side by side in a page of their own.
const views = [["normal", "As it is"], ["values", "In values alone"],
  ["deuteranopia", "As deuteranopes see it"], ["protanopia", "As protanopes see it"]];
const shots = [];
await tab.click('#palette-after [data-entry="0"]');
for (const [value] of views) {
  await tab.selectOption("#view", value);
  shots.push((await tab.locator("#after").screenshot()).toString("base64"));
}
const sheet = await browser.newPage({ viewport: { width: 1280, height: 200 } });
await sheet.setContent(`<body style="margin:8px;font:14px system-ui,sans-serif;display:flex;
  gap:12px">${views.map(([, caption], i) => `<figure style="margin:0"><figcaption>${caption}
  </figcaption><img style="width:300px;image-rendering:pixelated"
  src="data:image/png;base64,${shots[i]}"></figure>`).join("")}</body>`);
await sheet.screenshot({ path: join(repo, "docs", "page_views.png"), fullPage: true });
await browser.close();
