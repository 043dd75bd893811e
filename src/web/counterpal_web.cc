// The page's entry points: one call for each thing the page needs of the core, each translating
// the bytes and numbers the page hands in into one call of the core, and its answer into a reply
// (src/web/reply.h) that the page reads once and frees. Nothing is kept between calls. The
// module's whole API, where a table is 256 colours of 3 bytes (red, green, blue), entries are
// palette entries of one byte each, and a colour given as a number is 0xRRGGBB:
//
// What never changes:
//   cp_constants()  {swatches: [{entry, column, row (from the top), region ("left grid", "right
//                   grid", "single swatch"), shades (the swatches of one sheet row share it)}],
//                   alike (the default of "How alike"), alikeDistance (closer than this, two parts
//                   look alike), largestFile (in bytes), views: [name]}
//
// The files given (`files`: a pack of name, bytes, name, bytes, ... in the order given, a pack
// being a u32 count, then each item as a u32 length and its bytes):
//   cp_open(files, size, answer)
//       What the page opens of them, as the console programs take them; `answer` the artist's
//       answer to an earlier question (0 none, 1 the first is the sheet, 2 the second, 3 both are
//       prototypes). {outcome: "refused" | "question" | "choices" | "counter", finding, note,
//       lines, choices: [{from, colours, names}] (the palettes of choices among the files),
//       counterFiles (the places of the others, which the rest is of), alone (refused: the
//       files that are each a prototype to recolour alone), and for a counter: start ("pair",
//       "alone", "palette"), prototypeAt, otherAt, sheet, sheetPixels, entries, unshown, before,
//       table}
//   cp_unread(name, size)  {finding} for a file the page did not read: larger than largestFile
//                   (its size), or one the browser could not read to its end (size -1)
//   cp_pasted_colours(text)  {colours}: the colours of a list of hex values pasted, in order
//   cp_read_palette(files, size, table)
//       A palette file (a pack of its name and bytes) dropped on the counter being recoloured,
//       whose colours are `table`: {finding} when it is no palette; {choices} for colours to
//       choose from; {table, note} for a whole colour table laid into the entries the sheet carries
//
// The game's other counters:
//   cp_other_counters(sheet, sheetSize, files, size)
//       {counters: [{name, finding, counter, table, entries}], zip}: each counter of `files` as
//       counterpal makes it from `sheet` (swatch_NEW.bmp as offered), or why it was refused
//
// A table being edited:
//   cp_downloads(prototype, size, sheet, sheetSize, table, choices, choiceCount, names, namesSize)
//       Every file offered: {files: [{name, bytes}] (counter_NEW.bmp, swatch_NEW.bmp, then the
//       .gpl, .pal, .act and .hex), zip}; `sheet` the artist's 24-bit sheet (size 0: a blank one);
//       `choices` the artist's choices (3 bytes a colour) and `names` (a pack) their names, which
//       the .gpl gives the entries of their colours.
//       {} when the prototype is not one counterpal takes.
//   cp_facts(table, entries, count)
//       {average: [lightness, chroma, hue], colour, hsl: [hue, saturation, lightness], darkest,
//       lightest, order (the entries' places, darkest first)}
//   cp_tracks(hue, saturation, lightness)  {colour, hue, saturation, lightness}: the colour of
//                   that HSL and each slider's track, as lists of colours
//   cp_recolour(table, entries, count, colour)
//       {table, narrowed, broughtIntoSrgb, missed, room, average}: the entries moved as one part
//       so that their average becomes `colour` (one entry becomes it exactly); `average` is the
//       colour they were given, `missed` whether it is not the one asked for, by more than bytes
//       round to, and `room` ("enough", "above black", "below white") what they lacked then;
//       `shades` how many colours the entries held
//   cp_ramp(table, entries, count, dark, light, bend)  {table}: a ramp by lightness
//   cp_take_shades(table, entries, count, shades, shadeCount)  {table}: the entries take `shades`
//                   (3 bytes a colour: another part's, or colours pasted) in lightness order
//   cp_fit(table, entries, count, choices, choiceCount, inOrder)  {table, shades, colours}: the
//                   entries fitted to `choices` (3 bytes a colour): in lightness order, keeping
//                   the shading (inOrder 1), or each to its nearest (0); `shades` how many colours
//                   the entries held, `colours` how many they hold now
//
// Parts and views:
//   cp_part(pixels, table, column, row, alike)  {entries, pixels}: the part of the counter around
//                   a pixel as a magic wand grows it; `pixels` each pixel's entry, rows from the
//                   top
//   cp_alike_entries(table, chosen, count, alike)  {entries} alike to a chosen one's colour
//   cp_seen(view, colours, count)  {colours}: as drawn in a view ("normal", "values",
//                   "protanopia", "deuteranopia", "tritanopia"); the colours as they are for any
//                   other name
//   cp_parts_alike(view, pixels, table, alike)  {pairs: [{first, second}]}: the parts of the
//                   counter that touch and whose colours look alike in the view though apart to
//                   normal sight, each part as {entries, column, row (its first pixel), colour
//                   (its mean)}
//
// malloc and free, for what the page hands in and the replies it has read.
#include <emscripten/emscripten.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "colour/colour.h"
#include "colour/parts.h"
#include "colour/sets.h"
#include "colour/shades.h"
#include "colour/vision.h"
#include "counter/findings.h"
#include "counter/layout.h"
#include "counter/table.h"
#include "formats/downloads.h"
#include "formats/opening.h"
#include "formats/palette_files.h"
#include "web/reply.h"

