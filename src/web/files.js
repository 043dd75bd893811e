"use strict";
// This part: taking the files the artist gives, running the counter code on them, and showing
// the refusal or the result.

async function takeFiles(fileList) {
  if (hasUnsavedChanges() && !window.confirm("Your changes to the colours are not downloaded " +
      "yet. Start over with the new files and lose them?")) {
    return;
  }
  const started = performance.now();
  const files = Array.from(fileList);
  startOver();
  // The browser decodes the pictures while the counter code runs.
  const pictures = files.length <= 2 ? files.map((f) => decoded(f, f.name)) : [];
  const [module, inputs] = await Promise.all([
    counterCode,
    Promise.all(files.map(async (file) => new Uint8Array(await file.arrayBuffer()))),
  ]);
  code = module;
  const names = files.map((file) => file.name);
  const run = runCounterCode(module, inputs, names);
  if (run.code === 0) {
    // Which entry each pixel has, decoded beside the pictures.
    const probe = decoded(new Blob([run.indexProbe]), names[run.prototypeInput]);
    const [given, probeImage] = await Promise.all([Promise.all(pictures), probe]);
    await showResult(run, inputs, given, probeImage, names);
  } else {
    showRefusal(run);
  }
  // Read by the benchmark: from the files given to the result shown.
  document.body.dataset.runMilliseconds = String(performance.now() - started);
}

// Nothing of the files given before stays on the page.
function startOver() {
  stopEditing();
  $("refusal").hidden = true;
  $("failure-line").textContent = "";
  $("finding").textContent = "";
  $("result").hidden = true;
}

$("files").addEventListener("change", (event) => {
  if (event.target.files.length > 0) takeFiles(event.target.files);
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

function showRefusal(run) {
  $("failure-line").textContent = run.lines.join("\n");
  $("finding").textContent = run.finding || explanationOfCount(run);
  $("refusal").hidden = false;
}

function explanationOfCount(run) {
  if (run.lines[0] !== "Too many arguments or missing input files") return "";
  return "Give two files, the swatch sheet and the prototype, or one prototype alone.";
}

// --- A result ------------------------------------------------------------------------------

async function showResult(run, inputs, pictures, probeImage, names) {
  const prototype = inputs[run.prototypeInput];
  const prototypeName = names[run.prototypeInput];
  const sheetName = run.extracted ? "swatch_NEW.bmp" : names[1 - run.prototypeInput];
  const sheet = run.extracted ? run.output : inputs[1 - run.prototypeInput];
  // After a pair the new counter is edited, after a prototype alone the prototype's own colours.
  const edited = run.extracted ? prototype : run.output;

  $("before-caption").textContent = `The prototype before: ${prototypeName}`;
  $("after-caption").textContent = run.extracted
    ? `To recolour: ${prototypeName}, its colours as the sheet carries them`
    : "After: counter_NEW.bmp";
  $("sheet-caption").textContent = run.extracted
    ? "swatch_NEW.bmp, made from the prototype's colours, its swatches outlined"
    : `The swatch sheet, ${sheetName}, its swatches outlined`;

  const sheetImage = run.extracted ? await decoded(new Blob([sheet]), sheetName)
    : pictures[1 - run.prototypeInput];
  const problems = [pictures[run.prototypeInput], sheetImage, probeImage]
    .filter((picture) => picture?.problem).map((picture) => picture.problem);
  drawPicture($("before"), pictures[run.prototypeInput].image);
  fillPalette($("palette-before"), tableOf(prototype, run.paletteStart));
  const entries = entriesOf(probeImage.image);
  if (!entries) drawPicture($("after"), pictures[run.prototypeInput].image);
  startEditing({ run, prototype, given: tableOf(edited, run.paletteStart), entries,
    sheetImage: sheetImage.image, names });
  $("pointed").textContent = problems.length
    ? problems.join(" ")
    : "Point at a pixel of the counter, or move with the arrow keys, to see which palette " +
      "entry colours it and which swatch sets that entry.";
  $("result").hidden = false;
  $(run.extracted ? "download-sheet" : "download-counter").focus();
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
