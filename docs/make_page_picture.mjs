// Takes the pictures of the page that the guide shows, from the sample pair:
//   docs/page_recolour.png  the workbench at 1280x800, as the artist sees it after a recolouring
//                           from the prototype alone: the green uniform, selected by a
//                           double-click, made dark blue with its shading kept, and the trim
//                           made gold, the pointer resting on the uniform;
//   docs/page_phone.png     the same on a phone, 390x844;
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

// The sample's task, as the artist does it: the uniform dark blue, the trim gold.
async function recolour(tab) {
  const pixel = async (column, row) => {
    const box = await tab.locator("#after").boundingBox();
    return [box.x + (column + 0.5) * (box.width / 64), box.y + (row + 0.5) * (box.height / 34)];
  };
  const colour = async (hex) => {
    await tab.fill("#colour-text", hex);
    await tab.press("#colour-text", "Enter");
  };
  await tab.setInputFiles("#files", files[1]);
  await tab.waitForSelector("#result:not([hidden])");
  await tab.mouse.dblclick(...await pixel(2, 2));
  await colour("#1f3a70");
  await tab.mouse.dblclick(...await pixel(0, 0));
  await colour("#d4af37");
  await tab.mouse.dblclick(...await pixel(2, 2));
  await tab.mouse.move(...await pixel(12, 20));
}

const laptop = await browser.newPage({ viewport: { width: 1280, height: 800 } });
await laptop.goto(pathToFileURL(page).href);
await recolour(laptop);
await laptop.screenshot({ path: join(repo, "docs", "page_recolour.png") });

const phone = await (await browser.newContext({ viewport: { width: 390, height: 844 },
  hasTouch: true, isMobile: true, deviceScaleFactor: 1 })).newPage();
await phone.goto(pathToFileURL(page).href);
await recolour(phone);
await phone.locator("#colour-text").scrollIntoViewIfNeeded();
await phone.screenshot({ path: join(repo, "docs", "page_phone.png") });

// Giving the pair after the recolouring: yes, start over.
const tab = laptop;
tab.on("dialog", (dialog) => dialog.accept());
await tab.setInputFiles("#files", files);
await tab.waitForSelector("#after-caption >> text=After: counter_NEW.bmp");
await tab.dblclick('#palette-after [data-entry="44"]');
await tab.fill("#ramp-dark-text", "#141c3c");
await tab.fill("#ramp-light-text", "#f2e2a4");
await tab.press("#ramp-light-text", "Enter");
await tab.fill("#ramp-hue-shift", "20");
await tab.click("#make-ramp");
await tab.mouse.move(0, 0);
await tab.screenshot({ path: join(repo, "docs", "page_ramp.png") });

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
