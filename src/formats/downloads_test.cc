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

// The game's other counters, made as counterpal makes each of them from the sheet offered; one
// that is no counter named and refused, the others made all the same.
TEST(Downloads, MakeTheGamesOtherCountersFromTheSheetOffered) {
  const ByteBuffer sheet = downloadsOf(numberedPrototype(), {}, gold())->sheet.bytes;
  // Another counter: its own colour for entry 1, which the sheet does not carry.
  const ByteBuffer other =
      testing::withByte(numberedPrototype(), testing::paletteEntryOffset(1), 0x11);
  const ByteBuffer notCounter = testing::cutTo(numberedPrototype(), 600);
  const ByteBuffer prototype = numberedPrototype();
  const NamedInput given[] = {
      {"tank.bmp", other}, {"notes.bmp", notCounter}, {"tank.bmp", prototype}};
  const OtherCounters made = otherCountersOf(sheet, given);
  ASSERT_EQ(3u, made.counters.size());
  EXPECT_EQ(transferOf(sheet, other).output, made.counters[0].counter);
  EXPECT_EQ(transferOf(sheet, prototype).output, made.counters[2].counter);
  EXPECT_EQ("", made.counters[0].finding);
  EXPECT_EQ((colour::Rgb{0xd4, 0xaf, 0x37}), made.counters[0].table[40]) << "a carried entry";
  EXPECT_EQ(0x11, made.counters[0].table[1].blue) << "its own, not carried";
  EXPECT_EQ(64u * 34u, made.counters[0].entries.size());
  EXPECT_TRUE(made.counters[1].counter.empty());
  EXPECT_TRUE(made.counters[1].finding.starts_with("notes.bmp")) << made.counters[1].finding;
  const std::vector<zip::File> files{{"tank.bmp", made.counters[0].counter},
                                     {"tank (2).bmp", made.counters[2].counter}};
  EXPECT_EQ(zip::stored(files), made.zip);
}

}  // namespace
}  // namespace counterpal
