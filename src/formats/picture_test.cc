#include "formats/picture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "counter/test_counters.h"
#include "formats/png.h"

namespace counterpal::picture {
namespace {

using counter_files::Rgba;

// Each pixel tells where it sits, as tellTaleSheet paints it: red its column, green its stored
// row (33 - row from the top), blue 0xA5.
Rgba tellTale(int column, int rowFromTop) {
  return {static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(33 - rowFromTop), 0xA5, 255};
}

Rgba withAlpha(Rgba pixel, std::uint8_t alpha) {
  pixel.alpha = alpha;
  return pixel;
}

// Sixteen colours, and a picture of them whose index tells the column and row.
std::array<counter_files::Rgb, 256> tableOfSixteen() {
  std::array<counter_files::Rgb, 256> table{};
  for (std::size_t i = 0; i < 16; ++i) {
    table[i] = {static_cast<std::uint8_t>(i * 16), static_cast<std::uint8_t>(255 - i),
                static_cast<std::uint8_t>(i ^ 9)};
  }
  return table;
}

std::uint8_t sixteenAt(int column, int rowFromTop) {
  return static_cast<std::uint8_t>((column + 3 * rowFromTop) % 16);
}

Rgba sixteenPixel(int column, int rowFromTop) {
  const counter_files::Rgb c = tableOfSixteen()[sixteenAt(column, rowFromTop)];
  return {c.red, c.green, c.blue, 255};
}

std::array<counter_files::Rgb, 16> firstSixteen() {
  std::array<counter_files::Rgb, 16> table{};
  std::copy_n(tableOfSixteen().begin(), 16, table.begin());
  return table;
}

ByteBuffer eightBitSheet(bool rle) {
  return counter_files::prototypeCounter(
      tableOfSixteen(), [](int column, int storedRow) { return sixteenAt(column, 33 - storedRow); },
      0, {.infoHeaderSize = 124, .rle8 = rle});
}

// The 8-bit sheet with each row run-length encoded as an absolute run of 63 indices (odd, so
// padded to a whole word) and a run of one, as ImageMagick writes rows of varied pixels.
ByteBuffer absoluteRunsSheet() {
  const ByteBuffer plain = eightBitSheet(false);
  constexpr std::size_t kIndices = 2176;  // 64 x 34, one byte each
  const std::size_t pixelStart = plain.size() - kIndices;
  ByteBuffer file(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(pixelStart));
  for (std::size_t stored = 0; stored < 34; ++stored) {
    const ByteView row = ByteView(plain).subspan(pixelStart + 64 * stored, 64);
    file.insert(file.end(), {0, 63});
    file.insert(file.end(), row.begin(), row.begin() + 63);
    file.insert(file.end(), {0, 1, row[63], 0, 0});
  }
  file.insert(file.end(), {0, 1});
  file[30] = 1;  // BI_RLE8
  return file;
}

// The PNG sheet with bytes after its IEND chunk, as some programs and tools leave them: here what
// would be a chunk claiming 1.5 GB, which is no chunk after the end.
ByteBuffer pngWithTrailingBytes() {
  ByteBuffer file = counter_files::pngSheet(tellTale);
  constexpr char kAppended[] = "\x5A\x44\0\0IDATappended by a tool";
  file.insert(file.end(), kAppended, kAppended + sizeof kAppended - 1);
  return file;
}

// The PNG sheet with its last chunk (IEND, 12 bytes from the end) stating another length.
ByteBuffer pngWithLastChunkLength(std::uint32_t length) {
  ByteBuffer file = counter_files::pngSheet(tellTale);
  const std::size_t at = file.size() - 12;
  for (std::size_t i = 0; i < 4; ++i)
    file[at + i] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
  return file;
}

std::string differenceIn(const Reading& reading, const counter_files::PixelAt& expected) {
  if (reading.width != 64 || reading.height != 34) return "size";
  for (int row = 0; row < 34; ++row) {
    for (int column = 0; column < 64; ++column) {
      const Rgba want = expected(column, row);
      const auto& got =
          reading.pixels[static_cast<std::size_t>(row) * 64 + static_cast<std::size_t>(column)];
      if (got.red != want.red || got.green != want.green || got.blue != want.blue ||
          got.alpha != want.alpha) {
        return "column " + std::to_string(column) + ", row " + std::to_string(row);
      }
    }
  }
  return "";
}

// Every way of saving the sheet gives its pixels as stored, and the same 24-bit sheet.
TEST(SheetPicture, ReadsEachKindAPaintProgramSaves) {
  const counter_files::PixelAt opaqueTellTale = tellTale;
  const struct {
    const char* what;
    ByteBuffer file;
    counter_files::PixelAt expected;
    std::string kind;
  } cases[] = {
      {"24-bit", testing::tellTaleSheet(), tellTale, "a 24-bit BMP"},
      {"32-bit, fourth byte 0",
       counter_files::thirtyTwoBitSheet([](int c, int r) { return withAlpha(tellTale(c, r), 0); },
                                        false, 40),
       tellTale, "a 32-bit BMP"},
      {"32-bit, opaque alpha", counter_files::thirtyTwoBitSheet(opaqueTellTale, false, 40),
       tellTale, "a 32-bit BMP"},
      {"32-bit with bit fields, 124-byte header",
       counter_files::thirtyTwoBitSheet(opaqueTellTale, true, 124), tellTale, "a 32-bit BMP"},
      {"8-bit", eightBitSheet(false), sixteenPixel, "an 8-bit BMP"},
      {"8-bit, RLE8", eightBitSheet(true), sixteenPixel, "an 8-bit BMP"},
      {"8-bit, RLE8 in absolute runs", absoluteRunsSheet(), sixteenPixel, "an 8-bit BMP"},
      {"4-bit", counter_files::fourBitSheet(firstSixteen(), sixteenAt), sixteenPixel,
       "a 4-bit BMP"},
      {"PNG", counter_files::pngSheet(opaqueTellTale), tellTale, "a PNG"},
      {"PNG with bytes after its end", pngWithTrailingBytes(), tellTale, "a PNG"},
      // Read as stored: a gamma of 1.0 changes nothing.
      {"PNG with gamma 1.0", counter_files::pngSheet(opaqueTellTale, 100000), tellTale, "a PNG"},
      // Translucent away from the swatches: the colour is kept, never premultiplied.
      {"PNG, translucent outside the swatches", counter_files::pngSheet([](int c, int r) {
         return withAlpha(tellTale(c, r), r == 0 ? 7 : 255);
       }),
       [](int c, int r) { return withAlpha(tellTale(c, r), r == 0 ? 7 : 255); }, "a PNG"},
  };
  for (const auto& c : cases) {
    const Reading reading = decodeSheetPicture(c.file);
    ASSERT_FALSE(reading.problem) << c.what << ": " << findingOf("s", reading);
    EXPECT_EQ("", differenceIn(reading, c.expected)) << c.what;
    EXPECT_EQ(c.kind, reading.kind) << c.what;
  }
  // The sheet made from them is the 24-bit sheet of the same pixels, byte for byte.
  for (const ByteBuffer& file : {counter_files::thirtyTwoBitSheet(opaqueTellTale, true, 124),
                                 counter_files::pngSheet(opaqueTellTale, 100000)}) {
    EXPECT_EQ(testing::tellTaleSheet(), sheetOf(decodeSheetPicture(file)).bytes);
  }
}

// The page draws a counter from each pixel's palette entry and its colour table, as the game does.
TEST(CounterEntries, ReadsEachPixelsEntryAsStored) {
  std::vector<std::uint8_t> expected;
  for (int row = 0; row < 34; ++row) {
    for (int column = 0; column < 64; ++column) expected.push_back(sixteenAt(column, row));
  }
  for (const auto& [what, file] :
       {std::pair{"uncompressed", eightBitSheet(false)}, std::pair{"RLE8", eightBitSheet(true)},
        std::pair{"RLE8 in absolute runs", absoluteRunsSheet()}}) {
    EXPECT_EQ(expected, entriesOf(file)) << what;
  }
  const ByteBuffer plain = eightBitSheet(false);
  const struct {
    const char* what;
    ByteBuffer file;
  } undrawable[] = {
      {"a 24-bit sheet", testing::tellTaleSheet()},
      {"65 wide", testing::withByte(plain, 18, 65)},
      {"its pixels cut short", testing::cutTo(plain, plain.size() - 1)},
      {"its runs cut short", testing::cutTo(eightBitSheet(true), 2000)},
      {"4-bit", counter_files::fourBitSheet(firstSixteen(), sixteenAt)},
      {"no BMP", counter_files::pngSheet(tellTale)},
  };
  for (const auto& c : undrawable) EXPECT_EQ(std::nullopt, entriesOf(c.file)) << c.what;
}

TEST(SheetPicture, RefusesWhatCannotBeExact) {
  const std::string kKeepSize =
      " Paint on a sheet that counterpal-extract made from the prototype, and keep its size.";
  // The single swatch of entry 252 is at column 1, row 31 from the top.
  const auto swatchHalfClear = [](int c, int r) {
    return withAlpha(tellTale(c, r), c == 1 && r == 31 ? 128 : 255);
  };
  ByteBuffer tenBitMasks = counter_files::thirtyTwoBitSheet(tellTale, true, 124);
  tenBitMasks[54] = 0xFF;  // the red mask becomes 0x00FF00FF
  const struct {
    const char* what;
    ByteBuffer file;
    std::string finding;
  } cases[] = {
      {"a JPEG",
       {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F'},
       "s is a JPEG picture, whose colours are never exact; save the sheet as PNG or as a 24-bit "
       "BMP."},
      {"a GIF",
       {'G', 'I', 'F', '8', '9', 'a'},
       "s is neither a BMP nor a PNG picture; save the sheet as PNG or as a 24-bit BMP."},
      {"16 bits per channel", counter_files::pngSheet(tellTale, std::nullopt, true),
       "s has 16 bits per channel; save it with 8 bits per channel, as PNG or as a 24-bit BMP."},
      {"a PNG 65 wide", counter_files::pngSheet(tellTale, std::nullopt, false, 65),
       "s is 65\u00d734 pixels; a swatch sheet is 64\u00d734." + kKeepSize},
      {"a PNG cut short", testing::cutTo(counter_files::pngSheet(tellTale), 200),
       "s cannot be read whole: it is damaged or cut short; save the sheet as PNG or as a 24-bit "
       "BMP."},
      // A chunk that claims 1.5 GB: refused before any memory is taken for it.
      {"a PNG chunk longer than the file", pngWithLastChunkLength(0x5A44'0000),
       "s cannot be read whole: it is damaged or cut short; save the sheet as PNG or as a 24-bit "
       "BMP."},
      {"a swatch half clear in a PNG", counter_files::pngSheet(swatchHalfClear),
       "s has a swatch pixel that is not fully opaque (column 1, row 31 from the top, alpha 128 "
       "of 255), so its colour is not exact; paint the swatches fully opaque."},
      {"a swatch half clear in a 32-bit BMP",
       counter_files::thirtyTwoBitSheet(swatchHalfClear, false, 40),
       "s has a swatch pixel that is not fully opaque (column 1, row 31 from the top, alpha 128 "
       "of 255), so its colour is not exact; paint the swatches fully opaque."},
      {"16-bit BMP", testing::withByte(testing::tellTaleSheet(), 28, 16),
       "s is a BMP of 16 bits per pixel (compression 0), which this page cannot read exactly; "
       "save the sheet as PNG or as a 24-bit BMP."},
      {"masks of other widths", tenBitMasks,
       "s is a BMP of 32 bits per pixel (compression 3), which this page cannot read exactly; "
       "save the sheet as PNG or as a 24-bit BMP."},
      {"a BMP 512 wide", testing::withByte(testing::tellTaleSheet(), 19, 2),
       "s is 576\u00d734 pixels; a swatch sheet is 64\u00d734." + kKeepSize},
      {"a BMP cut short", testing::cutTo(testing::tellTaleSheet(), 3000),
       "s cannot be read whole: it is damaged or cut short; save the sheet as PNG or as a 24-bit "
       "BMP."},
      {"RLE8 cut short", testing::cutTo(eightBitSheet(true), 1500),
       "s cannot be read whole: it is damaged or cut short; save the sheet as PNG or as a 24-bit "
       "BMP."},
      {"an index past the colour table",
       testing::withByte(counter_files::fourBitSheet(firstSixteen(), sixteenAt), 46, 2),
       "s cannot be read whole: it is damaged or cut short; save the sheet as PNG or as a 24-bit "
       "BMP."},
  };
  for (const auto& c : cases) {
    const Sheet sheet = sheetOf(decodeSheetPicture(c.file));
    EXPECT_TRUE(sheet.bytes.empty()) << c.what;
    EXPECT_EQ(c.finding, findingOf("s", sheet.reading)) << c.what;
  }
}

}  // namespace
}  // namespace counterpal::picture
