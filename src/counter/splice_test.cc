/*
 * Checks the palette splice against a numbered prototype. Bytes outside the three stretches stay
 * as they were, and each run lands whole where its entries begin. A short prototype grows to
 * exactly the colour table's end, a bigger header moves the writes, and the progress line appears.
 */
#include "counter/splice.h"

#include <gtest/gtest.h>

#include "counter/test_counters.h"

namespace counterpal {
namespace {

// Runs whose every byte is distinct from the numbered prototype's, fourth bytes 0.
SwatchRuns markedRuns() {
  SwatchRuns runs;
  auto fill = [](ByteBuffer& run, std::size_t entries, std::uint8_t mark) {
    for (std::size_t i = 0; i < entries; ++i)
      run.insert(run.end(), {mark, static_cast<std::uint8_t>(i), mark, 0});
  };
  fill(runs.leftGrid, 126, 0xE1);
  fill(runs.rightGrid, 100, 0xE2);
  fill(runs.singles, 5, 0xE3);
  return runs;
}

// These are the byte stretches of entries 2-127, 144-243 and 251-255 in the standard layout: entry
// 2 begins at 54 + 2*4 = 62, and entry 127 ends at 54 + 128*4 - 1 = 565.
bool inAStretch(std::size_t offset) {
  return (offset >= 62 && offset <= 565) || (offset >= 630 && offset <= 1029) ||
         (offset >= 1058 && offset <= 1077);
}

ByteBuffer spliced(ByteBuffer prototype, const SwatchRuns& runs) {
  ProgressLines progress;
  splicePalette(prototype, layout::kStandardPrototype, runs, progress);
  return prototype;
}

TEST(SplicePalette, ChangesOnlyTheThreeStretches) {
  const ByteBuffer prototype = testing::numberedPrototype();
  const SwatchRuns runs = markedRuns();
  const ByteBuffer result = spliced(prototype, runs);

  ASSERT_EQ(prototype.size(), result.size());
  for (std::size_t i = 0; i < result.size(); ++i) {
    if (!inAStretch(i)) {
      EXPECT_EQ(prototype[i], result[i]) << "byte " << i;
    }
  }
  EXPECT_EQ(runs.leftGrid, testing::bytesAt(result, 62, 504));
  EXPECT_EQ(runs.rightGrid, testing::bytesAt(result, 630, 400));
  EXPECT_EQ(runs.singles, testing::bytesAt(result, 1058, 20));
  // Fourth bytes sit at 54 + 4n + 3, starting at 57; inside the stretches the runs write 0 there,
  // while elsewhere the prototype keeps 0x77.
  for (std::size_t fourth = 57; fourth < 1078; fourth += 4) {
    EXPECT_EQ(inAStretch(fourth) ? 0 : 0x77, result[fourth]) << "fourth byte at " << fourth;
  }
  // The result already holds the runs, so a second splice must change no byte.
  EXPECT_EQ(result, spliced(result, runs)) << "splicing again changes nothing";
}

// The counter check lets through prototypes from 1058 bytes on; one cut short inside its last
// palette entries grows to hold the whole colour table.
TEST(SplicePalette, ShortPrototypeGrowsToTheEndOfTheColourTable) {
  const ByteBuffer whole = testing::numberedPrototype();
  const SwatchRuns runs = markedRuns();
  const struct {
    std::size_t length;
    std::size_t expected;
  } cases[] = {{1058, 1078}, {1060, 1078}, {1077, 1078}, {1078, 1078}, {1079, 1079}};
  for (const auto& c : cases) {
    const ByteBuffer result = spliced(testing::cutTo(whole, c.length), runs);
    ASSERT_EQ(c.expected, result.size()) << c.length;
    EXPECT_EQ(runs.singles, testing::bytesAt(result, 1058, 20)) << c.length;
    // The header and entries 0-1, which come before the left grid, stay as they were.
    EXPECT_EQ(testing::bytesAt(whole, 0, 62), testing::bytesAt(result, 0, 62)) << c.length;
  }
}

// Behind a 124-byte header the colour table begins at byte 138; the RLE8 pixels after it are
// never touched.
TEST(SplicePalette, WritesTheColourTableWhereItBegins) {
  const ByteBuffer prototype = testing::numberedPrototype({.infoHeaderSize = 124, .rle8 = true});
  const std::size_t start = 14 + 124;
  const SwatchRuns runs = markedRuns();
  ByteBuffer result = prototype;
  ProgressLines progress;
  splicePalette(result, {start}, runs, progress);

  ASSERT_EQ(prototype.size(), result.size());
  EXPECT_EQ(runs.leftGrid, testing::bytesAt(result, testing::paletteEntryOffset(2, start), 504));
  EXPECT_EQ(runs.rightGrid, testing::bytesAt(result, testing::paletteEntryOffset(144, start), 400));
  EXPECT_EQ(runs.singles, testing::bytesAt(result, testing::paletteEntryOffset(251, start), 20));
  for (std::size_t i = 0; i < result.size(); ++i) {
    // Shifting by start - 54 maps each offset back to the standard layout so that inAStretch still
    // applies; every byte before the table is checked as well.
    if (i < start || !inAStretch(i - start + 54)) {
      EXPECT_EQ(prototype[i], result[i]) << "byte " << i;
    }
  }
}

TEST(SplicePalette, AnnouncesItself) {
  ProgressLines progress;
  ByteBuffer prototype = testing::numberedPrototype();
  splicePalette(prototype, layout::kStandardPrototype, markedRuns(), progress);
  // The splice adds exactly one line and nothing else.
  EXPECT_EQ(ProgressLines{"OK So far!"}, progress);
}

}  // namespace
}  // namespace counterpal
