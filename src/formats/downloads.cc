/*
 * Builds the files offered for download: the recoloured counter, the painted swatch sheet, four
 * palette files and a zip of them all. It also recolours other counters from one sheet.
 * downloadsOf carries the table's colours into the prototype, then paints or extracts a sheet from
 * that. It makes the counter by running transferOf on that sheet, so the counter matches what the
 * console program makes of it. otherCountersOf checks each counter alone before the transfer and
 * zips only the counters that were made.
 */
#include "formats/downloads.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "counter/check.h"
#include "counter/extract.h"
#include "counter/transfer.h"
#include "formats/picture.h"
#include "outputs.h"

namespace counterpal {
namespace {

// The order matches the palettes array of Downloads: .gpl, .pal, .act, .hex.
constexpr palette::Format kFormats[kPaletteFormats] = {
    palette::Format::kGimp, palette::Format::kJasc, palette::Format::kPhotoshop,
    palette::Format::kHex};

// "counter_NEW": the name the palette files share with the counter.
std::string baseName() {
  // kOutputName is cut at its first dot. With no dot, find gives npos and substr keeps the whole
  // name.
  return std::string(kOutputName.substr(0, kOutputName.find('.')));
}

// `name`, or where it was taken already "name (2)" before its extension, and so on.
std::string unusedName(const std::string& name, const std::vector<zip::File>& taken) {
  const auto isTaken = [&](const std::string& candidate) {
    for (const zip::File& file : taken) {
      if (file.name == candidate) return true;
    }
    return false;
  };
  // With no dot, rfind gives npos and min clamps it to the size, so the number goes at the end of
  // the name.
  const std::size_t dot = std::min(name.rfind('.'), name.size());
  std::string candidate = name;
  // Example: with tank.bmp and tank (2).bmp taken, n=2 is tried and found taken, and n=3 gives
  // tank (3).bmp.
  for (int n = 2; isTaken(candidate); ++n) {
    candidate = name.substr(0, dot) + " (" + std::to_string(n) + ")" + name.substr(dot);
  }
  return candidate;
}

}  // namespace

OtherCounters otherCountersOf(ByteView sheet, std::span<const NamedInput> counters) {
  OtherCounters made;
  std::vector<zip::File> files;
  for (const NamedInput& given : counters) {
    OtherCounter other;
    other.name = std::string(given.name);
    // A file that is no counter is said as for a prototype given alone: the sheet is not its fault.
    const Transfer alone = extractionOf(given.bytes);
    // The transfer is skipped when the counter fails alone; run then holds that same failure,
    // though only alone's failure is reported.
    const Transfer run = alone.failure
                             ? alone
                             : transferOf(ByteBuffer(sheet.begin(), sheet.end()),
                                          ByteBuffer(given.bytes.begin(), given.bytes.end()));
    if (alone.failure) {
      other.finding = findingOf(*alone.failure, std::span(&given, 1));
    } else if (run.failure) {
      // In the finding, the sheet appears under the name swatch_NEW.bmp beside the counter's own
      // name.
      const NamedInput inputs[] = {{"swatch_NEW.bmp", sheet}, given};
      other.finding = findingOf(*run.failure, inputs);
    } else {
      other.counter = run.output;
      other.table = colourTableOf(run.output, run.prototypeLayout);
      if (const auto entries = picture::entriesOf(given.bytes)) other.entries = *entries;
      // Names are made unique only among the counters that were made; refused files take no name
      // in the zip.
      files.push_back({unusedName(other.name, files), run.output});
    }
    made.counters.push_back(std::move(other));
  }
  made.zip = zip::stored(files);
  return made;
}

std::optional<Downloads> downloadsOf(ByteView prototype, ByteView sheet, const ColourTable& table,
                                     std::span<const std::string> entryNames) {
  const std::optional<layout::PrototypeLayout> where = prototypeLayoutOf(prototype);
  if (!where) return std::nullopt;
  const ByteBuffer coloured = withCarriedColours(prototype, *where, table);
  ByteBuffer painted(sheet.begin(), sheet.end());
  const std::optional<layout::SwatchSheetLayout> sheetLayout = swatchSheetLayoutOf(painted);
  // An empty artist's sheet, or one with no swatch layout, is replaced by a sheet extracted from
  // the recoloured prototype.
  if (painted.empty() || !sheetLayout) {
    painted = extractSwatchSheet(coloured, *where);
  } else {
    paintSwatches(painted, *sheetLayout, coloured, *where);
  }
  // The counter comes from the sheet just made, so the counter and sheet offered agree.
  Transfer made = transferOf(painted, ByteBuffer(prototype.begin(), prototype.end()));
  if (made.failure) return std::nullopt;

  Downloads downloads;
  downloads.counter = {std::string(kOutputName), std::move(made.output)};
  downloads.sheet = {std::string(kExtractOutputName), std::move(painted)};
  for (std::size_t i = 0; i < kPaletteFormats; ++i) {
    downloads.palettes[i] = {baseName() + std::string(palette::extensionOf(kFormats[i])),
                             palette::write(kFormats[i], table, baseName(), entryNames)};
  }
  std::vector<zip::File> all{downloads.counter, downloads.sheet};
  all.insert(all.end(), downloads.palettes.begin(), downloads.palettes.end());
  downloads.zip = zip::stored(all);
  return downloads;
}

}  // namespace counterpal
