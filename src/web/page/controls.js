// The controls beside the counter: the colour and its sliders, the eyedropper, Lock, ramps, the
// shades of another part, the artist's choices and fits, the view and its warnings, Undo and Redo
// and the history list, versions, the downloads. This module owns their events (and what works
// anywhere: Ctrl+Z, Ctrl+Y, Esc, and the browser's copy and paste) and turns them into actions;
// the colours come from the counter code, through the edits.
import { hexOf, hexOfRgb, rgbOfHex } from "./colours.js";
import { sortedEntries } from "./selection.js";
import { tableAt } from "./history.js";
import { colourEdit, fitEdit, flattenEdit, rampEdit, sliderEdit, tableEdit } from "./edits.js";
import { STARTING_LABEL } from "./work.js";
import { sliderHsl } from "./render.js";

const $ = (id) => document.getElementById(id);
const SLIDERS = ["hue", "saturation", "lightness"];

// The selection's colours, one hex value a line, in entry order.
const selectionHexLines = (state) => sortedEntries(state.ui.selection)
  .map((entry) => hexOf(tableAt(state.work), entry)).join("\n");

export function attachControls(editor, render) {
  const { state } = editor;
  const apply = (action) => editor.apply(action);
  const edit = (change) => apply({ type: "edit", edit: change });
  const preview = (change) => apply({ type: "preview", edit: change });
  const goTo = (to) => state.work && apply({ type: "history", to });

  // --- The colour ----------------------------------------------------------------------------

  $("colour").addEventListener("input", () => {
    $("colour-text").value = $("colour").value;
    preview(colourEdit(rgbOfHex($("colour").value)));
  });
  $("colour").addEventListener("change", () => edit(colourEdit(rgbOfHex($("colour").value))));

  // The colour field, reached from the counter by the key C, gives the focus back after Enter.
  const field = $("colour-text");
  field.addEventListener("change", () => {
    const rgb = rgbOfHex(field.value);
    const returnTo = field.dataset.returnTo;
    delete field.dataset.returnTo;
    if (!rgb) {
      apply({ type: "say", notes: `"${field.value}" is no colour: give one as #rrggbb, for ` +
        "instance #3a7bd5." });
      field.value = $("colour").value;
      return;
    }
    $("colour").value = hexOfRgb(rgb);
    edit(colourEdit(rgb));
    if (returnTo) $(returnTo).focus({ preventScroll: true });
  });
  field.addEventListener("blur", () => {
    delete field.dataset.returnTo;
  });

  // A slider moved: its value shown and its track painted, the selection moved to the colour it
  // gives; a drag, or a run of presses of the arrow keys, is one change.
  for (const id of SLIDERS) {
    $(id).addEventListener("input", () => preview(colourEdit(render.showSliders(sliderHsl()))));
    $(id).addEventListener("change", () => {
      const colour = render.showSliders(sliderHsl());
      edit(sliderEdit(id, colour, $(`${id}-value`).textContent));
    });
  }

  $("select-row").addEventListener("click", () => {
    const [first] = [...state.ui.selection.entries].sort((a, b) => a - b);
    if (first !== undefined) apply({ type: "select", how: "row", entry: first });
  });
  $("select-similar").addEventListener("click", () => apply({ type: "select", how: "similar" }));
  $("add-mode").addEventListener("click", () =>
    apply({ type: "ui", patch: { adding: !state.ui.adding } }));
  $("alike").addEventListener("input", () =>
    apply({ type: "ui", patch: { alike: Number($("alike").value) } }));

  // --- Making colours as painters do ---------------------------------------------------------

  $("make-ramp").addEventListener("click", () => {
    edit(rampEdit(rgbOfHex($("ramp-dark").value), rgbOfHex($("ramp-light").value),
      Number($("ramp-hue-shift").value) || 0));
  });
  $("take-shades").addEventListener("click", () =>
    apply({ type: "ui", patch: { mode: state.ui.mode === "shades" ? null : "shades" } }));

  // A choice clicked (or picked with the eyedropper) gives its colour, and its name, to the
  // selection.
  $("choices").addEventListener("click", (event) => {
    const remove = event.target.closest("button[data-remove-palette]");
    if (remove) {
      const index = Number(remove.dataset.removePalette);
      apply({ type: "choices", choices: state.choices.filter((_, i) => i !== index) });
      return;
    }
    const button = event.target.closest("button[data-colour]");
    if (!button || !state.work) return;
    apply({ type: "pick", rgb: rgbOfHex(button.dataset.colour),
      named: button.dataset.name || undefined });
  });
  $("eyedropper").addEventListener("click", () =>
    apply({ type: "ui", patch: { picking: !state.ui.picking } }));
  $("lock").addEventListener("click", () => apply({ type: "lock" }));
  const fitTo = (nearest) => {
    const palettes = state.choices;
    const colours = new Uint8Array(palettes.reduce((sum, p) => sum + p.colours.length, 0));
    let at = 0;
    for (const palette of palettes) {
      colours.set(palette.colours, at);
      at += palette.colours.length;
    }
    edit(fitEdit(colours, palettes.map((palette) => palette.from).join(" and "), { nearest }));
  };
  $("fit-choices").addEventListener("click", () => fitTo(false));
  $("fit-nearest").addEventListener("click", () => fitTo(true));

  // A click in a hex field selects the colour it shows, so that what is typed replaces it; a
  // click in a colour being typed places the caret, as in any field.
  for (const id of ["colour-text", "ramp-dark-text", "ramp-light-text"]) {
    const hex = $(id);
    let typing = false;
    hex.addEventListener("focus", () => hex.select());
    hex.addEventListener("input", () => {
      typing = true;
    });
    hex.addEventListener("change", () => {
      typing = false;
      if (document.activeElement === hex) hex.select();
    });
    hex.addEventListener("blur", () => {
      typing = false;
    });
    hex.addEventListener("mouseup", (event) => {
      if (typing) return;
      event.preventDefault();
      hex.select();
    });
  }

  // The ramp's ends, picked or typed: each field follows the other.
  for (const id of ["ramp-dark", "ramp-light"]) {
    $(id).addEventListener("input", () => {
      $(`${id}-text`).value = $(id).value;
      apply({ type: "ui", patch: { rampEndsPicked: true } });
    });
    $(`${id}-text`).addEventListener("change", () => {
      const rgb = rgbOfHex($(`${id}-text`).value);
      if (!rgb) {
        $(`${id}-text`).value = $(id).value;
        return;
      }
      $(id).value = hexOfRgb(rgb);
      apply({ type: "ui", patch: { rampEndsPicked: true } });
    });
  }

  // Every shade the colour asked for, when the shades could not keep it as their average.
  $("adjusted").addEventListener("click", (event) => {
    const button = event.target.closest("button[data-flatten]");
    if (button) edit(flattenEdit(rgbOfHex(button.dataset.flatten)));
  });

  // --- Seeing ------------------------------------------------------------------------------

  $("zoom").addEventListener("change", () => {
    const zoom = $("zoom").value;
    apply({ type: "ui", patch: { zoom: zoom === "fit" ? "fit" : Number(zoom) } });
  });

  // The panels under the counter, as tabs: a click or the arrow keys choose one.
  const tabs = [...document.querySelectorAll('#panels [role="tab"]')];
  const showTab = (tab) => {
    apply({ type: "ui", patch: { panel: tab.id.replace(/^tab-/, "") } });
    tab.focus();
  };
  for (const [i, tab] of tabs.entries()) {
    tab.addEventListener("click", () => showTab(tab));
    tab.addEventListener("keydown", (event) => {
      const step = { ArrowRight: 1, ArrowLeft: -1 }[event.key];
      if (!step) return;
      event.preventDefault();
      showTab(tabs[(i + step + tabs.length) % tabs.length]);
    });
  }


  // A warning's pair of parts that look alike, selected.
  $("view-note").addEventListener("click", (event) => {
    const pair = event.target.closest("button[data-entries]");
    if (pair) {
      apply({ type: "select", how: "entries",
        entries: pair.dataset.entries.split(" ").map(Number) });
    }
  });
  $("view").addEventListener("change", () =>
    apply({ type: "ui", patch: { vision: $("view").value } }));
  $("show-outlines").addEventListener("change", () =>
    apply({ type: "ui", patch: { outlines: $("show-outlines").checked } }));

  // --- History -------------------------------------------------------------------------------

  $("undo").addEventListener("click", () => goTo(state.work.at - 1));
  $("redo").addEventListener("click", () => goTo(state.work.at + 1));
  $("reset").addEventListener("click", () => edit(tableEdit(state.work.startTable,
    `back to ${STARTING_LABEL}`)));
  $("history").addEventListener("click", (event) => {
    const button = event.target.closest("button[data-step]");
    if (button) goTo(Number(button.dataset.step));
  });

  document.addEventListener("keydown", (event) => {
    if (event.key === "Escape" && state.ui.mode === "shades") {
      apply({ type: "ui", patch: { mode: null } });
      return;
    }
    if (event.key === "Escape" && state.ui.picking) {
      apply({ type: "ui", patch: { picking: false } });
      return;
    }
    if (!state.work || !(event.ctrlKey || event.metaKey)) return;
    if (event.target instanceof HTMLInputElement && event.target.type === "text") return;
    const key = event.key.toLowerCase();
    if (key === "z" && !event.shiftKey) {
      event.preventDefault();
      goTo(state.work.at - 1);
    } else if ((key === "z" && event.shiftKey) || key === "y") {
      event.preventDefault();
      goTo(state.work.at + 1);
    }
  });

  // --- Copy and paste, the browser's own: the keys and its menu ------------------------------

  // Where the artist copies or pastes text (a field, a text selected on the page), the browser
  // does as always.
  const isForText = (event) => event.target instanceof HTMLInputElement ||
    event.target instanceof HTMLTextAreaElement || !document.getSelection()?.isCollapsed;

  document.addEventListener("copy", (event) => {
    if (!state.work || isForText(event) || state.ui.selection.entries.size === 0) return;
    event.preventDefault();
    event.clipboardData.setData("text/plain", selectionHexLines(state) + "\n");
  });
  document.addEventListener("paste", (event) => {
    if (!state.work || isForText(event)) return;
    event.preventDefault();
    apply({ type: "paste", text: event.clipboardData.getData("text/plain") });
  });

  // --- Versions ------------------------------------------------------------------------------

  $("keep-version").addEventListener("click", () => apply({ type: "keepVersion" }));
  const versions = $("versions-list");
  versions.addEventListener("change", (event) => {
    const input = event.target.closest("input[data-version]");
    if (input) {
      apply({ type: "renameVersion", index: Number(input.dataset.version), name: input.value });
    }
  });
  versions.addEventListener("click", (event) => {
    const button = event.target.closest("button[data-act]");
    if (!button) return;
    const index = Number(button.dataset.version);
    if (button.dataset.act === "compare" || button.dataset.act === "beside") {
      apply({ type: button.dataset.act, index });
      return;
    }
    const version = state.work.versions[index];
    edit(tableEdit(version.table, `version \u201c${version.name}\u201d`));
  });

  // --- Downloads -----------------------------------------------------------------------------

  // A download pointed at, focused or clicked is brought up to date first.
  for (const type of ["pointerdown", "focusin", "click"]) {
    document.addEventListener(type, (event) => {
      if (event.target instanceof Element && event.target.closest("a[download]")) {
        render.makeDownloads();
      }
    }, true);
  }
  for (const id of ["download-counter", "download-sheet", "download-all"]) {
    $(id).addEventListener("click", () => apply({ type: "downloaded" }));
  }
}
