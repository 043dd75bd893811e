#include "formats/downloads.h"

#include <utility>
#include <vector>

#include "counter/check.h"
#include "counter/extract.h"
#include "counter/transfer.h"
#include "outputs.h"

namespace counterpal {
namespace {

constexpr palette::Format kFormats[kPaletteFormats] = {
    palette::Format::kGimp, palette::Format::kJasc, palette::Format::kPhotoshop,
    palette::Format::kHex};

// "counter_NEW": the name the palette files share with the counter.
std::string baseName() {
  return std::string(kOutputName.substr(0, kOutputName.find('.')));
}

}  // namespace

std::optional<Downloads> downloadsOf(ByteView prototype, ByteView sheet, const ColourTable& table,
                                     std::span<const std::string> entryNames) {
  const std::optional<layout::PrototypeLayout> where = prototypeLayoutOf(prototype);
  if (!where) return std::nullopt;
  const ByteBuffer coloured = withCarriedColours(prototype, *where, table);
  ByteBuffer painted(sheet.begin(), sheet.end());
  const std::optional<layout::SwatchSheetLayout> sheetLayout = swatchSheetLayoutOf(painted);
  if (painted.empty() || !sheetLayout) {
    painted = extractSwatchSheet(coloured, *where);
  } else {
    paintSwatches(painted, *sheetLayout, coloured, *where);
  }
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
