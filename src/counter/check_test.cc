/*
 * Tests the counter check and the role assignment on built counters: kSheet is a 24-bit swatch
 * sheet and kPrototype an 8-bit prototype. Each case changes single header bytes with withByte or
 * shortens a file with cutTo. Each table row gives the pair in command-line order and the Failure
 * that checkCounters must give. Several rows pit two faults against each other to pin the order of
 * the tests. The layout table also runs assignRoles on every accepted pair and compares where it
 * puts the sheet's pixels and the prototype's colour table.
 */
#include "counter/check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "counter/test_counters.h"

namespace counterpal {
namespace {

using testing::cutTo;
using testing::withByte;

// Built once and shared; each row copies them into its own buffers, so no case changes these.
const ByteBuffer kSheet = testing::tellTaleSheet();
const ByteBuffer kPrototype = testing::numberedPrototype();

// One row of a table: `what` names the row in a failing expectation, and an `expected` of nullopt
// means the pair must pass.
struct CheckCase {
  std::string what;
  ByteBuffer first;
  ByteBuffer second;
  std::optional<Failure> expected;
};

TEST(CheckCounters, RunsItsTestsInOrder) {
  const ByteBuffer noBitmap = withByte(kSheet, 0, 'b');
  // The bytes changed here follow the BMP header: 0-1 are the signature, 18 and 22 the lowest
  // bytes of width and height, and 28 the bit depth. A fault for a later test in one file beside a
  // fault for an earlier test in the other shows that the earlier test wins: a sheet 35 high
  // beside an unsigned prototype gives kSecondNotBitmap. Only lowest bytes are compared, so byte
  // 19 set to 1 (64 + 256 = 320 wide) still passes, and byte 29 set to 1 (24 + 256 = 280) still
  // reads as 24 bits.
  const std::vector<CheckCase> cases = {
      {"swatch sheet first", kSheet, kPrototype, std::nullopt},
      {"prototype first", kPrototype, kSheet, std::nullopt},
      {"first lacks B", noBitmap, kPrototype, Failure::kFirstNotBitmap},
      {"second lacks M", kSheet, withByte(kPrototype, 1, 'm'), Failure::kSecondNotBitmap},
      {"neither is a bitmap", noBitmap, withByte(kPrototype, 0, 0), Failure::kFirstNotBitmap},
      {"signatures before sizes", withByte(kSheet, 22, 35), withByte(kPrototype, 0, 0),
       Failure::kSecondNotBitmap},
      {"first too wide", withByte(kSheet, 18, 65), kPrototype, Failure::kFirstNotCounter},
      {"second too high", kSheet, withByte(kPrototype, 22, 33), Failure::kSecondNotCounter},
      {"sizes before depths", withByte(kSheet, 28, 8), withByte(kPrototype, 18, 0),
       Failure::kSecondNotCounter},
      {"top-down first (height -34)", withByte(withByte(kSheet, 22, 0xDE), 23, 0xFF), kPrototype,
       Failure::kFirstNotCounter},
      {"top-down second", kSheet, withByte(withByte(kPrototype, 22, 0xDE), 23, 0xFF),
       Failure::kSecondNotCounter},
      {"a prototype 320 wide and 290 high passes: its pixels are never read", kSheet,
       withByte(withByte(kPrototype, 19, 1), 23, 1), std::nullopt},
      {"a depth of 280 counts as 24", withByte(kSheet, 29, 1), kPrototype, std::nullopt},
      {"two 24-bit counters", kSheet, kSheet, Failure::kNoPrototype},
      {"two 8-bit counters", kPrototype, kPrototype, Failure::kNoSwatchSheet},
      {"16-bit beside an 8-bit", withByte(kSheet, 28, 16), kPrototype, Failure::kNoSwatchSheet},
      {"16-bit beside a 24-bit", kSheet, withByte(kPrototype, 28, 16), Failure::kNoPrototype},
      {"32-bit first beside a 24-bit", withByte(kPrototype, 28, 32), kSheet, Failure::kNoPrototype},
      {"two 16-bit counters: the 24-bit line first", withByte(kSheet, 28, 16),
       withByte(kPrototype, 28, 16), Failure::kNoSwatchSheet},
  };
  for (const CheckCase& c : cases) {
    EXPECT_EQ(c.expected, checkCounters(c.first, c.second)) << c.what;
  }
}

// Short files: a compared byte beyond the end never matches, and a counter too short for the
// stage that reads it is refused by its position on the command line.
TEST(CheckCounters, RefusesShortInputsWithoutReadingPastThem) {
  // Holds only the signature, so the size bytes lie beyond the end and never match: the result is
  // kFirstNotCounter, with no read past the buffer.
  const ByteBuffer bm = {'B', 'M'};
  // The limits follow the classic 54-byte layout. The sheet's last swatch pixel ends at byte 3711,
  // so 3710 bytes fail and 3711 pass. The prototype must reach palette entry 251 at 54 + 251 × 4 =
  // 1058. A short file fails on the line for its position, not its role, and when both files are
  // short the first is named.
  const std::vector<CheckCase> cases = {
      {"empty first", {}, kPrototype, Failure::kFirstNotBitmap},
      {"empty second", kSheet, {}, Failure::kSecondNotBitmap},
      {"one byte", {'B'}, kPrototype, Failure::kFirstNotBitmap},
      {"signature only", bm, kPrototype, Failure::kFirstNotCounter},
      {"ends before the height", cutTo(kSheet, 22), kPrototype, Failure::kFirstNotCounter},
      {"ends before the depth", kSheet, cutTo(kPrototype, 28), Failure::kNoPrototype},
      {"sheet one byte short of its last swatch", cutTo(kSheet, 3710), kPrototype,
       Failure::kFirstNotCounter},
      {"sheet just long enough", cutTo(kSheet, 3711), kPrototype, std::nullopt},
      {"short sheet named second", kPrototype, cutTo(kSheet, 3710), Failure::kSecondNotCounter},
      {"prototype short of palette entry 251", kSheet, cutTo(kPrototype, 1057),
       Failure::kSecondNotCounter},
      {"prototype reaching palette entry 251", kSheet, cutTo(kPrototype, 1058), std::nullopt},
      {"short prototype named first", cutTo(kPrototype, 1057), kSheet, Failure::kFirstNotCounter},
      {"both short", cutTo(kPrototype, 100), cutTo(kSheet, 100), Failure::kFirstNotCounter},
  };
  for (const CheckCase& c : cases) {
    EXPECT_EQ(c.expected, checkCounters(c.first, c.second)) << c.what;
  }
}

// Paint programs write longer headers, and sometimes a gap before the pixels: the pixels and the
// colour table are where the header says. A layout that cannot be read right is refused.
TEST(CheckCounters, ReadsTheLayoutTheHeaderGivesOrRefusesIt) {
  using counter_files::Format;
  // One row of the layout table; the two offsets are compared only when `expected` is nullopt.
  struct LayoutCase {
    std::string what;
    ByteBuffer first;
    ByteBuffer second;
    std::optional<Failure> expected;
    std::size_t pixelStart = 0;  // where an accepted pair's sheet pixels and colour table lie
    std::size_t paletteStart = 0;
  };
  // Build counters with a chosen information header size, colour-table length, gap before the
  // pixels or RLE8 compression.
  const auto sheet = [](Format format) { return testing::tellTaleSheet(format); };
  const auto prototype = [](Format format) { return testing::numberedPrototype(format); };
  const ByteBuffer rgb124 = sheet({.infoHeaderSize = 124});
  // Accepted offsets are 14 plus the information header size, e.g. 14 + 124 = 138. A gap moves
  // only the sheet's pixels (54 + 10 = 64), because the colour table begins right after the
  // header. Compression is refused only for the sheet, so an RLE8 prototype passes. The pixel
  // offset starts at byte 10: 100 lies inside headers that end at 138. Byte 11 set to 12 gives 54
  // + 3072 = 3126, too late for the swatches to fit. A 255-entry table with a 3-byte gap puts the
  // pixels at 1077, before 54 + 1024 = 1078.
  const std::vector<LayoutCase> cases = {
      {"classic headers", kSheet, kPrototype, std::nullopt, 54, 54},
      {"56-byte headers", sheet({.infoHeaderSize = 56}), prototype({.infoHeaderSize = 56}),
       std::nullopt, 70, 70},
      {"108-byte headers", prototype({.infoHeaderSize = 108}), sheet({.infoHeaderSize = 108}),
       std::nullopt, 122, 122},
      {"124-byte headers, as GIMP and ImageMagick write", rgb124,
       prototype({.infoHeaderSize = 124}), std::nullopt, 138, 138},
      {"gaps before the pixels", sheet({.gap = 10}), prototype({.gap = 10}), std::nullopt, 64, 54},
      {"an RLE8 prototype", kSheet, prototype({.infoHeaderSize = 124, .rle8 = true}), std::nullopt,
       54, 138},
      {"sheet header of an unknown size", sheet({.infoHeaderSize = 64}), kPrototype,
       Failure::kFirstNotCounter},
      {"prototype header of an unknown size", kSheet, prototype({.infoHeaderSize = 64}),
       Failure::kSecondNotCounter},
      {"the same, named first", prototype({.infoHeaderSize = 64}), kSheet,
       Failure::kFirstNotCounter},
      {"compressed sheet", withByte(kSheet, 30, 3), kPrototype, Failure::kFirstNotCounter},
      {"sheet compression's high byte", kPrototype, withByte(kSheet, 33, 1),
       Failure::kSecondNotCounter},
      {"sheet pixels inside its headers", withByte(rgb124, 10, 100), kPrototype,
       Failure::kFirstNotCounter},
      {"sheet pixels begin past the swatches", withByte(kSheet, 11, 12), kPrototype,
       Failure::kFirstNotCounter},
      {"sheet pixels far past the file", withByte(kSheet, 13, 0xFF), kPrototype,
       Failure::kFirstNotCounter},
      {"sheet a byte short of the last swatch after a longer header", cutTo(rgb124, 3794),
       kPrototype, Failure::kFirstNotCounter},
      {"the same sheet long enough", cutTo(rgb124, 3795), kPrototype, std::nullopt, 138, 54},
      {"a colour table of 200 entries", kSheet, prototype({.tableEntries = 200}),
       Failure::kSecondNotCounter},
      {"a colour table one entry short", prototype({.tableEntries = 255, .gap = 3}), kSheet,
       Failure::kFirstNotCounter},
      {"both unreadable: the first file's line", sheet({.infoHeaderSize = 64}),
       prototype({.tableEntries = 16}), Failure::kFirstNotCounter},
      {"the depth checks come first", sheet({.infoHeaderSize = 64}), withByte(kPrototype, 28, 4),
       Failure::kNoPrototype},
      // The sheet's rows are read as 64 pixels each, so its whole size must be the counter's.
      {"sheet 320 wide", withByte(kSheet, 19, 1), kPrototype, Failure::kFirstNotCounter},
      {"sheet 64 + 65536 wide", kPrototype, withByte(kSheet, 20, 1), Failure::kSecondNotCounter},
      {"sheet 64 + 2^24 wide", withByte(kSheet, 21, 1), kPrototype, Failure::kFirstNotCounter},
      {"sheet 290 high", kPrototype, withByte(kSheet, 23, 1), Failure::kSecondNotCounter},
      {"sheet 34 + 2^24 high", withByte(kSheet, 24, 1), kPrototype, Failure::kFirstNotCounter},
      {"sheet pixels at 65590: the offset's third byte counts", withByte(kSheet, 12, 1), kPrototype,
       Failure::kFirstNotCounter},
      {"sheet with a 128-byte header", sheet({.infoHeaderSize = 128}), kPrototype,
       Failure::kFirstNotCounter},
      {"prototype with a 128-byte header", kSheet, prototype({.infoHeaderSize = 128}),
       Failure::kSecondNotCounter},
      {"a 124-byte header and a table of 250 entries", kSheet,
       prototype({.infoHeaderSize = 124, .tableEntries = 250}), Failure::kSecondNotCounter},
      {"a 124-byte header, cut a byte short of palette entry 251", kSheet,
       cutTo(prototype({.infoHeaderSize = 124}), 1141), Failure::kSecondNotCounter},
      {"the same, cut at palette entry 251", kSheet,
       cutTo(prototype({.infoHeaderSize = 124}), 1142), std::nullopt, 54, 138},
  };
  // Layouts are compared only for pairs the check accepts, since assignRoles requires a checked
  // pair.
  for (const LayoutCase& c : cases) {
    EXPECT_EQ(c.expected, checkCounters(c.first, c.second)) << c.what;
    if (c.expected) continue;
    const Roles roles = assignRoles(c.first, c.second);
    EXPECT_EQ(c.pixelStart, roles.swatchSheetLayout.pixelStart) << c.what;
    EXPECT_EQ(c.paletteStart, roles.prototypeLayout.paletteStart) << c.what;
  }
}

// The same two buffers given in either order must land in the same roles, so the assignment does
// not depend on command-line order.
TEST(AssignRoles, TheTwentyFourBitInputIsTheSwatchSheetInEitherOrder) {
  const Roles sheetFirst = assignRoles(kSheet, kPrototype);
  EXPECT_EQ(kSheet, sheetFirst.swatchSheet);
  EXPECT_EQ(kPrototype, sheetFirst.prototype);

  const Roles prototypeFirst = assignRoles(kPrototype, kSheet);
  EXPECT_EQ(kSheet, prototypeFirst.swatchSheet);
  EXPECT_EQ(kPrototype, prototypeFirst.prototype);
}

}  // namespace
}  // namespace counterpal
