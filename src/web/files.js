"use strict";
// This part: taking the files the artist gives, running the counter code on them, and showing
// the refusal or the result. Two BMP counters go through the counter code exactly as counterpal
// takes them; a sheet saved another way is first read into the 24-bit sheet of its pixels; a
// palette file takes the sheet's place beside a prototype.

const PALETTE_NAME = /\.(gpl|pal|act|hex)$/i;
const isPaletteName = (name) => PALETTE_NAME.test(name);

async function takeFiles(fileList) {
  const files = Array.from(fileList);
  // A palette file given while a counter is being recoloured is a change to it.
  if (view && files.length === 1 && isPaletteName(files[0].name)) {
    await applyPaletteFile(files[0]);
    return;
  }
  if (hasUnsavedChanges() && !window.confirm("Your changes to the colours are not downloaded " +
      "yet. Start over with the new files and lose them?")) {
    return;
  }
  const started = performance.now();
  // Work kept in storage is not lost: it is offered back beside the new files.
  const setAside = view !== null && isKept();
  startOver();
  code = await counterCode;
  const names = files.map((file) => file.name);
  // Like the console programs, nothing is read when the count is wrong.
  const inputs = files.length === 1 || files.length === 2 ? await readAll(files, names)
    : files.map(() => new Uint8Array(0));
  if (inputs) await give(inputs, names);
  if (setAside) await offerKeptWork();
  // Read by the benchmark: from the files given to the result shown.
  document.body.dataset.runMilliseconds = String(performance.now() - started);
}

// Every file's bytes, the first first, as the console programs read them; nothing when one is
// larger than the page can hold or the browser cannot read it, which the refusal then says.
async function readAll(files, names) {
  const largest = code._cp_largest_file();
  const inputs = [];
  for (const [input, file] of files.entries()) {
    if (file.size > largest) {
      showRefusal(unreadOutcome(code, names, input, file.size));
      return null;
    }
    $("progress").textContent = `Reading ${file.name}\u2026`;
    $("progress").hidden = file.size < 1000000;
    try {
      inputs.push(new Uint8Array(await file.arrayBuffer()));
    } catch {
      showRefusal(unreadOutcome(code, names, input, null));
      return null;
    } finally {
      $("progress").hidden = true;
    }
  }
  return inputs;
}

// The files as given, and the artist's answer to the question of which one is the sheet: what
// the work kept in the browser holds, to give them again when it is restored.
let given = null;

async function give(inputs, names, answers = {}) {
  given = { inputs, names, answers };
  const paletteAt = names.findIndex(isPaletteName);
  if (names.length === 2 && paletteAt >= 0 && !isPaletteName(names[1 - paletteAt])) {
    await givePalette(inputs, names, paletteAt);
    return;
  }
  if (names.length === 1 && paletteAt === 0) {
    givePaletteAlone(inputs[0], names[0]);
    return;
  }
  // The page reads a PNG as a sheet, so what a PNG without an 8-bit BMP beside it lacks is the
  // prototype, whatever the console says of the PNG.
  const bits = inputs.map((bytes) => bmpBits(code, bytes));
  const pngAt = inputs.findIndex((bytes) => isPng(code, bytes));
  if (pngAt >= 0 && !bits.includes(8)) {
    showRefusal(sheetWithoutPrototype(code, inputs, names, pngAt));
    return;
  }
  if (names.length === 2) {
    if (bits[0] === 8 && bits[1] === 8) {
      if (sameBytes(inputs[0], inputs[1])) {
        refuseTwoPrototypes(inputs, names, true);
        return;
      }
      if (answers.sheetAt !== undefined) {
        await giveSavedSheet(inputs, names, answers.sheetAt);
        return;
      }
      askWhichIsTheSheet(inputs, names);
      return;
    }
    const sheetAt = bits.findIndex((b) => b !== 8);
    if (bits.includes(8) && bits[sheetAt] !== 24) {
      await giveSavedSheet(inputs, names, sheetAt);
      return;
    }
  }
  const run = runCounterCode(code, inputs, names);
  if (run.code !== 0) {
    showRefusal(run);
    return;
  }
  await showResult(run, inputs, names, {
    sheet: run.extracted ? null : inputs[1 - run.prototypeInput],
    note: run.extracted ? nextStepsFor(names[0]) : "",
  });
}