namespace counterpal::web {
namespace {

// The largest file the page takes in: the module holds a few copies of each input, and its
// memory ends at 2 GB. A counter is a few kilobytes.
constexpr std::uint64_t kLargestFile = 256'000'000;

constexpr std::size_t kRgb = 3;
constexpr std::size_t kPackLength = 4;

// --- What comes in -------------------------------------------------------------------------

std::vector<colour::Rgb> coloursAt(const std::uint8_t* bytes, std::size_t count) {
  std::vector<colour::Rgb> colours;
  colours.reserve(count);
  for (std::size_t i = 0; i < count; ++i, bytes += kRgb) {
    colours.push_back({bytes[0], bytes[1], bytes[2]});
  }
  return colours;
}

ColourTable tableAt(const std::uint8_t* bytes) {
  ColourTable table;
  for (std::size_t entry = 0; entry < table.size(); ++entry, bytes += kRgb) {
    table[entry] = {bytes[0], bytes[1], bytes[2]};
  }
  return table;
}

std::vector<int> entriesAt(const std::uint8_t* bytes, int count) {
  return std::vector<int>(bytes, bytes + count);
}

colour::Rgb colourOf(int rgb) {
  return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
          static_cast<std::uint8_t>(rgb)};
}

std::uint32_t lengthAt(const std::uint8_t* at) {
  return static_cast<std::uint32_t>(at[0] | at[1] << 8 | at[2] << 16) |
         static_cast<std::uint32_t>(at[3]) << 24;
}

// The items of a pack; none past its end.
std::vector<ByteView> unpacked(const std::uint8_t* pack, std::size_t size) {
  std::vector<ByteView> items;
  if (size < kPackLength) return items;
  const std::uint32_t count = lengthAt(pack);
  std::size_t at = kPackLength;
  for (std::uint32_t i = 0; i < count && at + kPackLength <= size; ++i) {
    const std::uint32_t length = lengthAt(pack + at);
    at += kPackLength;
    if (length > size - at) break;
    items.emplace_back(pack + at, length);
    at += length;
  }
  return items;
}

std::string_view textOf(ByteView bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Names and bytes, alternating, as files given.
std::vector<NamedInput> filesOf(const std::uint8_t* pack, std::size_t size) {
  const std::vector<ByteView> items = unpacked(pack, size);
  std::vector<NamedInput> files;
  for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
    files.push_back({textOf(items[i]), items[i + 1]});
  }
  return files;
}

// --- What goes out -------------------------------------------------------------------------

ByteBuffer bytesOf(std::span<const colour::Rgb> colours) {
  ByteBuffer bytes;
  bytes.reserve(colours.size() * kRgb);
  for (const colour::Rgb colour : colours) {
    bytes.insert(bytes.end(), {colour.red, colour.green, colour.blue});
  }
  return bytes;
}

Reply& colours(Reply& reply, std::string_view name, std::span<const colour::Rgb> values) {
  return reply.bytes(name, bytesOf(values));
}

Reply& colourField(Reply& reply, std::string_view name, colour::Rgb value) {
  return colours(reply, name, std::span(&value, 1));
}

std::vector<int> asInts(std::span<const std::size_t> values) {
  return {values.begin(), values.end()};
}

void choicesField(Reply& reply, const std::vector<opening::Choices>& choices) {
  reply.list("choices", choices.size(), [&](Reply& item, std::size_t i) {
    item.text("from", choices[i].from);
    colours(item, "colours", choices[i].colours);
    item.texts("names", choices[i].names);
  });
}

constexpr std::string_view kOutcomes[] = {"refused", "question", "choices", "counter"};
constexpr std::string_view kStarts[] = {"pair", "alone", "palette"};
constexpr std::string_view kRegions[] = {"left grid", "right grid", "single swatch"};
constexpr std::string_view kViews[] = {"normal", "values", "deuteranopia", "protanopia",
                                       "tritanopia"};

template <typename Enum>
std::string_view nameOf(std::span<const std::string_view> names, Enum value) {
  return names[static_cast<std::size_t>(value)];
}

void openingFields(Reply& reply, const opening::Opening& opened) {
  reply.text("outcome", nameOf(kOutcomes, opened.outcome))
      .text("finding", opened.finding)
      .text("note", opened.note)
      .texts("lines", opened.lines);
  choicesField(reply, opened.choices);
  reply.integers("alone", asInts(opened.alone))
      .integers("counterFiles", asInts(opened.counterFiles));
  if (opened.outcome != opening::Outcome::kCounter) return;
  reply.text("start", nameOf(kStarts, opened.start))
      .integer("prototypeAt", static_cast<long long>(opened.prototypeAt))
      .integer("otherAt", static_cast<long long>(opened.otherAt))
      .text("kind", opened.kind)
      .bytes("sheet", opened.sheet)
      .bytes("entries", opened.entries)
      .text("unshown", opened.unshown);
  colours(reply, "sheetPixels", opened.sheetPixels);
  colours(reply, "before", opened.before);
  colours(reply, "table", opened.table);
}

std::uint8_t* tableReply(std::span<const colour::Rgb> table) {
  Reply reply;
  return colours(reply, "table", table).release();
}

std::vector<colour::Rgb> editedTable(const std::uint8_t* table, const std::uint8_t* entries,
                                     int count, const colour::Make& make) {
  const ColourTable colours = tableAt(table);
  return colour::edited(colours, entriesAt(entries, count), make);
}

}  // namespace
}  // namespace counterpal::web

