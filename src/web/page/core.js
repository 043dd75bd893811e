// The page's calls into the counter code: the console programs' own sources built as
// WebAssembly (src/web/counterpal_web.cc lists the entry points). One function a need, each one
// call. What a call hands in is copied into the module's memory and freed, with the reply, in one
// place, whatever happens. Colours travel as red, green, blue bytes; a table is 256 of them.

const encoder = new TextEncoder();
const decoder = new TextDecoder();
const WORD = 4;

// The answers to "which is the swatch sheet?", as the core numbers them.
export const ANSWERS = { none: 0, first: 1, second: 2, both: 3 };

// One byte string of many: a u32 count, then each as a u32 length and its bytes.
export function pack(items) {
  const size = items.reduce((sum, item) => sum + WORD + item.length, WORD);
  const out = new Uint8Array(size);
  const view = new DataView(out.buffer);
  view.setUint32(0, items.length, true);
  let at = WORD;
  for (const item of items) {
    view.setUint32(at, item.length, true);
    out.set(item, at + WORD);
    at += WORD + item.length;
  }
  return out;
}

// A reply: its JSON text, then the byte strings that the JSON names as {"$bytes": n}.
function readReply(heap, at) {
  const view = new DataView(heap.buffer);
  const jsonLength = view.getUint32(at, true);
  const json = decoder.decode(heap.subarray(at + WORD, at + WORD + jsonLength));
  let next = at + WORD + jsonLength;
  const count = view.getUint32(next, true);
  next += WORD;
  const blobs = [];
  for (let i = 0; i < count; i += 1) {
    const length = view.getUint32(next, true);
    blobs.push(heap.slice(next + WORD, next + WORD + length));
    next += WORD + length;
  }
  return JSON.parse(json, (key, value) =>
    value !== null && typeof value === "object" && "$bytes" in value ? blobs[value.$bytes] : value);
}

const rgbNumber = ([red, green, blue]) => (red << 16) | (green << 8) | blue;
const bytesOfEntries = (entries) => Uint8Array.from(entries);

// The calls, on a module instance made by the loader.
export function coreOf(module) {
  const core = { calls: 0, afterCall: () => {} };

  function call(name, ...args) {
    const held = [];
    try {
      const values = args.map((arg) => {
        if (typeof arg === "number") return arg;
        const bytes = typeof arg === "string" ? encoder.encode(`${arg}\0`) : arg;
        const at = module._malloc(Math.max(bytes.length, 1));
        held.push(at);
        module.HEAPU8.set(bytes, at);
        return at;
      });
      const reply = module[`_cp_${name}`](...values);
      if (!reply) throw new Error(`the counter code had no memory left for ${name}`);
      held.push(reply);
      return readReply(module.HEAPU8, reply);
    } finally {
      held.forEach((at) => module._free(at));
      core.calls += 1;
      core.afterCall();
    }
  }

  const withEntries = (name, table, entries, ...rest) => {
    const bytes = bytesOfEntries(entries);
    return call(name, table, bytes, bytes.length, ...rest);
  };
  const filesPack = (files) => {
    const items = [];
    for (const { name, bytes } of files) items.push(encoder.encode(name), bytes);
    const packed = pack(items);
    return [packed, packed.length];
  };

  return Object.assign(core, {
    constants: () => call("constants"),
    // files: [{ name, bytes }]; answer: one of ANSWERS' names.
    open: (files, answer = "none") => call("open", ...filesPack(files), ANSWERS[answer]),
    unread: (name, size) => call("unread", name, size ?? -1),
    // files: [{ name, bytes }], the game's other counters; sheet: swatch_NEW.bmp as offered.
    otherCounters: (sheet, files) =>
      call("other_counters", sheet, sheet.length, ...filesPack(files)),
    readPalette: (file, table) => call("read_palette", ...filesPack([file]), table),
    // `choices`: [{ colours, names }], whose names the .gpl gives the entries of their colours.
    downloads: (prototype, sheet, table, choices = []) => {
      const colours = new Uint8Array(choices.flatMap((palette) => Array.from(palette.colours)));
      const names = pack(choices.flatMap((palette) => palette.names).map((n) => encoder.encode(n)));
      return call("downloads", prototype, prototype.length, sheet, sheet.length, table, colours,
        colours.length / 3, names, names.length);
    },
    facts: (table, entries) => withEntries("facts", table, entries),
    tracks: ([hue, saturation, lightness]) => call("tracks", hue, saturation, lightness),
    recolour: (table, entries, rgb) => withEntries("recolour", table, entries, rgbNumber(rgb)),
    ramp: (table, entries, dark, light, bend) =>
      withEntries("ramp", table, entries, rgbNumber(dark), rgbNumber(light), bend),
    // `shades`: colours, 3 bytes each.
    takeShades: (table, entries, shades) =>
      withEntries("take_shades", table, entries, shades, shades.length / 3),
    // In lightness order, keeping the shading, or (`inOrder` false) each to its nearest.
    fit: (table, entries, choices, inOrder = true) =>
      withEntries("fit", table, entries, choices, choices.length / 3, inOrder ? 1 : 0),
    part: (pixels, table, { column, row }, alike) =>
      call("part", pixels, table, column, row, alike),
    alikeEntries: (table, chosen, alike) => withEntries("alike_entries", table, chosen, alike),
    // The colours of a list of hex values pasted, 3 bytes each.
    pastedColours: (text) => call("pasted_colours", text).colours,
    seen: (view, colours) => call("seen", view, colours, colours.length / 3).colours,
    partsAlike: (view, pixels, table, alike) =>
      call("parts_alike", view, pixels, table, alike).pairs,
  });
}

// The module compiled from its bytes, which the page carries: nothing is fetched.
export async function startCore(createModule, wasmBinary) {
  return coreOf(await createModule({ wasmBinary }));
}
