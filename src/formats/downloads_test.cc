#include "formats/downloads.h"

#include <gtest/gtest.h>

#include "counter/test_counters.h"
#include "counter/transfer.h"
#include "formats/zip.h"

namespace counterpal {
namespace {

using testing::numberedPrototype;
using testing::tellTaleSheet;

ColourTable gold() {
  ColourTable table;
  table.fill({0xd4, 0xaf, 0x37});
  return table;
}

// What is offered always agrees: counterpal makes the counter offered from the sheet offered and
// the prototype, and the sheet carries the table's colours in its swatches.
TEST(Downloads, AgreeWithWhatCounterpalMakesOfThem) {
  const ByteBuffer prototype = numberedPrototype();
  for (const ByteBuffer& artists : {ByteBuffer{}, tellTaleSheet()}) {
    const std::optional<Downloads> made = downloadsOf(prototype, artists, gold());
    ASSERT_TRUE(made.has_value());
    EXPECT_EQ("counter_NEW.bmp", made->counter.name);
    EXPECT_EQ("swatch_NEW.bmp", made->sheet.name);
    EXPECT_EQ(transferOf(made->sheet.bytes, prototype).output, made->counter.bytes);
    const ColourTable table = colourTableOf(made->counter.bytes, {54});
    for (int entry = 0; entry < 256; ++entry) {
      EXPECT_EQ(layout::isCarried(entry)
                    ? gold()[0]
                    : colourTableOf(prototype, {54})[static_cast<std::size_t>(entry)],
                table[static_cast<std::size_t>(entry)])
          << entry;
    }
  }
}

// The artist's own sheet keeps every pixel but its swatches: their notes and marks.
TEST(Downloads, RepaintOnlyTheSwatchesOfTheArtistsSheet) {
  const ByteBuffer artists = tellTaleSheet();
  const ByteBuffer sheet = downloadsOf(numberedPrototype(), artists, gold())->sheet.bytes;
  ASSERT_EQ(artists.size(), sheet.size());
  std::size_t changed = 0;
  for (std::size_t at = 0; at < sheet.size(); ++at) changed += sheet[at] != artists[at] ? 1 : 0;
  EXPECT_GT(changed, 0u);
  EXPECT_LE(changed, 3u * layout::kSwatchCount);
  // Outside the swatches: column 0 of every row is no swatch.
  for (int storedRow = 0; storedRow < 34; ++storedRow) {
    const std::size_t at = testing::swatchPixelOffset(0, storedRow);
    EXPECT_EQ(artists[at], sheet[at]) << storedRow;
  }
}

TEST(Downloads, OfferThePaletteFilesAndOneZipOfEverything) {
  const std::optional<Downloads> made = downloadsOf(numberedPrototype(), {}, gold());
  ASSERT_TRUE(made.has_value());
  const char* names[] = {"counter_NEW.gpl", "counter_NEW.pal", "counter_NEW.act",
                         "counter_NEW.hex"};
  for (std::size_t i = 0; i < kPaletteFormats; ++i) {
    EXPECT_EQ(names[i], made->palettes[i].name);
    EXPECT_FALSE(made->palettes[i].bytes.empty()) << names[i];
  }
  std::vector<zip::File> all{made->counter, made->sheet};
  all.insert(all.end(), made->palettes.begin(), made->palettes.end());
  EXPECT_EQ(zip::stored(all), made->zip);
}

TEST(Downloads, AreNoneForAPrototypeCounterpalRefuses) {
  EXPECT_FALSE(downloadsOf(testing::cutTo(numberedPrototype(), 600), {}, gold()).has_value());
  EXPECT_FALSE(downloadsOf(tellTaleSheet(), {}, gold()).has_value());
}

}  // namespace
}  // namespace counterpal