using namespace counterpal;
using namespace counterpal::web;

extern "C" {

EMSCRIPTEN_KEEPALIVE std::uint8_t* cp_constants() {
  Reply reply;
  const auto swatches = layout::allSwatches();
  reply.list("swatches", swatches.size(), [&](Reply& item, std::size_t i) {
    const layout::Swatch& swatch = swatches[i];
    const int row = layout::kHeight - 1 - swatch.place.storedRow;
    item.integer("entry", swatch.entry)
        .integer("column", swatch.place.column)
        .integer("row", row)
        .text("region", nameOf(kRegions, swatch.region))
        .integer("shades", layout::shadesOf(swatch));
  });
  reply.number("alike", colour::kAlikeNeighbours)
      .number("alikeDistance", colour::kAlikeDistance)
      .number("largestFile", static_cast<double>(kLargestFile));
  reply.texts("views", std::vector<std::string>(std::begin(kViews), std::end(kViews)));
  return reply.release();
}

EMSCRIPTEN_KEEPALIVE std::uint8_t* cp_open(const std::uint8_t* pack, std::size_t size, int answer) {
  const std::vector<NamedInput> files = filesOf(pack, size);
  Reply reply;
  openingFields(reply, opening::open(files, static_cast<opening::Answer>(answer)));
  return reply.release();
}

EMSCRIPTEN_KEEPALIVE std::uint8_t* cp_unread(const char* name, double size) {
  const std::optional<std::uint64_t> bytes =
      size < 0 ? std::nullopt : std::optional(static_cast<std::uint64_t>(size));
  Reply reply;
  return reply.text("finding", unreadFindingOf(name, bytes, kLargestFile)).release();
}

EMSCRIPTEN_KEEPALIVE std::uint8_t* cp_read_palette(const std::uint8_t* pack, std::size_t size,
                                                   const std::uint8_t* table) {
  const std::vector<NamedInput> files = filesOf(pack, size);
  Reply reply;
  if (files.empty()) return reply.release();
  const opening::Palette palette = opening::paletteOn(files.front(), tableAt(table));
  reply.text("finding", palette.finding).text("note", palette.note);
  choicesField(reply, palette.choices);
  if (palette.table) colours(reply, "table", *palette.table);
  return reply.release();
}

EMSCRIPTEN_KEEPALIVE std::uint8_t* cp_downloads(const std::uint8_t* prototype, std::size_t size,
                                                const std::uint8_t* sheet, std::size_t sheetSize,
                                                const std::uint8_t* table,
                                                const std::uint8_t* choices, int choiceCount,
                                                const std::uint8_t* names, std::size_t namesSize) {
  const ColourTable colours = tableAt(table);
  std::vector<std::string> choiceNames;
  for (const ByteView name : unpacked(names, namesSize)) choiceNames.emplace_back(textOf(name));
  const std::optional<Downloads> made = downloadsOf(
      ByteView(prototype, size), ByteView(sheet, sheetSize), colours,
      palette::namesOf(colours, coloursAt(choices, static_cast<std::size_t>(choiceCount)),
                       choiceNames));
  Reply reply;
  if (!made) return reply.release();
  std::vector<const zip::File*> files{&made->counter, &made->sheet};
  for (const zip::File& file : made->palettes) files.push_back(&file);
  reply.list("files", files.size(), [&](Reply& item, std::size_t i) {
    item.text("name", files[i]->name).bytes("bytes", files[i]->bytes);
  });
  return reply.bytes("zip", made->zip).release();
}

EMSCRIPTEN_KEEPALIVE std::uint8_t* cp_pasted_colours(const char* text) {
  Reply reply;
  return colours(reply, "colours", palette::coloursInText(text)).release();
}

EMSCRIPTEN_KEEPALIVE std::uint8_t* cp_other_counters(const std::uint8_t* sheet,
                                                     std::size_t sheetSize,
                                                     const std::uint8_t* pack, std::size_t size) {
  const OtherCounters made = otherCountersOf(ByteView(sheet, sheetSize), filesOf(pack, size));
  Reply reply;
  reply.list("counters", made.counters.size(), [&](Reply& item, std::size_t i) {
    const OtherCounter& other = made.counters[i];
    item.text("name", other.name)
        .text("finding", other.finding)
        .bytes("counter", other.counter)
        .bytes("entries", other.entries);
    colours(item, "table", other.table);
  });
  return reply.bytes("zip", made.zip).release();
}

EMSCRIPTEN_KEEPALIVE std::uint8_t* cp_facts(const std::uint8_t* table, const std::uint8_t* entries,
                                            int count) {
  const ColourTable colours = tableAt(table);
  const colour::SetFacts facts =
      colour::factsOf(colour::coloursOf(colours, entriesAt(entries, count)));
  Reply reply;
  reply.object("average", [&](Reply& average) {
    average.number("lightness", facts.average.lightness)
        .number("chroma", facts.average.chroma)
        .number("hue", facts.average.hue);
  });
  colourField(reply, "colour", facts.colour);
  reply.object("hsl", [&](Reply& hsl) {
    hsl.number("hue", facts.hsl.hue)
        .number("saturation", facts.hsl.saturation)
        .number("lightness", facts.hsl.lightness);
  });
  colourField(reply, "darkest", facts.darkest);
  colourField(reply, "lightest", facts.lightest);
  return reply.integers("order", asInts(facts.lightnessOrder)).release();
}

EMSCRIPTEN_KEEPALIVE std::uint8_t* cp_tracks(double hue, double saturation, double lightness) {
  const colour::Hsl at{hue, saturation, lightness};
  const colour::HslTracks tracks = colour::tracksOf(at);
  Reply reply;
  colourField(reply, "colour", colour::rgbOf(at));
  colours(reply, "hue", tracks.hue);
  colours(reply, "saturation", tracks.saturation);
  return colours(reply, "lightness", tracks.lightness).release();
}

EMSCRIPTEN_KEEPALIVE std::uint8_t* cp_recolour(const std::uint8_t* table,
                                               const std::uint8_t* entries, int count, int rgb) {
  colour::Adjustments adjustments;
  const colour::Rgb target = colourOf(rgb);
  const std::size_t shades =
      colour::shadesIn(colour::coloursOf(tableAt(table), entriesAt(entries, count)));
  const std::vector<colour::Rgb> edited =
      editedTable(table, entries, count, [&](std::span<const colour::Rgb> colours) {
        return colour::recolour(colours, target, &adjustments);
      });
  const colour::SetFacts facts =
      colour::factsOf(colour::coloursOf(edited, entriesAt(entries, count)));
  Reply reply;
  colours(reply, "table", edited);
  colourField(reply, "average", facts.colour);
  constexpr std::string_view kRooms[] = {"enough", "above black", "below white"};
  return reply.boolean("narrowed", adjustments.narrowed)
      .integer("broughtIntoSrgb", adjustments.broughtIntoSrgb)
      .boolean("missed", adjustments.missed)
      .integer("shades", static_cast<long long>(shades))
      .text("room", nameOf(kRooms, adjustments.room))
      .release();
}

EMSCRIPTEN_KEEPALIVE std::uint8_t* cp_ramp(const std::uint8_t* table, const std::uint8_t* entries,
                                           int count, int dark, int light, double bend) {
  return tableReply(editedTable(table, entries, count, [&](std::span<const colour::Rgb> colours) {
    return colour::ramp(colours, colourOf(dark), colourOf(light), bend);
  }));
}

EMSCRIPTEN_KEEPALIVE std::uint8_t* cp_take_shades(const std::uint8_t* table,
                                                  const std::uint8_t* entries, int count,
                                                  const std::uint8_t* source, int sourceCount) {
  const std::vector<colour::Rgb> shades = coloursAt(source, static_cast<std::size_t>(sourceCount));
  return tableReply(editedTable(table, entries, count, [&](std::span<const colour::Rgb> colours) {
    return colour::takeShades(colours, shades);
  }));
}

EMSCRIPTEN_KEEPALIVE std::uint8_t* cp_fit(const std::uint8_t* table, const std::uint8_t* entries,
                                          int count, const std::uint8_t* choices, int choiceCount,
                                          int inOrder) {
  const std::vector<colour::Rgb> offered =
      coloursAt(choices, static_cast<std::size_t>(choiceCount));
  const std::vector<int> fitting = entriesAt(entries, count);
  const std::vector<colour::Rgb> edited =
      editedTable(table, entries, count, [&](std::span<const colour::Rgb> colours) {
        return inOrder != 0 ? colour::fitInOrder(colours, offered)
                            : colour::fitToChoices(colours, offered);
      });
  Reply reply;
  colours(reply, "table", edited);
  return reply
      .integer("shades",
               static_cast<long long>(colour::shadesIn(colour::coloursOf(tableAt(table), fitting))))
      .integer("colours",
               static_cast<long long>(colour::shadesIn(colour::coloursOf(edited, fitting))))
      .release();
}

EMSCRIPTEN_KEEPALIVE std::uint8_t* cp_part(const std::uint8_t* pixels, const std::uint8_t* table,
                                           int column, int row, double alike) {
  const ColourTable colours = tableAt(table);
  const colour::EntryPicture picture{
      layout::kWidth, layout::kHeight,
      std::span(pixels, static_cast<std::size_t>(layout::kWidth * layout::kHeight)), colours};
  const colour::Part part = colour::partAt(picture, column, row, alike);
  Reply reply;
  return reply.integers("entries", part.entries).integers("pixels", part.pixels).release();
}

EMSCRIPTEN_KEEPALIVE std::uint8_t* cp_alike_entries(const std::uint8_t* table,
                                                    const std::uint8_t* chosen, int count,
                                                    double alike) {
  const ColourTable colours = tableAt(table);
  Reply reply;
  return reply.integers("entries", colour::alikeEntries(colours, entriesAt(chosen, count), alike))
      .release();
}

EMSCRIPTEN_KEEPALIVE std::uint8_t* cp_seen(const char* viewName, const std::uint8_t* colours,
                                           int count) {
  std::vector<colour::Rgb> seen = coloursAt(colours, static_cast<std::size_t>(count));
  if (const std::optional<colour::View> view = colour::viewNamed(viewName)) {
    for (colour::Rgb& each : seen) each = colour::seenIn(*view, each);
  }
  Reply reply;
  return web::colours(reply, "colours", seen).release();
}

EMSCRIPTEN_KEEPALIVE std::uint8_t* cp_parts_alike(const char* viewName, const std::uint8_t* pixels,
                                                  const std::uint8_t* table, double alike) {
  const ColourTable colours = tableAt(table);
  const std::optional<colour::View> view = colour::viewNamed(viewName);
  const colour::PartsAlike found = colour::partsAlikeIn(
      view.value_or(colour::View::kNormal),
      {layout::kWidth, layout::kHeight,
       std::span(pixels, static_cast<std::size_t>(layout::kWidth * layout::kHeight)), colours},
      alike);
  const auto part = [&](std::size_t place) {
    return [&, place](Reply& item) {
      const colour::Part& each = found.parts[place];
      const int first = each.pixels.front();
      item.integers("entries", each.entries)
          .integer("column", first % layout::kWidth)
          .integer("row", first / layout::kWidth);
      colourField(item, "colour", colour::factsOf(colour::coloursOf(colours, each.entries)).colour);
    };
  };
  Reply reply;
  return reply
      .list("pairs", found.pairs.size(),
            [&](Reply& item, std::size_t i) {
              item.object("first", part(found.pairs[i].first))
                  .object("second", part(found.pairs[i].second));
            })
      .release();
}

}  // extern "C"
