/*
 * Reads swatch runs from a tell-tale sheet whose pixels carry their own column and stored row, so
 * each palette entry shows which pixel it came from. Checks run sizes and zero fourth bytes, the
 * order of entries, ignored pixels, a sheet cut right after its last single, other pixel starts,
 * and the progress lines.
 */
#include "counter/swatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "counter/test_counters.h"

namespace counterpal {
namespace {

struct Place {
  int column;
  int storedRow;
  bool operator==(const Place&) const = default;
};

// Where the tell-tale sheet's pixel behind palette entry `index` of `run` sat.
Place sourceOf(const ByteBuffer& run, int index) {
  const std::size_t at = static_cast<std::size_t>(index) * 4;
  // Entries are stored blue, green, red: red at byte 2 is the column and green at byte 1 is the
  // stored row.
  return {run.at(at + 2), run.at(at + 1)};
}

SwatchRuns readQuietly(ByteView sheet) {
  ProgressLines progress;
  return readSwatches(sheet, layout::kStandardSwatchSheet, progress);
}

TEST(ReadSwatches, RunsHoldWholePaletteEntriesWithAZeroFourthByte) {
  const SwatchRuns runs = readQuietly(testing::tellTaleSheet());
  EXPECT_EQ(504u, runs.leftGrid.size());
  EXPECT_EQ(400u, runs.rightGrid.size());
  EXPECT_EQ(20u, runs.singles.size());
  for (const ByteBuffer* run : {&runs.leftGrid, &runs.rightGrid, &runs.singles}) {
    for (std::size_t fourth = 3; fourth < run->size(); fourth += 4) {
      EXPECT_EQ(0, (*run)[fourth]);
      EXPECT_EQ(0xA5, (*run)[fourth - 3]) << "blue comes first, as stored";
    }
  }
}

// Grids run from their top row down and each row from left to right; the singles run upwards.
TEST(ReadSwatches, TakesEachEntryFromItsPixel) {
  const SwatchRuns runs = readQuietly(testing::tellTaleSheet());
  for (int i = 0; i < 126; ++i) {
    // Left grid: 14 columns from column 4, with rows from stored row 12 downward. For example,
    // entry 125 is column 4 + 125 % 14 = 17 and row 12 - 125 / 14 = 4.
    EXPECT_EQ((Place{4 + i % 14, 12 - i / 14}), sourceOf(runs.leftGrid, i)) << "left entry " << i;
  }
  for (int i = 0; i < 100; ++i) {
    // Right grid: 10 columns from column 35, with rows 12 down to 3. For example, entry 99 is
    // column 35 + 9 = 44 and row 12 - 9 = 3.
    EXPECT_EQ((Place{35 + i % 10, 12 - i / 10}), sourceOf(runs.rightGrid, i))
        << "right entry " << i;
  }
  const std::vector<Place> singles = {{2, 1}, {1, 2}, {7, 17}, {6, 18}, {2, 19}};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(singles[i], sourceOf(runs.singles, i)) << "single " << i;

  EXPECT_EQ((Place{4, 12}), sourceOf(runs.leftGrid, 0));
  EXPECT_EQ((Place{17, 4}), sourceOf(runs.leftGrid, 125));
  EXPECT_EQ((Place{35, 12}), sourceOf(runs.rightGrid, 0));
  EXPECT_EQ((Place{44, 3}), sourceOf(runs.rightGrid, 99));
}

TEST(ReadSwatches, IgnoresEveryOtherPixel) {
  const ByteBuffer sheet = testing::tellTaleSheet();
  // Each case flips one byte of a copy of the sheet and compares the result with the runs of the
  // unchanged sheet.
  const SwatchRuns before = readQuietly(sheet);
  // These are pixels just outside each grid and beside each single.
  const std::vector<Place> ignored = {{4, 3},  {35, 13}, {3, 12}, {18, 4}, {34, 12}, {45, 3},
                                      {0, 7},  {63, 7},  {2, 0},  {2, 20}, {1, 1},   {17, 13},
                                      {20, 8}, {7, 16},  {6, 19}, {44, 2}};
  for (const Place place : ignored) {
    ByteBuffer changed = sheet;
    changed.at(testing::swatchPixelOffset(place.column, place.storedRow)) ^= 0xFF;
    const SwatchRuns after = readQuietly(changed);
    EXPECT_EQ(before.leftGrid, after.leftGrid) << place.column << "," << place.storedRow;
    EXPECT_EQ(before.rightGrid, after.rightGrid) << place.column << "," << place.storedRow;
    EXPECT_EQ(before.singles, after.singles) << place.column << "," << place.storedRow;
  }
}

TEST(ReadSwatches, ReadsNothingPastTheLastSingleSwatch) {
  const ByteBuffer whole = testing::tellTaleSheet();
  // The last single, at column 2, row 19, begins at 54 + 192*19 + 2*3 = 3708 and ends at 3711, so
  // reading needs no byte beyond that.
  const ByteBuffer shortest = testing::cutTo(whole, 3711);
  const SwatchRuns fromWhole = readQuietly(whole);
  const SwatchRuns fromShortest = readQuietly(shortest);
  EXPECT_EQ(fromWhole.leftGrid, fromShortest.leftGrid);
  EXPECT_EQ(fromWhole.rightGrid, fromShortest.rightGrid);
  EXPECT_EQ(fromWhole.singles, fromShortest.singles);
}

// The same picture behind a longer header, or with a gap before its pixels, gives the same runs
// when read from where its pixels begin.
TEST(ReadSwatches, ReadsThePixelsFromWhereTheyBegin) {
  const SwatchRuns standard = readQuietly(testing::tellTaleSheet());
  const struct {
    counter_files::Format format;
    std::size_t pixelStart;
  } cases[] = {{{.infoHeaderSize = 124}, 138}, {{.gap = 7}, 61}, {{.infoHeaderSize = 56}, 70}};
  for (const auto& c : cases) {
    ProgressLines progress;
    const SwatchRuns runs =
        readSwatches(testing::tellTaleSheet(c.format), {c.pixelStart}, progress);
    EXPECT_EQ(standard.leftGrid, runs.leftGrid) << c.pixelStart;
    EXPECT_EQ(standard.rightGrid, runs.rightGrid) << c.pixelStart;
    EXPECT_EQ(standard.singles, runs.singles) << c.pixelStart;
  }
}

TEST(ReadSwatches, WritesNineteenProgressLines) {
  ProgressLines progress;
  readSwatches(testing::tellTaleSheet(), layout::kStandardSwatchSheet, progress);
  // Row 3 feeds only the right grid; rows 4 to 12 each give a left line then a right line, for 1 +
  // 18 = 19 lines.
  ProgressLines expected = {"OK So far2!3"};
  for (int row = 4; row <= 12; ++row) {
    expected.push_back("OK So far1!" + std::to_string(row));
    expected.push_back("OK So far2!" + std::to_string(row));
  }
  EXPECT_EQ(expected, progress);
}

}  // namespace
}  // namespace counterpal
