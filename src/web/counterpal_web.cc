// The page's entry points: the counter code as the console programs run it, on bytes the page
// hands in, with the outcome kept here for the page to read. The module's whole API:
//
//   int cp_transfer(const uint8_t* first, size_t firstSize, const uint8_t* second,
//                   size_t secondSize)
//       Runs the counter stages as `counterpal` does on two files in the order given. Returns the
//       exit code the console program would: 0 with counter_NEW.bmp as the output, or 1.
//   int cp_extract(const uint8_t* prototype, size_t size)
//       Likewise as `counterpal-extract` does on one file: 0 with swatch_NEW.bmp as the output.
//   int cp_wrong_count()
//       The outcome of any other number of files: 1, with the argument line.
//   int cp_unread(int input, double size)
//       The outcome of a file the page did not read, input 0 or 1 in the order given: 1, with a
//       finding and no console line (the console programs read the file, and what they would
//       print of it is not known here); `size` is its size when it is larger than
//       cp_largest_file(), or -1 when the browser could not read it to its end.
//   void cp_two_prototypes(int identical)
//       The finding for two 8-bit counters given without a sheet, named by cp_set_names: the same
//       file twice (identical 1), or two the artist says are both prototypes; the lines are left
//       as they were.
//   double cp_largest_file()      the largest file the page reads, in bytes
//   void cp_sheet_without_prototype(const uint8_t* other, size_t otherSize)
//       The finding for a saved sheet (a PNG) the page read, named first by cp_set_names, given
//       alone (otherSize 0, other null) or beside `other`, a file that is no 8-bit BMP; the lines
//       are left as they were.
//
// After each call, until the next:
//   const char* cp_lines()        the console lines, each ended by '\n', UTF-8
//   const char* cp_finding()      after a refusal of the counter check, what was found, in plain
//                                 words, naming the files as cp_set_names gave; otherwise empty
//   const uint8_t* cp_output()    the output file's bytes; cp_output_size() its length (0 after
//                                 a failure)
//   int cp_prototype_input()      which input is the prototype (0 or 1), -1 after a failure
//   size_t cp_palette_start()     where the prototype's colour table begins
//   const uint8_t* cp_index_probe()  a copy of the prototype whose palette entry k is the grey
//                                 (k, k, k): drawn by a BMP decoder, each pixel's red is its
//                                 palette entry; cp_index_probe_size() its length
//
// Recolouring, where colours are 3 bytes each (red, green, blue):
//   int cp_recoloured(const uint8_t* prototype, size_t size, const uint8_t* colours,
//                     const uint8_t* sheet, size_t sheetSize)
//       The pair the page offers after a change: `colours` is the whole colour table being edited
//       (256 colours); its entries that the swatch sheet carries are painted into the swatches of
//       `sheet` (a 24-bit sheet the counter check passes), or of a blank sheet by the extraction
//       when sheetSize is 0, and that sheet is spliced into the prototype as `counterpal` does.
//       Returns 0 with counter_NEW.bmp as the output and swatch_NEW.bmp as cp_sheet(), or 1
//       (with the line and finding) when the counter check refuses the two.
//   const uint8_t* cp_sheet()     that sheet; cp_sheet_size() its length (0 otherwise)
//   void cp_recolour(const uint8_t* colours, int count, const uint8_t* target, uint8_t* out)
//       `count` colours moved as one part so that their average becomes `target`; one colour
//       becomes `target` itself
//   void cp_average(const uint8_t* colours, int count, double* lch, uint8_t* rgb)
//       the average of `count` colours as OKLCH, and as the nearest byte colour
//   void cp_lightness_order(const uint8_t* colours, int count, int* order)
//       the positions of the colours, darkest first in OKLab (ties in the order given)
//   int cp_brought_into_srgb()    after cp_recolour: how many colours lost chroma to
//                                 fit what a screen shows
//   int cp_narrowed()             likewise: 1 when the shades' spread of lightness was narrowed
//   void cp_hsl(const uint8_t* rgb, double* hsl)   a colour as paint programs give it: hue in
//                                 degrees, saturation and lightness from 0 to 1
//   void cp_rgb_of_hsl(const double* hsl, uint8_t* rgb)   and back
//   int cp_part(const uint8_t* entries, const uint8_t* table, int column, int row, double alike,
//               int* out)
//       the part of the counter around a pixel, as a magic wand grows it: `entries` the palette
//       entry of each of its 64 x 34 pixels, row by row from the top, `table` 256 colours; the
//       entries of the part that the sheet carries, in increasing order, in `out` (room for 256),
//       and how many
//   int cp_alike_entries(const uint8_t* table, const int* chosen, int count, double alike,
//                        int* out)
//       the entries the sheet carries whose colours lie within `alike` of a chosen one's
//   double cp_alike_default()     the default of "How alike" for both
//   void cp_ramp(const uint8_t* colours, int count, const uint8_t* dark, const uint8_t* light,
//                double hueShift, uint8_t* out)
//       the colours set as a ramp from `dark` to `light` by their lightness, bent by `hueShift`
//       degrees
//   void cp_take_shades(const uint8_t* colours, int count, const uint8_t* shades, int shadeCount,
//                       uint8_t* out)
//       the colours given the shades of another set, in lightness order
//   void cp_fit(const uint8_t* colours, int count, const uint8_t* choices, int choiceCount,
//               uint8_t* out)
//       each colour made the nearest of the choices
//   int cp_seen(const char* view, const uint8_t* colours, int count, uint8_t* out)
//       the colours as drawn in a view ("normal", "values", "protanopia", "deuteranopia",
//       "tritanopia"): 0, or 1 for a view of another name (the colours copied as they are)
//   double cp_apart(const char* view, const uint8_t* first, int firstCount,
//                   const uint8_t* second, int secondCount)
//       how far apart two sets look in a view, as the OKLab distance of their means; -1 for a
//       view of another name
//   double cp_alike_distance()     closer than this, two sets are hard to tell apart
//
// What paint programs save, read with the first name of cp_set_names as the file's name:
//   int cp_read_palette(const uint8_t* file, size_t size)
//       A palette file (.gpl, .pal, .act, .hex): 0 with its cp_palette_count() colours (1 to
//       1024; 256 make a whole colour table) at cp_palette(), or 1 with why in cp_finding()
//   const char* cp_palette_name(int i)   the name the file gives colour i, or empty (UTF-8)
//   const char* cp_kept_entries(const uint8_t* palette, const uint8_t* current)
//       which entries of `palette` that the sheet does not carry differ from `current` (both 256
//       colours), as a sentence naming the file; empty when none
//   const uint8_t* cp_palette_file(const uint8_t* colours, int format)
//       the 256 colours as a palette file: 0 .gpl, 1 .pal, 2 .act, 3 .hex;
//       cp_palette_file_size() its length
//   int cp_read_sheet(const uint8_t* file, size_t size)
//       A swatch sheet as saved (PNG, or BMP of 32, 24, 8, 4 or 1 bits): 0 with the 24-bit sheet
//       of its pixels as cp_sheet() and what it was in cp_lines() ("a PNG"), or 1 with why in
//       cp_finding()
//
// What a file is, from its first bytes (the first 64 are enough):
//   int cp_bmp_bits(const uint8_t* file, size_t size)  a BMP's bits per pixel; 0 for no BMP
//   int cp_is_png(const uint8_t* file, size_t size)    1 for a PNG, else 0
//
// A .zip of files, stored, for one download:
//   void cp_zip_add(const char* name, const uint8_t* bytes, size_t size)   adds a file (UTF-8 name)
//   const uint8_t* cp_zip()       the archive of the files added since the last call, which
//                                 starts the next; cp_zip_size() its length
//
// At any time:
//   void cp_set_names(const char* first, const char* second)  the names findings use (UTF-8)
//   const int32_t* cp_swatches()  cp_swatch_count() records of four numbers, in palette order:
//                                 palette entry, column, stored row (0 = bottom), region
//                                 (0 left grid, 1 right grid, 2 single swatch)
//   uint8_t* malloc(size_t) / void free(void*)  for the bytes handed in
#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "colour/colour.h"
#include "colour/parts.h"
#include "colour/shades.h"
#include "colour/vision.h"
#include "counter/check.h"
#include "counter/extract.h"
#include "counter/file_kind.h"
#include "counter/findings.h"
#include "counter/layout.h"
#include "counter/splice.h"
#include "counter/swatch.h"
#include "formats/palette_files.h"
#include "formats/png.h"
#include "formats/zip.h"
#include "outputs.h"

