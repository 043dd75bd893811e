// counterpal in the page. The counter code (WebAssembly, built from the console programs' own
// sources) does every check, the splice, the extraction and every colour computed; the page takes
// the files, hands their bytes in, keeps the artist's work and draws it. Nothing leaves the page.
//
// Here the parts are put together: the counter code, the editor that holds the one state, the
// render and the keeping in storage that follow it, and the owners of each surface the artist
// acts on, which turn their events into the editor's actions.
import { createCounterpal } from "counterpal:module";

import { attachControls } from "./controls.js";
import { startCore } from "./core.js";
import { attachCounters } from "./counters.js";
import { createEditor } from "./editor.js";
import { attachFiles } from "./files.js";
import { createKeeper } from "./keep.js";
import { createRender } from "./render.js";
import { attachSheet } from "./sheet.js";
import { attachTables } from "./tables.js";

function bytesOfBase64(text) {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

// The parts that need the counter code, once it is compiled.
async function start() {
  const core = await startCore(createCounterpal,
    bytesOfBase64(document.getElementById("counter-code").textContent));
  // Read by the tests and the benchmark: how many calls the page has made of the counter code.
  core.afterCall = () => {
    document.body.dataset.coreCalls = String(core.calls);
  };
  const editor = createEditor({ core, constants: core.constants() });
  const render = createRender(core);
  editor.listen((state, changed) => {
    const started = performance.now();
    render.render(state, changed);
    // Read by the benchmark: from a change to the page drawn.
    document.body.dataset.changeMilliseconds = String(performance.now() - started);
  });
  const keeper = createKeeper({
    restore: (work, revision) => files.restore(work, revision),
    adopt: ({ work, ownKept }) => editor.apply({ type: "adopt", work, ownKept }),
    say: (text) => {
      document.getElementById("keep-note").textContent = text;
    },
  });
  editor.listen((state, changed) => keeper.workChanged(state, changed));
  keeper.listen(() => editor.state.work);
  attachCounters(editor);
  attachTables(editor);
  attachSheet(editor);
  attachControls(editor, render);
  // The counter as large as its room allows, whenever the room changes: once it is shown, and as
  // the window's size does; measured as the browser lays the page out, not in the middle of it.
  new ResizeObserver(() => render.fit()).observe(document.getElementById("after-figure"));
  window.addEventListener("resize", () => render.fit());
  return { core, editor, keeper };
}

const ready = start();
// The files can be given at once: they wait for the counter code.
const files = attachFiles(ready);

ready.then(async ({ keeper }) => {
  // Read by the benchmark: from opening the page to its being ready for files.
  document.body.dataset.readyMilliseconds = String(performance.now());
  await keeper.offer();
}).catch((error) => {
  document.getElementById("finding").textContent = "The page could not start " +
    `(${error.message || error}). Open it again; your kept work stays in this browser.`;
  document.getElementById("failure-detail").hidden = true;
  document.getElementById("refusal").hidden = false;
});
