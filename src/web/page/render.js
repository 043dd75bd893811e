// The one render: draws the page from the state and what changed, each picture at most once a
// change. What it keeps is cache that can be thrown away: the sheet and the prototype's colours
// as each view shows them, and the addresses of the files offered.
import { hexOfRgb, hexOf } from "./colours.js";
import {
  drawActual, drawCounter, drawSheet, fillPalette, markPointedCells, showCursor,
} from "./draw.js";
import { shownTable } from "./editor.js";
import { canRedo, canUndo, sameColours, tableAt } from "./history.js";
import { sortedEntries } from "./selection.js";
import { POINT_HINT, captionsOf, describeSelection, pointedSentence } from "./words.js";

const $ = (id) => document.getElementById(id);

// What is pointed at shows in #pointed at once, and is spoken once the pointer rests a moment,
// not for every pixel it crosses.
const SETTLE_MILLISECONDS = 500;

const SLIDERS = ["hue", "saturation", "lightness"];
// The share of the screen's height the counter may take, and its largest step.
const ROOM_FOR_THE_COUNTER = 0.55;
const MOST_ZOOM = 16;

// The sliders' places as hue in degrees, saturation and lightness from 0 to 1.
export const sliderHsl = () => [Number($("hue").value), Number($("saturation").value) / 100,
  Number($("lightness").value) / 100];

const EDIT_CONTROLS = ["colour", "colour-text", "hue", "saturation", "lightness", "select-row",
  "select-similar", "ramp-dark", "ramp-dark-text", "ramp-light", "ramp-light-text",
  "ramp-hue-shift", "make-ramp", "take-shades"];

// A part by where it is and its colour: "the part at column 2, row 2 (#5f7828)".
export const partName = ({ column, row, colour }) =>
  `the part at column ${column}, row ${row} (${hexOfRgb(colour)})`;