namespace counterpal {
namespace {

struct Outcome {
  std::string lines;
  std::string finding;
  ByteBuffer output;
  ByteBuffer sheet;
  std::vector<colour::Rgb> palette;
  std::vector<std::string> paletteNames;
  int prototypeInput = -1;
  std::size_t paletteStart = 0;
  ByteBuffer indexProbe;
};

// The largest file the page takes in: the module holds a few copies of each input, and its
// memory ends at 2 GB. A counter is a few kilobytes.
constexpr std::uint64_t kLargestFile = 256'000'000;

Outcome outcome;
std::array<std::string, 2> names{"first file", "second file"};
ByteBuffer paletteFile;
std::string keptEntries;
colour::Adjustments adjustments;
std::vector<zip::File> zipFiles;
ByteBuffer zipArchive;

int refuse(Failure failure, std::span<const NamedInput> inputs) {
  outcome.lines = std::string(messageOf(failure)) + "\n";
  outcome.finding = findingOf(failure, inputs);
  return 1;
}

// The prototype with palette entry k holding the grey (k, k, k).
ByteBuffer indexProbeOf(ByteBuffer prototype, const layout::PrototypeLayout& where) {
  prototype.resize(std::max(prototype.size(), where.paletteEnd()));
  for (int entry = 0; entry < layout::kPaletteEntries; ++entry) {
    const auto grey = static_cast<std::uint8_t>(entry);
    const std::size_t at = where.entryOffset(entry);
    prototype[at] = prototype[at + 1] = prototype[at + 2] = grey;
    prototype[at + 3] = 0;
  }
  return prototype;
}

void describePrototype(const ByteBuffer& prototype, const layout::PrototypeLayout& where,
                       int input) {
  outcome.prototypeInput = input;
  outcome.paletteStart = where.paletteStart;
  outcome.indexProbe = indexProbeOf(prototype, where);
}

ByteBuffer bytesOf(const std::uint8_t* data, std::size_t size) {
  return size == 0 ? ByteBuffer() : ByteBuffer(data, data + size);
}

// 0: the left grid, 1: the right grid, 2: a single swatch.
constexpr int regionOf(int entry) {
  if (entry < layout::kRightGrid.firstEntry) return 0;
  if (entry < layout::kFirstSingleEntry) return 1;
  return 2;
}

constexpr auto kSwatches = [] {
  std::array<std::int32_t, 4 * layout::kSwatchCount> records{};
  std::size_t next = 0;
  for (const layout::Swatch& swatch : layout::allSwatches()) {
    const int region = regionOf(swatch.entry);
    records[next++] = swatch.entry;
    records[next++] = swatch.place.column;
    records[next++] = swatch.place.storedRow;
    records[next++] = region;
  }
  return records;
}();

// Both runs of the console program: the sheet and prototype of a pair, or one prototype alone.
int transfer(ByteBuffer first, ByteBuffer second) {
  const NamedInput inputs[] = {{names[0], first}, {names[1], second}};
  if (const auto failure = checkCounters(first, second)) return refuse(*failure, inputs);

  const int prototypeInput = hasBits(first, layout::kSwatchBits) ? 1 : 0;
  Roles roles = assignRoles(std::move(first), std::move(second));
  describePrototype(roles.prototype, roles.prototypeLayout, prototypeInput);
  ProgressLines progress;
  const SwatchRuns runs = readSwatches(roles.swatchSheet, roles.swatchSheetLayout, progress);
  splicePalette(roles.prototype, roles.prototypeLayout, runs, progress);
  for (const std::string& line : progress) outcome.lines += line + "\n";
  outcome.output = std::move(roles.prototype);
  return 0;
}

std::vector<colour::Rgb> coloursOf(const std::uint8_t* bytes, std::size_t count) {
  std::vector<colour::Rgb> colours;
  for (std::size_t i = 0; i < count; ++i, bytes += 3) {
    colours.push_back({bytes[0], bytes[1], bytes[2]});
  }
  return colours;
}

void put(std::span<const colour::Rgb> colours, std::uint8_t* out) {
  for (const colour::Rgb colour : colours) {
    *out++ = colour.red;
    *out++ = colour.green;
    *out++ = colour.blue;
  }
}

palette::Colours paletteOf(const std::uint8_t* colours) {
  const std::vector<colour::Rgb> all = coloursOf(colours, palette::kColours);
  palette::Colours out;
  std::copy(all.begin(), all.end(), out.begin());
  return out;
}

std::vector<int> carriedEntries() {
  std::vector<int> entries;
  for (const layout::Swatch& swatch : layout::allSwatches()) entries.push_back(swatch.entry);
  return entries;
}

// Those of `entries` that the sheet carries, into `out`; how many.
int putCarried(const std::vector<int>& entries, int* out) {
  const std::vector<int> carried = carriedEntries();
  int count = 0;
  for (const int entry : entries) {
    if (std::find(carried.begin(), carried.end(), entry) != carried.end()) out[count++] = entry;
  }
  return count;
}

// The prototype with the carried entries of `colours` (red, green, blue) in its colour table,
// grown to hold the whole table, ready for the extraction.
ByteBuffer withCarriedColours(ByteView prototype, const layout::PrototypeLayout& where,
                              const std::uint8_t* colours) {
  ByteBuffer painted(prototype.begin(), prototype.end());
  painted.resize(std::max(painted.size(), where.paletteEnd()));
  for (const layout::Swatch& swatch : layout::allSwatches()) {
    const std::uint8_t* rgb = colours + 3 * swatch.entry;
    const std::size_t at = where.entryOffset(swatch.entry);
    painted[at] = rgb[2];
    painted[at + 1] = rgb[1];
    painted[at + 2] = rgb[0];
  }
  return painted;
}

}  // namespace
}  // namespace counterpal