// A prototype alone gives the sheet to start from; what the artist does with it.
function nextStepsFor(prototypeName) {
  return "Next: download swatch_NEW.bmp, paint over its swatches in your paint program, save " +
    `it as a 24-bit BMP and give it here together with ${prototypeName}. Or recolour the ` +
    "counter right here: click a colour below, change it, and download counter_NEW.bmp.";
}

// A sheet saved as PNG or as a BMP of other than 24 bits: the 24-bit sheet of its pixels takes
// its place, and is the sheet offered, so that counterpal gives the same counter from it.
async function giveSavedSheet(inputs, names, sheetAt) {
  const read = readSheet(code, names[sheetAt], inputs[sheetAt]);
  if (read.finding) {
    showRefusal({ lines: runCounterCode(code, inputs, names).lines, finding: read.finding });
    return;
  }
  const given = [...inputs];
  given[sheetAt] = read.sheet;
  const run = runCounterCode(code, given, names);
  if (run.code !== 0) {
    showRefusal(run);
    return;
  }
  await showResult(run, given, names, {
    sheet: read.sheet,
    note: `Read ${names[sheetAt]}, ${read.kind}, as a 24-bit swatch sheet: swatch_NEW.bmp is ` +
      "that sheet, and counterpal gives this counter from it.",
  });
}

const sameBytes = (first, second) => first.length === second.length &&
  first.every((byte, i) => byte === second[i]);

// Two 8-bit counters and no sheet: the console's line for the files, and what is missing.
function refuseTwoPrototypes(inputs, names, identical) {
  const run = runCounterCode(code, inputs, names);
  code._cp_two_prototypes(identical ? 1 : 0);
  showRefusal({ lines: run.lines, finding: code.UTF8ToString(code._cp_finding()) });
}

// Two 8-bit BMPs: either could be a sheet saved with a colour table, so the artist says which,
// or that both are prototypes.
function askWhichIsTheSheet(inputs, names) {
  $("which-question").textContent = `Both ${names[0]} and ${names[1]} are 8-bit BMPs. The ` +
    "prototype is the game's counter; which one is the swatch sheet you painted?";
  const answer = (text, act) => {
    const button = document.createElement("button");
    button.type = "button";
    button.textContent = text;
    button.addEventListener("click", async () => {
      $("which").hidden = true;
      await act();
    });
    return button;
  };
  const answers = $("which-answers");
  answers.replaceChildren(
    ...names.map((name, sheetAt) => answer(`${name} is the swatch sheet`, () => {
      given.answers.sheetAt = sheetAt;
      return giveSavedSheet(inputs, names, sheetAt);
    })),
    answer("Neither: both are prototypes", () => refuseTwoPrototypes(inputs, names, false)));
  $("which").hidden = false;
  answers.firstElementChild.focus();
}

// A palette file beside a prototype: its colours set the entries the sheet carries, as a sheet
// painted with them would.
async function givePalette(inputs, names, paletteAt) {
  const prototypeAt = 1 - paletteAt;
  const run = runCounterCode(code, [inputs[prototypeAt]], [names[prototypeAt]]);
  if (run.code !== 0) {
    showRefusal(run);
    return;
  }
  const palette = readPalette(code, names[paletteAt], inputs[paletteAt]);
  if (palette.finding) {
    showRefusal({ lines: [], finding: palette.finding });
    return;
  }
  if (!palette.whole) {
    keepChoices(palette, names[paletteAt]);
    await showResult(run, [inputs[prototypeAt]], [names[prototypeAt]], {
      note: `${choicesSentence()}: select a part of the counter and click one, or fit it to ` +
        "them.",
    });
    return;
  }
  const own = tableOf(inputs[prototypeAt], run.paletteStart);
  await showResult(run, [inputs[prototypeAt]], [names[prototypeAt]], {
    given: withCarriedColours(own, palette.colours, run.swatches),
    note: keptEntries(code, names[paletteAt], palette.colours, own),
    paletteName: names[paletteAt],
  });
}

