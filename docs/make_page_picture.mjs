// Takes the picture of a recolouring in progress that the guide shows: the sample pair in the
// page, the third row of the left grid selected and turned red, the pointer on one of its pixels.
// Usage: node docs/make_page_picture.mjs [PAGE]   (default: build-web/counterpal.html; build it
// first with `cmake --workflow --preset web`). Needs playwright-core (npm ci) and Debian's
// chromium. Writes docs/page_recolour.png.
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
await tab.setInputFiles("#files", files);
await tab.waitForSelector("#result:not([hidden])");
await tab.dblclick('#palette-after [data-entry="30"]');
await tab.fill("#colour-text", "#c0392b");
await tab.press("#colour-text", "Enter");
await tab.fill("#lightness", "0.62");
const box = await tab.locator("#after").boundingBox();
await tab.mouse.move(box.x + 3.5 * (box.width / 64), box.y + 12.5 * (box.height / 34));
// In the page's own coordinates, whatever it has scrolled.
const [top, bottom] = await tab.evaluate(() => [
  document.getElementById("result-heading").getBoundingClientRect().top + scrollY - 8,
  document.getElementById("editor").getBoundingClientRect().bottom + scrollY + 8]);
await tab.screenshot({ path: join(repo, "docs", "page_recolour.png"), fullPage: true,
  clip: { x: 0, y: top, width: 1280, height: bottom - top } });
await browser.close();
