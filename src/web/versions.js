"use strict";
// This part: versions. "Keep this version" keeps the colours as they stand under a name the
// artist can change; each shows as a small counter, can be compared with the current colours in
// place, downloaded whole, and made current again. Versions are kept with the work.

function keepVersion() {
  if (!view) return;
  view.versions.push({ name: `Version ${view.versions.length + 1}`, table: view.table.slice() });
  showVersions();
  keepWork();
}

// While a version is compared, the new counter shows it instead of the current colours.
function compare(index) {
  view.comparing = view.comparing === index ? null : index;
  drawAfter();
  showVersions();
}

function makeCurrent(index) {
  const version = view.versions[index];
  view.comparing = null;
  view.table = version.table.slice();
  commit(`version \u201c${version.name}\u201d`);
  showVersions();
}

// The name a version's files are downloaded under.
const fileNameOf = (name) => (name.replace(/[\\/:*?"<>|]+/g, "_").trim() || "version") + ".zip";

function showVersions() {
  view.versionUrls?.forEach((url) => URL.revokeObjectURL(url));
  view.versionUrls = [];
  $("versions-list").replaceChildren(...view.versions.map((version, index) => {
    const figure = document.createElement("figure");
    figure.className = "version";
    const picture = document.createElement("canvas");
    picture.className = "counter-view";
    picture.width = WIDTH;
    picture.height = HEIGHT;
    if (view.entries) drawActual(picture, view.entries, shownTable(version.table));
    const name = document.createElement("input");
    name.type = "text";
    name.value = version.name;
    name.setAttribute("aria-label", `Name of version ${index + 1}`);
    name.addEventListener("change", () => {
      version.name = name.value.trim() || version.name;
      showVersions();
      keepWork();
    });
    const button = (label, act, pressed = null) => {
      const element = document.createElement("button");
      element.type = "button";
      element.textContent = label;
      if (pressed !== null) element.setAttribute("aria-pressed", String(pressed));
      element.addEventListener("click", act);
      return element;
    };
    const download = document.createElement("a");
    download.textContent = "Download";
    download.download = fileNameOf(version.name);
    offer(download, zipOf(code, filesOf(version.table).files), "application/zip",
      view.versionUrls);
    const actions = document.createElement("p");
    actions.append(button("Compare", () => compare(index), view.comparing === index), " ",
      button("Make current", () => makeCurrent(index)), " ", download);
    figure.append(picture, name, actions);
    return figure;
  }));
}

$("keep-version").addEventListener("click", keepVersion);