// `table` with the entries the sheet carries taken from `colours`.
function withCarriedColours(table, colours, swatches) {
  const out = table.slice();
  for (const entry of swatches.keys()) {
    out.set(colours.subarray(entry * 3, entry * 3 + 3), entry * 3);
  }
  return out;
}

// A palette file given alone: a whole colour table needs its prototype; other palettes are kept
// as choices for the counter to come.
function givePaletteAlone(bytes, name) {
  const palette = readPalette(code, name, bytes);
  if (palette.finding) {
    showRefusal({ lines: [], finding: palette.finding });
    return;
  }
  if (palette.whole) {
    showRefusal({ lines: [], finding: `${name} is a palette file of a whole colour table: give ` +
      "it together with its prototype, the game's 8-bit counter.bmp, or drop it on a counter " +
      "you are recolouring here." });
    return;
  }
  keepChoices(palette, name);
  $("progress").textContent = `${choicesSentence()}. Now give the prototype, the game's 8-bit ` +
    "counter.bmp, to recolour with them.";
  $("progress").hidden = false;
}

async function applyPaletteFile(file) {
  const bytes = new Uint8Array(await file.arrayBuffer());
  const palette = readPalette(code, file.name, bytes);
  if (palette.finding) {
    showRefusal({ lines: [], finding: palette.finding });
    return;
  }
  $("refusal").hidden = true;
  if (!palette.whole) {
    keepChoices(palette, file.name);
    showControls();
    $("notes").textContent = `${choicesSentence()}: select a part of the counter and click ` +
      "one, or fit it to them.";
    return;
  }
  const before = view.table;
  view.table = withCarriedColours(view.table, palette.colours, view.run.swatches);
  commit(`palette file ${file.name}`);
  $("notes").textContent = [
    `Applied ${file.name} as one change; Undo takes it back.`,
    keptEntries(code, file.name, palette.colours, before),
  ].join(" ").trim();
}

// Nothing of the files given before stays on the page.
function startOver() {
  stopEditing();
  $("which").hidden = true;
  $("refusal").hidden = true;
  $("failure-line").textContent = "";
  $("finding").textContent = "";
  $("notes").textContent = "";
  $("result").hidden = true;
}

$("files").addEventListener("change", (event) => {
  const files = Array.from(event.target.files);
  // Emptied, so that picking the same files again (repainted and saved since) is a new choice.
  event.target.value = "";
  if (files.length > 0) takeFiles(files);
});

document.addEventListener("dragover", (event) => {
  event.preventDefault();
  document.body.classList.add("dragging");
});
document.addEventListener("dragleave", (event) => {
  if (event.relatedTarget === null) document.body.classList.remove("dragging");
});
document.addEventListener("drop", (event) => {
  event.preventDefault();
  document.body.classList.remove("dragging");
  if (event.dataTransfer.files.length > 0) takeFiles(event.dataTransfer.files);
});

// --- A refusal -----------------------------------------------------------------------------

// The plain sentence first, with its pointer to the guide's section as a link to the copy of it
// on this page; the console's line after it, as the detail.
const SAVING_SECTION = "Saving from your paint program";

function showRefusal(run) {
  const finding = run.finding || explanationOfCount(run);
  const [before, ...after] = finding.split(SAVING_SECTION);
  const parts = [before];
  if (after.length > 0) {
    const link = document.createElement("a");
    link.href = "#saving";
    link.textContent = SAVING_SECTION;
    parts.push(link, after.join(SAVING_SECTION));
  }
  $("finding").replaceChildren(...parts);
  $("failure-line").textContent = run.lines.join("\n");
  $("failure-detail").hidden = run.lines.length === 0;
  $("refusal").hidden = false;
  $("refusal").scrollIntoView({ block: "nearest" });
}

