/*
 * Tests the extraction against its own header, the swatch places, the palette splice and the
 * check. extracted runs extractSwatchSheet with a prototype's own layout. transferred runs the
 * counter stages of a run: assignRoles, readSwatches, then splicePalette, which rewrites the
 * prototype in its role. The round trip sends random prototypes in every format of kFormats
 * through both and expects each prototype back unchanged. The other tests check the sheet's header
 * fields, where each palette entry lands, that every other pixel is grey, and which inputs
 * checkPrototype refuses.
 */
#include "counter/extract.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>

#include "counter/check.h"
#include "counter/splice.h"
#include "counter/swatch.h"
#include "counter/test_counters.h"

namespace counterpal {
namespace {

// Reads a little-endian field from its highest byte down; at() makes a field past the end throw
// instead of reading beyond it.
std::uint32_t field(const ByteBuffer& bytes, std::size_t offset, int width) {
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i)
    value = value << 8 | bytes.at(offset + static_cast<std::size_t>(i));
  return value;
}

// The layouts that paint programs write and the tool reads.
const counter_files::Format kFormats[] = {
    {},
    {.infoHeaderSize = 52},
    {.infoHeaderSize = 56},
    {.infoHeaderSize = 108},
    {.infoHeaderSize = 124, .rle8 = true},
    {.infoHeaderSize = 124, .gap = 6},
};

// A prototype with random colours (fourth bytes 0, as a well-made file has them) and pixels.
ByteBuffer randomPrototype(std::mt19937& random, const counter_files::Format& format) {
  std::uniform_int_distribution<int> byte(0, 255);
  // Every entry gets random colour bytes and every pixel a random index, so a round trip that
  // drops or moves any swatched entry shows up as a difference.
  std::array<counter_files::Rgb, 256> palette;
  for (auto& colour : palette) {
    colour = {static_cast<std::uint8_t>(byte(random)), static_cast<std::uint8_t>(byte(random)),
              static_cast<std::uint8_t>(byte(random))};
  }
  return counter_files::prototypeCounter(
      palette, [&](int, int) { return static_cast<std::uint8_t>(byte(random)); }, 0, format);
}

ByteBuffer extracted(const ByteBuffer& prototype) {
  // value() throws when prototypeLayoutOf finds a problem, so a malformed fixture fails the test
  // outright.
  return extractSwatchSheet(prototype, prototypeLayoutOf(prototype).value());
}

// The counter stages of a run, as the tool runs them on a pair that passed the counter check.
ByteBuffer transferred(const ByteBuffer& sheet, const ByteBuffer& prototype) {
  Roles roles = assignRoles(sheet, prototype);
  ProgressLines progress;
  const SwatchRuns runs = readSwatches(roles.swatchSheet, roles.swatchSheetLayout, progress);
  // splicePalette writes into roles.prototype, so the buffer returned is the spliced copy, not the
  // caller's.
  splicePalette(roles.prototype, roles.prototypeLayout, runs, progress);
  return roles.prototype;
}

TEST(ExtractSwatchSheet, IsAWellFormedTwentyFourBitCounter) {
  const ByteBuffer sheet = extracted(testing::numberedPrototype({.infoHeaderSize = 124}));
  // Even with a 124-byte prototype header, the sheet gets the 54-byte standard header: 54 + 6528
  // pixel bytes = 6582.
  ASSERT_EQ(6582u, sheet.size());
  EXPECT_EQ('B', sheet[0]);
  EXPECT_EQ('M', sheet[1]);
  const std::pair<std::size_t, std::uint32_t> fields[] = {
      {2, 6582}, {6, 0}, {10, 54}, {14, 40}, {18, 64}, {22, 34}, {30, 0}, {34, 6528}, {46, 0}};
  for (const auto& [offset, value] : fields) EXPECT_EQ(value, field(sheet, offset, 4)) << offset;
  EXPECT_EQ(1u, field(sheet, 26, 2)) << "planes";
  EXPECT_EQ(24u, field(sheet, 28, 2)) << "bits per pixel";
}

TEST(ExtractSwatchSheet, PaintsEachEntryIntoItsSwatchAndEveryOtherPixelGrey) {
  const ByteBuffer prototype = testing::numberedPrototype({.infoHeaderSize = 108});
  const ByteBuffer sheet = extracted(prototype);
  std::set<std::pair<int, int>> swatches;
  auto pixelAt = [&](int column, int row) {
    return testing::bytesAt(sheet, testing::swatchPixelOffset(column, row), 3);
  };
  auto expectEntryAt = [&](int entry, int column, int row) {
    EXPECT_EQ(testing::bytesAt(prototype, testing::paletteEntryOffset(entry, 14 + 108), 3),
              pixelAt(column, row))
        << "entry " << entry;
    swatches.insert({column, row});
  };
  // Entries 2-127 fill 14 columns starting at column 4, with rows running down from 12: entry 2 is
  // at (4, 12), and entry 127 (i = 125) is at (17, 4).
  for (int i = 0; i < 126; ++i) expectEntryAt(2 + i, 4 + i % 14, 12 - i / 14);
  // Entries 144-243 fill 10 columns starting at column 35: entry 243 (i = 99) is at (44, 3).
  for (int i = 0; i < 100; ++i) expectEntryAt(144 + i, 35 + i % 10, 12 - i / 10);
  const std::pair<int, int> singles[] = {{2, 1}, {1, 2}, {7, 17}, {6, 18}, {2, 19}};
  for (int i = 0; i < 5; ++i) expectEntryAt(251 + i, singles[i].first, singles[i].second);

  // 126 + 100 + 5 = 231 places, so no two entries share a pixel.
  ASSERT_EQ(231u, swatches.size());
  for (int row = 0; row < 34; ++row) {
    for (int column = 0; column < 64; ++column) {
      if (swatches.count({column, row}) != 0) continue;
      EXPECT_EQ((ByteBuffer{128, 128, 128}), pixelAt(column, row)) << column << "," << row;
    }
  }
}

// Handing the extracted sheet back with its prototype changes nothing, whatever its header.
TEST(ExtractSwatchSheet, RoundTripGivesBackThePrototype) {
  // A fixed seed: the same prototypes on every run, so a failure can be repeated.
  std::mt19937 random(20261211);  // NOLINT(cert-msc32-c,cert-msc51-cpp)
  // 500 prototypes cycle through the 6 formats. The sheet extracted from each must pass the check
  // beside it, and transferring it back must reproduce the prototype byte for byte, RLE8 pixels
  // and gaps included.
  for (int i = 0; i < 500; ++i) {
    const ByteBuffer prototype = randomPrototype(random, kFormats[i % std::size(kFormats)]);
    const ByteBuffer sheet = extracted(prototype);
    ASSERT_EQ(std::nullopt, checkCounters(sheet, prototype));
    ASSERT_EQ(prototype, transferred(sheet, prototype)) << "prototype " << i;
  }
}

// Into the artist's own sheet, whatever its header: the swatches take the entries, every other
// byte stays, and the sheet gives the prototype's colours back.
TEST(PaintSwatches, ChangesOnlyTheSwatchPixelsOfASheet) {
  // Both a classic and a 124-byte sheet, each with a 6-byte gap, so the painting must follow the
  // sheet's own pixel start.
  for (const std::uint32_t header : {40u, 124u}) {
    const ByteBuffer original = testing::tellTaleSheet({.infoHeaderSize = header, .gap = 6});
    const ByteBuffer prototype = testing::numberedPrototype({.infoHeaderSize = 108});
    ByteBuffer sheet = original;
    const auto sheetLayout = swatchSheetLayoutOf(sheet).value();
    const auto prototypeLayout = prototypeLayoutOf(prototype).value();
    paintSwatches(sheet, sheetLayout, prototype, prototypeLayout);

    // Collects every byte a swatch pixel covers, so that the loop below can require every other
    // byte to be unchanged.
    std::set<std::size_t> swatchBytes;
    for (const layout::Swatch& swatch : layout::allSwatches()) {
      for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t at = sheetLayout.pixelOffset(swatch.place) + i;
        swatchBytes.insert(at);
        EXPECT_EQ(prototype[prototypeLayout.entryOffset(swatch.entry) + i], sheet[at])
            << "entry " << swatch.entry << ", header " << header;
      }
    }
    ASSERT_EQ(original.size(), sheet.size());
    for (std::size_t at = 0; at < sheet.size(); ++at) {
      if (swatchBytes.contains(at)) continue;
      EXPECT_EQ(original[at], sheet[at]) << "byte " << at;
    }
  }
}