using namespace counterpal;

extern "C" {

EMSCRIPTEN_KEEPALIVE int cp_transfer(const std::uint8_t* first, std::size_t firstSize,
                                     const std::uint8_t* second, std::size_t secondSize) {
  outcome = {};
  return transfer(bytesOf(first, firstSize), bytesOf(second, secondSize));
}

EMSCRIPTEN_KEEPALIVE int cp_extract(const std::uint8_t* prototype, std::size_t size) {
  outcome = {};
  const ByteBuffer buffer = bytesOf(prototype, size);
  const NamedInput inputs[] = {{names[0], buffer}};
  if (const auto failure = checkPrototype(buffer)) return refuse(*failure, inputs);

  const layout::PrototypeLayout where = prototypeLayoutOf(buffer).value();
  describePrototype(buffer, where, 0);
  outcome.output = extractSwatchSheet(buffer, where);
  // Started by a bare name, the console program writes the sheet into the current folder.
  outcome.lines = std::string(kSheetWritten) + std::string(kExtractOutputName) + "\n";
  return 0;
}

EMSCRIPTEN_KEEPALIVE int cp_recoloured(const std::uint8_t* prototype, std::size_t size,
                                       const std::uint8_t* colours, const std::uint8_t* sheet,
                                       std::size_t sheetSize) {
  outcome = {};
  const ByteBuffer buffer = bytesOf(prototype, size);
  ByteBuffer painted = bytesOf(sheet, sheetSize);
  const NamedInput inputs[] = {{names[0], buffer}};
  // Not checkPrototype: a prototype cut inside the last stretch passes in a pair, and grows.
  const std::optional<layout::PrototypeLayout> where = prototypeLayoutOf(buffer);
  if (!where) return refuse(checkPrototype(buffer).value_or(Failure::kFirstNotCounter), inputs);
  const ByteBuffer coloured = withCarriedColours(buffer, *where, colours);
  const std::optional<layout::SwatchSheetLayout> sheetLayout = swatchSheetLayoutOf(painted);
  if (painted.empty() || !sheetLayout) {
    painted = extractSwatchSheet(coloured, *where);
  } else {
    paintSwatches(painted, *sheetLayout, coloured, *where);
  }
  const int code = transfer(painted, buffer);
  outcome.sheet = std::move(painted);
  return code;
}

EMSCRIPTEN_KEEPALIVE int cp_read_palette(const std::uint8_t* file, std::size_t size) {
  outcome = {};
  const palette::Reading reading = palette::read(names[0], ByteView(file, size));
  if (reading.problem) {
    outcome.finding = palette::findingOf(names[0], reading);
    return 1;
  }
  outcome.palette = reading.colours;
  outcome.paletteNames = reading.names;
  return 0;
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* cp_palette() {
  static std::array<std::uint8_t, 3 * palette::kMostColours> bytes;
  put(outcome.palette, bytes.data());
  return bytes.data();
}

EMSCRIPTEN_KEEPALIVE int cp_palette_count() {
  return static_cast<int>(outcome.palette.size());
}

EMSCRIPTEN_KEEPALIVE const char* cp_palette_name(int i) {
  return outcome.paletteNames.at(static_cast<std::size_t>(i)).c_str();
}

EMSCRIPTEN_KEEPALIVE const char* cp_kept_entries(const std::uint8_t* given,
                                                 const std::uint8_t* current) {
  keptEntries =
      palette::keptEntriesNote(names[0], paletteOf(given), paletteOf(current), carriedEntries());
  return keptEntries.c_str();
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* cp_palette_file(const std::uint8_t* colours, int format) {
  paletteFile = palette::write(static_cast<palette::Format>(format), paletteOf(colours),
                               std::string(kOutputName.substr(0, kOutputName.find('.'))));
  return paletteFile.data();
}

EMSCRIPTEN_KEEPALIVE std::size_t cp_palette_file_size() {
  return paletteFile.size();
}

EMSCRIPTEN_KEEPALIVE int cp_read_sheet(const std::uint8_t* file, std::size_t size) {
  outcome = {};
  picture::Sheet sheet = picture::sheetOf(picture::decodeSheetPicture(ByteView(file, size)));
  if (sheet.bytes.empty()) {
    outcome.finding = picture::findingOf(names[0], sheet.reading);
    return 1;
  }
  outcome.lines = sheet.reading.kind;
  outcome.sheet = std::move(sheet.bytes);
  return 0;
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* cp_sheet() {
  return outcome.sheet.data();
}

EMSCRIPTEN_KEEPALIVE std::size_t cp_sheet_size() {
  return outcome.sheet.size();
}

EMSCRIPTEN_KEEPALIVE void cp_recolour(const std::uint8_t* colours, int count,
                                      const std::uint8_t* target, std::uint8_t* out) {
  put(colour::recolour(coloursOf(colours, static_cast<std::size_t>(count)),
                       colour::Rgb{target[0], target[1], target[2]}, &adjustments),
      out);
}

EMSCRIPTEN_KEEPALIVE void cp_average(const std::uint8_t* colours, int count, double* lch,
                                     std::uint8_t* rgb) {
  const colour::Lch average =
      colour::averageOf(coloursOf(colours, static_cast<std::size_t>(count)));
  lch[0] = average.lightness;
  lch[1] = average.chroma;
  lch[2] = average.hue;
  const colour::Rgb nearest = colour::rgbOf(colour::labOf(average));
  put(std::span(&nearest, 1), rgb);
}

EMSCRIPTEN_KEEPALIVE void cp_lightness_order(const std::uint8_t* colours, int count, int* order) {
  const std::vector<std::size_t> sorted =
      colour::lightnessOrder(coloursOf(colours, static_cast<std::size_t>(count)));
  std::copy(sorted.begin(), sorted.end(), order);
}

EMSCRIPTEN_KEEPALIVE int cp_brought_into_srgb() {
  return adjustments.broughtIntoSrgb;
}

EMSCRIPTEN_KEEPALIVE int cp_narrowed() {
  return adjustments.narrowed ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void cp_hsl(const std::uint8_t* rgb, double* hsl) {
  const colour::Hsl found = colour::hslOf(coloursOf(rgb, 1)[0]);
  hsl[0] = found.hue;
  hsl[1] = found.saturation;
  hsl[2] = found.lightness;
}

EMSCRIPTEN_KEEPALIVE void cp_rgb_of_hsl(const double* hsl, std::uint8_t* rgb) {
  const colour::Rgb found = colour::rgbOf(colour::Hsl{hsl[0], hsl[1], hsl[2]});
  put(std::span(&found, 1), rgb);
}

EMSCRIPTEN_KEEPALIVE int cp_part(const std::uint8_t* entries, const std::uint8_t* table, int column,
                                 int row, double alike, int* out) {
  const std::vector<colour::Rgb> colours = coloursOf(table, palette::kColours);
  const colour::EntryPicture picture{
      layout::kWidth, layout::kHeight,
      std::span(entries, static_cast<std::size_t>(layout::kWidth * layout::kHeight)), colours};
  return putCarried(colour::partAt(picture, column, row, alike).entries, out);
}

EMSCRIPTEN_KEEPALIVE int cp_alike_entries(const std::uint8_t* table, const int* chosen, int count,
                                          double alike, int* out) {
  const std::vector<colour::Rgb> colours = coloursOf(table, palette::kColours);
  return putCarried(
      colour::alikeEntries(colours, std::span(chosen, static_cast<std::size_t>(count)), alike),
      out);
}

EMSCRIPTEN_KEEPALIVE double cp_alike_default() {
  return colour::kAlikeNeighbours;
}

EMSCRIPTEN_KEEPALIVE void cp_ramp(const std::uint8_t* colours, int count, const std::uint8_t* dark,
                                  const std::uint8_t* light, double hueShift, std::uint8_t* out) {
  put(colour::ramp(coloursOf(colours, static_cast<std::size_t>(count)), coloursOf(dark, 1)[0],
                   coloursOf(light, 1)[0], hueShift),
      out);
}

EMSCRIPTEN_KEEPALIVE void cp_take_shades(const std::uint8_t* colours, int count,
                                         const std::uint8_t* shades, int shadeCount,
                                         std::uint8_t* out) {
  put(colour::takeShades(coloursOf(colours, static_cast<std::size_t>(count)),
                         coloursOf(shades, static_cast<std::size_t>(shadeCount))),
      out);
}

EMSCRIPTEN_KEEPALIVE void cp_fit(const std::uint8_t* colours, int count,
                                 const std::uint8_t* choices, int choiceCount, std::uint8_t* out) {
  put(colour::fitToChoices(coloursOf(colours, static_cast<std::size_t>(count)),
                           coloursOf(choices, static_cast<std::size_t>(choiceCount))),
      out);
}

EMSCRIPTEN_KEEPALIVE int cp_seen(const char* viewName, const std::uint8_t* colours, int count,
                                 std::uint8_t* out) {
  const std::optional<colour::View> view = colour::viewNamed(viewName);
  std::vector<colour::Rgb> seen = coloursOf(colours, static_cast<std::size_t>(count));
  if (view) {
    for (colour::Rgb& each : seen) each = colour::seenIn(*view, each);
  }
  put(seen, out);
  return view ? 0 : 1;
}

EMSCRIPTEN_KEEPALIVE double cp_apart(const char* viewName, const std::uint8_t* first,
                                     int firstCount, const std::uint8_t* second, int secondCount) {
  const std::optional<colour::View> view = colour::viewNamed(viewName);
  if (!view) return -1;
  return colour::apartIn(*view, coloursOf(first, static_cast<std::size_t>(firstCount)),
                         coloursOf(second, static_cast<std::size_t>(secondCount)));
}

EMSCRIPTEN_KEEPALIVE double cp_alike_distance() {
  return colour::kAlikeDistance;
}

EMSCRIPTEN_KEEPALIVE int cp_wrong_count() {
  outcome = {};
  return refuse(Failure::kArgumentCount, {});
}

EMSCRIPTEN_KEEPALIVE int cp_unread(int input, double size) {
  outcome = {};
  const std::size_t at = input == 0 ? 0 : 1;
  const std::optional<std::uint64_t> bytes =
      size < 0 ? std::nullopt : std::optional(static_cast<std::uint64_t>(size));
  outcome.finding = unreadFindingOf(names[at], bytes, kLargestFile);
  return 1;
}

EMSCRIPTEN_KEEPALIVE void cp_two_prototypes(int identical) {
  outcome.finding = twoPrototypesFinding(names[0], names[1], identical != 0);
}

EMSCRIPTEN_KEEPALIVE void cp_zip_add(const char* name, const std::uint8_t* bytes,
                                     std::size_t size) {
  zipFiles.push_back({name, bytesOf(bytes, size)});
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* cp_zip() {
  zipArchive = zip::stored(zipFiles);
  zipFiles.clear();
  return zipArchive.data();
}

EMSCRIPTEN_KEEPALIVE std::size_t cp_zip_size() {
  return zipArchive.size();
}

EMSCRIPTEN_KEEPALIVE void cp_sheet_without_prototype(const std::uint8_t* other,
                                                     std::size_t otherSize) {
  if (other == nullptr) {
    outcome.finding = sheetWithoutPrototypeFinding(names[0], nullptr);
    return;
  }
  const NamedInput given{names[1], ByteView(other, otherSize)};
  outcome.finding = sheetWithoutPrototypeFinding(names[0], &given);
}

EMSCRIPTEN_KEEPALIVE int cp_bmp_bits(const std::uint8_t* file, std::size_t size) {
  const ByteView bytes(file, size);
  if (!isBitmap(bytes) || size < layout::kBitCountOffset + 2) return 0;
  return static_cast<int>(layout::littleEndianField(bytes, layout::kBitCountOffset, 2));
}

EMSCRIPTEN_KEEPALIVE int cp_is_png(const std::uint8_t* file, std::size_t size) {
  return file_kind::kindOf(ByteView(file, size)) == file_kind::Kind::kPng ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE double cp_largest_file() {
  return static_cast<double>(kLargestFile);
}

EMSCRIPTEN_KEEPALIVE void cp_set_names(const char* first, const char* second) {
  names = {first, second};
}

EMSCRIPTEN_KEEPALIVE const char* cp_lines() {
  return outcome.lines.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* cp_finding() {
  return outcome.finding.c_str();
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* cp_output() {
  return outcome.output.data();
}

EMSCRIPTEN_KEEPALIVE std::size_t cp_output_size() {
  return outcome.output.size();
}

EMSCRIPTEN_KEEPALIVE int cp_prototype_input() {
  return outcome.prototypeInput;
}

EMSCRIPTEN_KEEPALIVE std::size_t cp_palette_start() {
  return outcome.paletteStart;
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* cp_index_probe() {
  return outcome.indexProbe.data();
}

EMSCRIPTEN_KEEPALIVE std::size_t cp_index_probe_size() {
  return outcome.indexProbe.size();
}

EMSCRIPTEN_KEEPALIVE const std::int32_t* cp_swatches() {
  return kSwatches.data();
}

EMSCRIPTEN_KEEPALIVE int cp_swatch_count() {
  return layout::kSwatchCount;
}

}  // extern "C"