function explanationOfCount(run) {
  if (run.lines[0] !== "Too many arguments or missing input files") return "";
  return "Give two files, the swatch sheet and the prototype, or one prototype alone.";
}

document.addEventListener("click", (event) => {
  if (event.target.closest('a[href="#saving"]')) $("saving").open = true;
});

// --- A result ------------------------------------------------------------------------------

// `inputs` as the counter code ran on them; `sheet` the 24-bit sheet the downloads start from
// (null: a blank one), `given` the colour table to start from when not the new counter's.
async function showResult(run, inputs, names, { sheet = null, given = null, note = "",
  paletteName = null } = {}) {
  const prototype = inputs[run.prototypeInput];
  const prototypeName = names[run.prototypeInput];
  const sheetName = run.extracted ? "swatch_NEW.bmp" : names[1 - run.prototypeInput];
  const shownSheet = run.extracted ? run.output : inputs[1 - run.prototypeInput];
  // After a pair the new counter is edited, after a prototype alone its own colours.
  const edited = run.extracted ? prototype : run.output;

  $("before-caption").textContent = `The prototype before: ${prototypeName}`;
  $("after-caption").textContent = paletteName
    ? `After: counter_NEW.bmp, coloured by ${paletteName}`
    : run.extracted ? `To recolour: ${prototypeName}, its colours as the sheet carries them`
      : "After: counter_NEW.bmp";
  $("sheet-caption").textContent = paletteName
    ? `swatch_NEW.bmp, painted with the colours of ${paletteName}, its swatches outlined`
    : run.extracted ? "swatch_NEW.bmp, made from the prototype's colours, its swatches outlined"
      : `The swatch sheet, ${sheetName}, its swatches outlined`;

  const [prototypeImage, sheetImage, probeImage] = await Promise.all([
    decoded(new Blob([prototype]), prototypeName),
    decoded(new Blob([shownSheet]), sheetName),
    decoded(new Blob([run.indexProbe]), prototypeName),
  ]);
  const problems = [prototypeImage, sheetImage, probeImage]
    .filter((picture) => picture.problem).map((picture) => picture.problem);
  drawPicture($("before"), prototypeImage.image);
  const entries = entriesOf(probeImage.image);
  if (!entries) drawPicture($("after"), prototypeImage.image);
  startEditing({ run, prototype, given: given ?? tableOf(edited, run.paletteStart), entries,
    sheetImage: sheetImage.image, sheet, lines: paletteName ? null : run.lines });
  $("notes").textContent = note;
  $("pointed").textContent = problems.length
    ? problems.join(" ")
    : "Point at a pixel of the counter, or move with the arrow keys, to see which palette " +
      "entry colours it and which swatch sets that entry.";
  $("result").hidden = false;
  // The result from its top, pictures and all, where the files were given.
  $("result").scrollIntoView({ block: "start" });
  $(run.extracted && !paletteName ? "download-sheet" : "download-counter")
    .focus({ preventScroll: true });
}

// A picture as the browser draws it, or why it cannot.
async function decoded(blob, name) {
  try {
    return { image: await createImageBitmap(blob) };
  } catch {
    return { image: null,
      problem: `This browser cannot draw ${name}; the downloads are right all the same.` };
  }
}

// Each pixel's palette entry, from the prototype whose entry k is the grey (k, k, k).
function entriesOf(probe) {
  if (!probe) return null;
  const canvas = new OffscreenCanvas(WIDTH, HEIGHT);
  const context = canvas.getContext("2d", { willReadFrequently: true });
  context.drawImage(probe, 0, 0);
  const pixels = context.getImageData(0, 0, WIDTH, HEIGHT).data;
  const entries = new Uint8Array(WIDTH * HEIGHT);
  for (let i = 0; i < entries.length; i += 1) entries[i] = pixels[i * 4];
  return entries;
}