// Cut lengths follow 14 + header + 1024: 1078 keeps the whole classic table and 1077 does not, and
// 14 + 124 + 1023 is one byte short after a 124-byte header. A swatch sheet has the wrong depth
// and gives kNoPrototype. Width is compared only in its lowest byte, so a prototype 320 wide
// passes.
TEST(CheckPrototype, TakesOnlyAnEightBitCounterWithItsWholeColourTable) {
  const ByteBuffer prototype = testing::numberedPrototype();
  const struct {
    const char* what;
    ByteBuffer input;
    std::optional<Failure> expected;
  } cases[] = {
      {"a prototype", prototype, std::nullopt},
      {"just its headers and colour table", testing::cutTo(prototype, 1078), std::nullopt},
      {"one byte short of its colour table", testing::cutTo(prototype, 1077),
       Failure::kFirstNotCounter},
      {"empty", {}, Failure::kFirstNotBitmap},
      {"no signature", testing::withByte(prototype, 0, 'b'), Failure::kFirstNotBitmap},
      {"wrong height", testing::withByte(prototype, 22, 35), Failure::kFirstNotCounter},
      {"a swatch sheet", testing::tellTaleSheet(), Failure::kNoPrototype},
      {"signature only", {'B', 'M'}, Failure::kFirstNotCounter},
      {"a 124-byte header", testing::numberedPrototype({.infoHeaderSize = 124}), std::nullopt},
      {"a 124-byte header, one byte short of its colour table",
       testing::cutTo(testing::numberedPrototype({.infoHeaderSize = 124}), 14 + 124 + 1023),
       Failure::kFirstNotCounter},
      {"a colour table of 200 entries", testing::numberedPrototype({.tableEntries = 200}),
       Failure::kFirstNotCounter},
      {"an unknown header size", testing::numberedPrototype({.infoHeaderSize = 64}),
       Failure::kFirstNotCounter},
      {"a 128-byte header", testing::numberedPrototype({.infoHeaderSize = 128}),
       Failure::kFirstNotCounter},
      {"a 124-byte header and a table of 250 entries",
       testing::numberedPrototype({.infoHeaderSize = 124, .tableEntries = 250}),
       Failure::kFirstNotCounter},
      {"a prototype 320 wide: its pixels are never read", testing::withByte(prototype, 19, 1),
       std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, checkPrototype(c.input)) << c.what;
}

}  // namespace
}  // namespace counterpal
