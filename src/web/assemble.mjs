// Puts counterpal.html together: the page, its style, and its script bundled by esbuild from the
// page's modules (page/main.js and what it imports), with the module's loader and the module
// itself (as base64, handed to the loader as bytes, so that nothing is fetched) as the module
// "counterpal:module" they import. All inline; the Content-Security-Policy allows that script and
// that style by their hashes, WebAssembly, and nothing else: no connection, no other script, no
// image from anywhere. The README's section on saving from paint programs goes in as HTML, for
// the refusals to link.
// Usage: node assemble.mjs PAGE_FOLDER MODULE.js MODULE.wasm README.md CMARK_GFM OUTPUT.html
import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";

import { build } from "esbuild";

const [folder, loaderPath, wasmPath, readmePath, cmarkGfm, outputPath] = process.argv.slice(2);
const read = (path) => readFileSync(path, "utf8");

// The module's loader defines createCounterpal for a plain script; here it is a module's export.
const moduleSource = `const createCounterpal = (() => {
${read(loaderPath)}
return createCounterpal;
})();
export { createCounterpal };
`;

const bundled = await build({
  entryPoints: [join(folder, "main.js")],
  bundle: true,
  format: "iife",
  target: "es2022",
  // Without comments and spaces, the names kept: what the artist's browser reports of a failure
  // still reads as the source does.
  minifyWhitespace: true,
  minifySyntax: true,
  write: false,
  logLevel: "error",
  // The loader's own branch for Node asks for Node's modules; in the page it never runs.
  external: ["fs", "path", "crypto", "url"],
  plugins: [{
    name: "counterpal-module",
    setup(builder) {
      builder.onResolve({ filter: /^counterpal:module$/ },
        () => ({ path: "counterpal:module", namespace: "counterpal" }));
      builder.onLoad({ filter: /.*/, namespace: "counterpal" },
        () => ({ contents: moduleSource, loader: "js" }));
    },
  }],
});
const script = bundled.outputFiles[0].text;
const style = read(join(folder, "page.css"));

const hashOf = (text) => `'sha256-${createHash("sha256").update(text, "utf8").digest("base64")}'`;
const policy = [
  "default-src 'none'",
  `script-src ${hashOf(script)} 'wasm-unsafe-eval'`,
  `style-src ${hashOf(style)}`,
  "img-src 'none'",
  "connect-src 'none'",
  "base-uri 'none'",
  "form-action 'none'",
].join("; ");

// Inline text must not end its own element early.
for (const [name, text, end] of [["script", script, "</script"], ["style", style, "</style"]]) {
  if (text.toLowerCase().includes(end)) throw new Error(`the ${name} holds ${end}`);
}
// From its heading to the next heading: the table and what the page itself reads.
function savingSection() {
  const readme = read(readmePath);
  const heading = "## Saving from your paint program\n";
  const start = readme.indexOf(heading);
  if (start < 0) throw new Error(`${readmePath} has no "${heading.trim()}"`);
  const body = readme.slice(start + heading.length);
  const end = body.search(/^#/m);
  return execFileSync(cmarkGfm, ["--extension", "table", "--to", "html"],
    { input: end < 0 ? body : body.slice(0, end), encoding: "utf8" });
}

const page = read(join(folder, "page.html"))
  .replace("@SAVING@", savingSection)
  .replace("@POLICY@", () => policy)
  .replace("@STYLE@", () => style)
  .replace("@MODULE@", () => readFileSync(wasmPath).toString("base64"))
  .replace("@SCRIPT@", () => script);
writeFileSync(outputPath, page);