// The name a version's files are downloaded under: no character a file name cannot hold.
export const fileNameOf = (name) =>
  (name.replace(/[\\/:*?"<>|]+/g, "_").trim() || "version") + ".zip";

export function createRender(core) {
  const cache = {
    counter: null, // the counter the caches below are of
    seenSheets: new Map(),
    seenBefore: new Map(),
    urls: [],
    versionUrls: [],
    due: { table: false, versions: false, others: false }, // files to make once the frame is drawn
    marks: { counter: null, sheet: null }, // what the pointer marked when last drawn
    shownSteps: [],
    settling: 0,
  };
  let latest = null; // the state last drawn, for the downloads made after the frame

  // --- Views ---------------------------------------------------------------------------------

  const seen = (state, table) =>
    (state.ui.vision === "normal" ? table : core.seen(state.ui.vision, table));

  function seenBefore(state) {
    const { vision } = state.ui;
    if (!cache.seenBefore.has(vision)) {
      cache.seenBefore.set(vision, seen(state, state.counter.before));
    }
    return cache.seenBefore.get(vision);
  }

  // The sheet as given, every pixel as the view shows it; made once for each view.
  function seenSheet(state) {
    const { vision } = state.ui;
    if (!cache.seenSheets.has(vision)) {
      cache.seenSheets.set(vision, seen(state, state.counter.sheetPixels));
    }
    return cache.seenSheets.get(vision);
  }

  // --- The pictures --------------------------------------------------------------------------

  function drawBefore(state) {
    drawCounter($("before"), state.counter.pixels, seenBefore(state));
  }

  function pointedEntryOnCounter(state) {
    const pointed = state.ui.pointed;
    if (!pointed || pointed.on === "counter" || !state.ui.outlines) return null;
    return pointed.entry;
  }

  function drawAfter(state, shown) {
    const { ui, counter, work } = state;
    const compared = work.versions[ui.comparing];
    $("after-figure").classList.toggle("comparing", Boolean(compared));
    $("comparing").textContent = compared ? `Showing \u201c${compared.name}\u201d, not the ` +
      "current colours: press Compare again to go back." : "";
    drawCounter($("after"), counter.pixels, shown,
      ui.outlines ? ui.selection.entries : new Set(), pointedEntryOnCounter(state));
    drawActual($("after-actual"), counter.pixels, shown);
    drawBeside(state);
  }

  // A version kept, beside the counter at its size, in the view shown.
  function drawBeside(state) {
    const { ui, counter, work } = state;
    const version = work.versions[ui.beside];
    $("beside").hidden = !version;
    if (!version) return;
    $("beside").setAttribute("aria-label", `The version \u201c${version.name}\u201d, beside ` +
      "the counter");
    drawActual($("beside"), counter.pixels, seen(state, version.table));
  }

  // The swatch marked on the sheet: the entry pointed at elsewhere than on a counter.
  function pointedSwatch(state) {
    const { pointed, outlines } = state.ui;
    if (!outlines || !pointed || pointed.on === "counter") return null;
    return state.swatches.get(pointed.entry) ?? null;
  }

  function drawTheSheet(state, shown) {
    const { ui } = state;
    drawSheet($("sheet"), seenSheet(state), state.swatches, shown,
      ui.outlines ? ui.selection.entries : new Set(), pointedSwatch(state));
  }

  // --- Sentences -----------------------------------------------------------------------------

  function tellPointed(state) {
    const { ui, counter } = state;
    if (!ui.pointed) {
      $("pointed").textContent = counter.unshown || POINT_HINT;
      return;
    }
    const text = pointedSentence(ui.pointed, { table: shownTable(state), before: counter.before,
      swatches: state.swatches, pixels: counter.pixels, outlined: ui.outlines });
    if ($("pointed").textContent === text) return;
    $("pointed").textContent = text;
    clearTimeout(cache.settling);
    cache.settling = setTimeout(() => {
      $("pointed-live").textContent = text;
    }, SETTLE_MILLISECONDS);
  }

  function showPointer(state, changed) {
    const { ui } = state;
    const pointed = ui.pointed;
    markPointedCells(pointed ? pointed.entry : null);
    const onCounter = pointed?.on === "counter";
    for (const id of ["before", "after"]) {
      const cursor = $(id).nextElementSibling;
      if (onCounter) showCursor($(id), cursor, ui.cursor);
      else cursor.hidden = true;
    }
    if (changed.has("pointer") || changed.has("table") || changed.has("files") ||
        changed.has("outlines")) {
      tellPointed(state);
    }
  }

  function describe(state) {
    const { ui } = state;
    $("selection").textContent = ui.said.selection ||
      describeSelection(ui.selection, shownTable(state), state.swatches);
  }

  // --- The controls --------------------------------------------------------------------------

  // Hue in degrees, saturation and lightness in percent, as paint programs show a colour. Each
  // track shows the colours its places would give; gives the colour the sliders stand at.
  function showSliders(hsl) {
    const [hue, saturation, lightness] = hsl;
    const tracks = core.tracks(hsl);
    $("hue-value").textContent = `${Math.round(hue)}\u00b0`;
    $("saturation-value").textContent = `${Math.round(saturation * 100)}%`;
    $("lightness-value").textContent = `${Math.round(lightness * 100)}%`;
    for (const id of SLIDERS) {
      const stops = [];
      for (let i = 0; i < tracks[id].length; i += 3) {
        stops.push(hexOfRgb(tracks[id].subarray(i, i + 3)));
      }
      $(id).style.background = `linear-gradient(to right, ${stops.join(", ")})`;
    }
    return tracks.colour;
  }

  const sliderValues = (hsl) => [Math.round(hsl.hue), Math.round(hsl.saturation * 100),
    Math.round(hsl.lightness * 100)];

  function showControls(state) {
    const { ui } = state;
    const entries = sortedEntries(ui.selection);
    const none = entries.length === 0;
    for (const id of EDIT_CONTROLS) $(id).disabled = none;
    for (const id of ["fit-choices", "fit-nearest"]) {
      $(id).disabled = none || state.choices.length === 0;
    }
    $("take-shades").setAttribute("aria-pressed", String(ui.mode === "shades"));
    const locked = new Set(state.work?.locked ?? []);
    $("lock").disabled = none;
    $("lock").setAttribute("aria-pressed", String(!none && entries.every((e) => locked.has(e))));
    if (none) return;
    const facts = core.facts(tableAt(state.work), entries);
    const hex = hexOfRgb(facts.colour);
    $("colour").value = hex;
    $("colour-text").value = hex;
    const [hue, saturation, lightness] = sliderValues(facts.hsl);
    $("hue").value = String(hue);
    $("saturation").value = String(saturation);
    $("lightness").value = String(lightness);
    showSliders(sliderHsl());
    if (!ui.rampEndsPicked) {
      for (const [id, colour] of [["ramp-dark", facts.darkest], ["ramp-light", facts.lightest]]) {
        $(id).value = hexOfRgb(colour);
        $(`${id}-text`).value = hexOfRgb(colour);
      }
    }
  }

  // What a colour given took, and when it is not the colour asked for, why, and a button that
  // gives every shade the one asked for.
  function showAdjusted(adjusted) {
    const parts = [];
    if (adjusted?.sentence) {
      const sentence = document.createElement("p");
      sentence.textContent = adjusted.sentence;
      parts.push(sentence);
    }
    if (adjusted?.flatten) {
      const button = document.createElement("button");
      button.type = "button";
      button.dataset.flatten = adjusted.flatten;
      button.textContent = `Give every shade ${adjusted.flatten}`;
      parts.push(button);
    }
    $("adjusted").replaceChildren(...parts);
  }

  // --- Panels and the size of the counter -----------------------------------------------------

  function showPanel(shown) {
    for (const tab of document.querySelectorAll('#panels [role="tab"]')) {
      const selected = tab.id === `tab-${shown}`;
      tab.setAttribute("aria-selected", String(selected));
      tab.tabIndex = selected ? 0 : -1;
      $(tab.getAttribute("aria-controls")).hidden = !selected;
    }
  }

  // The counter in whole steps of its pixels: as chosen, or as large as its column allows while
  // the table and the colour stay beside it on one screen.
  function fit(state) {
    const { zoom } = state.ui;
    if (zoom !== "fit") {
      $("result").style.setProperty("--zoom", String(zoom));
      return;
    }
    // A version beside the counter takes half the room.
    const besides = state.work?.versions[state.ui.beside] ? 2 : 1;
    const width = ($("after-figure").clientWidth - 2) / besides - (besides - 1) * 8;
    const height = window.innerHeight * ROOM_FOR_THE_COUNTER;
    const steps = Math.floor(Math.min(width / 64, height / 34));
    $("result").style.setProperty("--zoom", String(Math.min(Math.max(steps, 2), MOST_ZOOM)));
  }

  // --- History, versions, choices ------------------------------------------------------------

  // Every step, oldest first, each a button that goes back (or forward) to it. The list is
  // brought up to date from the first step that differs, so that a step added to an hour's
  // history costs one item, not the whole list again.
  function showHistory(state) {
    const { work } = state;
    $("undo").disabled = !canUndo(work);
    $("redo").disabled = !canRedo(work);
    $("reset").disabled = sameColours(tableAt(work), work.startTable);
    const list = $("history");
    let same = 0;
    while (same < cache.shownSteps.length && same < work.history.length &&
      cache.shownSteps[same] === work.history[same]) same += 1;
    while (list.children.length > same) list.lastElementChild.remove();
    list.append(...work.history.slice(same).map((step, i) => historyItem(step, same + i)));
    cache.shownSteps = work.history;
    list.querySelector('[aria-current="step"]')?.removeAttribute("aria-current");
    const current = list.children[work.at];
    if (!current) return;
    current.firstElementChild.setAttribute("aria-current", "step");
    showWithin(list, current);
  }

  // Scrolls a list within its own box to show `item`, and nothing else on the page.
  function showWithin(list, item) {
    const box = list.getBoundingClientRect();
    const place = item.getBoundingClientRect();
    if (place.top < box.top) list.scrollTop -= box.top - place.top;
    else if (place.bottom > box.bottom) list.scrollTop += place.bottom - box.bottom;
  }

  function historyItem(step, index) {
    const button = document.createElement("button");
    button.type = "button";
    button.textContent = step.label;
    button.dataset.step = String(index);
    const item = document.createElement("li");
    item.append(button);
    return item;
  }

  function showVersions(state) {
    cache.versionUrls.forEach((url) => URL.revokeObjectURL(url));
    cache.versionUrls = [];
    if (state.work.versions.length > 0) offerDownloads("versions");
    $("versions-list").replaceChildren(...state.work.versions.map((version, index) => {
      const figure = document.createElement("figure");
      figure.className = "version";
      const picture = document.createElement("canvas");
      picture.className = "counter-view";
      picture.width = 64;
      picture.height = 34;
      drawActual(picture, state.counter.pixels, seen(state, version.table));
      const name = document.createElement("input");
      name.type = "text";
      name.value = version.name;
      name.dataset.version = String(index);
      name.setAttribute("aria-label", `Name of version ${index + 1}`);
      const button = (label, act, pressed = null) => {
        const element = document.createElement("button");
        element.type = "button";
        element.textContent = label;
        element.dataset.act = act;
        element.dataset.version = String(index);
        if (pressed !== null) element.setAttribute("aria-pressed", String(pressed));
        return element;
      };
      // Its files are made once the frame is drawn.
      const download = document.createElement("a");
      download.textContent = "Download";
      download.download = fileNameOf(version.name);
      download.href = "#";
      download.dataset.version = String(index);
      const actions = document.createElement("p");
      actions.append(button("Compare", "compare", state.ui.comparing === index), " ",
        button("Beside", "beside", state.ui.beside === index), " ",
        button("Make current", "current"), " ", download);
      figure.append(picture, name, actions);
      return figure;
    }));
  }

  // Each palette of choices under its name, side by side with the others; each choice a swatch
  // with its name (or its colour) under it, as text, never markup.
  function showChoices(state) {
    const palettes = state.choices;
    const count = palettes.reduce((sum, palette) => sum + palette.colours.length / 3, 0);
    $("choices-field").hidden = count === 0;
    $("choices-caption").textContent = count === 0 ? "" : `${count} ` +
      `${count === 1 ? "colour" : "colours"} to choose from: click one to give it to the ` +
      "selection, or fit the selection to them, its shades in order.";
    $("choices").replaceChildren(...palettes.map((palette, index) => {
      const group = document.createElement("section");
      group.className = "palette-choices";
      const heading = document.createElement("h3");
      const remove = document.createElement("button");
      remove.type = "button";
      remove.textContent = "Remove";
      remove.dataset.removePalette = String(index);
      remove.setAttribute("aria-label", `Remove ${palette.from}`);
      heading.append(palette.from, remove);
      const buttons = document.createElement("div");
      buttons.className = "choice-buttons";
      buttons.append(...Array.from({ length: palette.colours.length / 3 }, (_, i) =>
        choiceButton(hexOf(palette.colours, i), palette.names[i])));
      group.append(heading, buttons);
      return group;
    }));
  }

  function choiceButton(hex, name) {
    const button = document.createElement("button");
    button.type = "button";
    button.dataset.colour = hex;
    if (name) button.dataset.name = name;
    button.title = name ? `${name} (${hex})` : hex;
    button.setAttribute("aria-label", button.title);
    const swatch = document.createElement("span");
    swatch.className = "swatch";
    swatch.style.background = hex;
    const label = document.createElement("span");
    label.className = "name";
    label.textContent = name || hex;
    button.append(swatch, label);
    return button;
  }

  // The parts that touch and that the view shown makes alike, each pair a button that selects it.
  function tellWhatLooksAlike(state) {
    const note = $("view-note");
    const { ui } = state;
    note.replaceChildren();
    note.hidden = ui.vision === "normal";
    if (!state.work || ui.vision === "normal") return;
    const pairs = core.partsAlike(ui.vision, state.counter.pixels, shownTable(state), ui.alike);
    if (pairs.length === 0) return;
    // The pairs first, where the box shows them without a scroll; why after them.
    note.append("Alike in this view: ");
    for (const [i, { first, second }] of pairs.entries()) {
      const button = document.createElement("button");
      button.type = "button";
      button.className = "pair";
      button.dataset.entries = [...first.entries, ...second.entries].join(" ");
      button.textContent = `${partName(first)} and ${partName(second)}`;
      note.append(i === 0 ? "" : "; ", button);
    }
    note.append(`. Touching parts whose colours lie closer than ${state.constants.alikeDistance} ` +
      "in OKLab as the view shows them, though apart to normal sight; click a pair to select it.");
  }

  // --- Files offered -------------------------------------------------------------------------

  // Everything of the table as it stands, each file on its own and all in one .zip, and each
  // version's .zip: a browser asks before a page's eleventh download, and an afternoon of
  // recolouring would meet that. The files and their addresses (some 5 ms) are made once the
  // frame that shows the change is drawn, or sooner when a download is reached for.
  function offerDownloads(what) {
    const waiting = cache.due.table || cache.due.versions || cache.due.others;
    cache.due[what] = true;
    if (waiting) return;
    document.body.dataset.downloadsDue = "";
    requestAnimationFrame(() => setTimeout(makeDownloads));
  }

  function offer(link, bytes, type, urls) {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    urls.push(url);
    link.href = url;
  }

  function filesOf(state, table) {
    const { counter } = state;
    return core.downloads(counter.prototype, counter.sheet, table, state.choices);
  }

  const LINKS = ["download-counter", "download-sheet", "download-palette-0", "download-palette-1",
    "download-palette-2", "download-palette-3"];

  function makeDownloads() {
    const { due } = cache;
    if (!due.table && !due.versions && !due.others) return;
    const started = performance.now();
    const state = latest;
    if ((due.table || due.others) && state?.work) {
      const made = filesOf(state, tableAt(state.work));
      cache.urls.forEach((url) => URL.revokeObjectURL(url));
      cache.urls = [];
      made.files.forEach((file, i) => offer($(LINKS[i]), file.bytes,
        i < 2 ? "image/bmp" : "application/octet-stream", cache.urls));
      offer($("download-all"), made.zip, "application/zip", cache.urls);
      showOthers(state, made.files[1].bytes);
    }
    if (due.versions && state?.work) {
      for (const link of $("versions-list").querySelectorAll("a[data-version]")) {
        const version = state.work.versions[Number(link.dataset.version)];
        offer(link, filesOf(state, version.table).zip, "application/zip", cache.versionUrls);
      }
    }
    cache.due = { table: false, versions: false, others: false };
    delete document.body.dataset.downloadsDue;
    // Read by the benchmark: the files offered (and the other counters) made after a change.
    document.body.dataset.offerMilliseconds = String(performance.now() - started);
  }

  // The game's other counters as counterpal makes each from the sheet offered (`sheet`), drawn
  // in the view shown; one it refuses named with the reason. All of them in one .zip.
  function showOthers(state, sheet) {
    const link = $("download-others");
    if (state.others.length === 0) {
      $("other-counters-list").replaceChildren();
      link.hidden = true;
      return;
    }
    const made = core.otherCounters(sheet, state.others);
    $("other-counters-list").replaceChildren(...made.counters.map((other, index) => {
      const figure = document.createElement("figure");
      figure.className = "other";
      const caption = document.createElement("figcaption");
      caption.textContent = other.name;
      if (other.finding) {
        const finding = document.createElement("p");
        finding.className = "finding";
        finding.textContent = other.finding;
        figure.append(caption, finding);
        return figure;
      }
      const picture = document.createElement("canvas");
      picture.className = "other-counter counter-view";
      picture.id = `other-counter-${index}`;
      picture.width = 64;
      picture.height = 34;
      picture.setAttribute("aria-label", `${other.name} in your colours`);
      if (other.entries.length > 0) drawActual(picture, other.entries, seen(state, other.table));
      figure.append(picture, caption);
      return figure;
    }));
    link.hidden = made.counters.every((other) => other.finding);
    offer(link, made.zip, "application/zip", cache.urls);
  }

  function showLines(state) {
    const { counter, work } = state;
    $("lines").textContent = counter.lines.join("\n");
    $("downloads-hint").textContent = sameColours(tableAt(work), work.startTable)
      ? "counterpal gives this counter from this swatch sheet and your prototype."
      : "With your changes: counterpal gives this counter from this swatch sheet and your " +
        "prototype.";
  }

  // --- The files given -----------------------------------------------------------------------

  const SAVING_SECTION = "Saving from your paint program";

  // The plain sentence first, with its pointer to the guide's section as a link to the copy of
  // it on this page; the console's line after it, as the detail.
  function showRefusal({ finding, lines, names = [], alone = [] }) {
    const [before, ...after] = finding.split(SAVING_SECTION);
    const parts = [before];
    if (after.length > 0) {
      const link = document.createElement("a");
      link.href = "#saving";
      link.textContent = SAVING_SECTION;
      parts.push(link, after.join(SAVING_SECTION));
    }
    $("finding").replaceChildren(...parts);
    // Prototypes given together: either one offered to recolour alone.
    const offers = alone.map((at) => {
      const button = document.createElement("button");
      button.type = "button";
      button.dataset.alone = String(at);
      button.textContent = `Recolour ${names[at]}`;
      return button;
    });
    $("alone").replaceChildren("Or recolour one here, in its own colours: ", ...offers);
    $("alone").hidden = offers.length === 0;
    $("failure-line").textContent = lines.join("\n");
    $("failure-detail").hidden = lines.length === 0;
    $("refusal").hidden = false;
  }

  function showQuestion({ note, names }) {
    $("which-question").textContent = note;
    const answer = (text, value) => {
      const button = document.createElement("button");
      button.type = "button";
      button.textContent = text;
      button.dataset.answer = value;
      return button;
    };
    $("which-answers").replaceChildren(answer(`${names[0]} is the swatch sheet`, "first"),
      answer(`${names[1]} is the swatch sheet`, "second"),
      answer("Neither: both are prototypes", "both"));
    $("which").hidden = false;
    $("which-answers").firstElementChild.focus();
  }

  function showVerdict(state) {
    const verdict = state.verdict;
    $("refusal").hidden = true;
    $("which").hidden = true;
    $("finding").textContent = "";
    $("failure-line").textContent = "";
    $("progress").hidden = true;
    if (!verdict) return;
    if (verdict.kind === "refused") showRefusal(verdict);
    if (verdict.kind === "question") showQuestion(verdict);
    if (verdict.kind === "choices") {
      $("progress").textContent = verdict.note;
      $("progress").hidden = false;
    }
  }

  function showCounterGiven(state) {
    const captions = captionsOf(state.counter);
    $("before-caption").textContent = captions.before;
    $("after-caption").textContent = captions.after;
    $("sheet-caption").textContent = captions.sheet;
    fillPalette($("palette-before"), state.counter.before);
    cache.counter = state.counter;
    cache.seenSheets.clear();
    cache.seenBefore.clear();
    cache.shownSteps = [];
    $("history").replaceChildren();
    clearControls();
    $("result").hidden = false;
    // Kept works are offered in the panel of files while a counter is recoloured.
    $("panel-files").append($("restore"));
    $(state.counter.start === "alone" ? "download-sheet" : "download-counter")
      .focus({ preventScroll: true });
  }

  // Nothing of an earlier work shows in the controls: they wait for a selection.
  function clearControls() {
    for (const id of ["colour-text", "ramp-dark-text", "ramp-light-text"]) $(id).value = "";
    $("colour").value = "#000000";
    $("ramp-dark").value = "#000000";
    $("ramp-light").value = "#ffffff";
    $("ramp-hue-shift").value = "0";
    for (const id of SLIDERS) {
      $(id).value = "0";
      $(id).style.background = "";
      $(`${id}-value`).textContent = "";
    }
  }

  function forgetCounter() {
    $("status").before($("restore"));
    cache.urls.forEach((url) => URL.revokeObjectURL(url));
    cache.versionUrls.forEach((url) => URL.revokeObjectURL(url));
    cache.urls = [];
    cache.versionUrls = [];
    cache.counter = null;
    clearTimeout(cache.settling);
    $("pointed-live").textContent = "";
    $("result").hidden = true;
    for (const cursor of document.querySelectorAll(".cursor")) cursor.hidden = true;
  }

  // --- The render ----------------------------------------------------------------------------

  const any = (changed, ...what) => what.some((each) => changed.has(each));

  function render(state, changed) {
    latest = state;
    document.body.classList.toggle("working", Boolean(state.work));
    $("add-mode").setAttribute("aria-pressed", String(state.ui.adding));
    $("eyedropper").setAttribute("aria-pressed", String(state.ui.picking));
    document.body.classList.toggle("picking", state.ui.picking);
    $("alike").value = String(state.ui.alike);
    $("alike-value").textContent = state.ui.alike.toFixed(2);
    if (changed.has("files") || changed.has("verdict")) showVerdict(state);
    if (changed.has("choices") || changed.has("files")) showChoices(state);
    if (!state.work) {
      if (changed.has("files")) forgetCounter();
      return;
    }
    const files = changed.has("files");
    if (files) showCounterGiven(state);
    const shown = seen(state, shownTable(state));
    if (any(changed, "files", "vision")) drawBefore(state);
    // What points at an entry from elsewhere marks its pixels and its swatch: the pictures are
    // drawn again for a pointer only when those marks move.
    const all = any(changed, "files", "table", "selection", "vision", "outlines", "comparing");
    const marks = { counter: pointedEntryOnCounter(state), sheet: pointedSwatch(state) };
    if (all || marks.counter !== cache.marks.counter) drawAfter(state, shown);
    if (all || marks.sheet !== cache.marks.sheet) drawTheSheet(state, shown);
    cache.marks = marks;
    if (any(changed, "files", "table", "selection", "locked")) {
      fillPalette($("palette-after"), shownTable(state), { carried: state.carried,
        selected: state.ui.selection.entries, locked: new Set(state.work.locked) });
    }
    if (any(changed, "files", "pointer", "table", "outlines")) showPointer(state, changed);
    if (any(changed, "files", "selection", "table", "said", "mode")) describe(state);
    if (any(changed, "files", "selection", "history", "choices", "mode", "locked")) {
      showControls(state);
    }
    if (any(changed, "files", "history")) {
      showHistory(state);
      showLines(state);
      offerDownloads("table");
    }
    if (any(changed, "files", "versions", "vision", "comparing")) showVersions(state);
    if (changed.has("beside")) {
      fit(state);
      drawBeside(state);
    }
    if (changed.has("others") || (changed.has("vision") && state.others.length > 0)) {
      offerDownloads("others");
    }
    if (any(changed, "files", "said")) {
      $("notes").textContent = state.ui.said.notes;
      showAdjusted(state.ui.said.adjusted);
    }
    if (any(changed, "files", "panel")) showPanel(state.ui.panel);
    if (changed.has("zoom")) fit(state);
    if (any(changed, "files", "vision", "table", "alike")) tellWhatLooksAlike(state);
  }

  return {
    render,
    makeDownloads,
    // The sliders as they move: their values shown, their tracks painted; the colour they give.
    showSliders,
    // The counter's size again, for room of another size.
    fit: () => latest?.work && fit(latest),
  };
}
