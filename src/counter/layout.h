// Where things lie in a counter: a 64x34 bitmap. Every offset the tool uses is derived here, from
// the start of the pixels or of the colour table that the file's own header gives.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "bytes.h"

namespace counterpal::layout {

// Header bytes compared by the counter check. Multi-byte fields are little-endian, and only
// their lowest byte is compared.
inline constexpr std::size_t kSignatureOffset = 0;  // "BM"
inline constexpr std::uint8_t kSignatureFirst = 0x42;
inline constexpr std::uint8_t kSignatureSecond = 0x4D;
inline constexpr std::size_t kWidthOffset = 18;   // biWidth
inline constexpr std::size_t kHeightOffset = 22;  // biHeight; positive: stored row 0 is the bottom
inline constexpr std::size_t kBitCountOffset = 28;  // biBitCount

inline constexpr int kWidth = 64;
inline constexpr int kHeight = 34;
inline constexpr std::uint8_t kSwatchBits = 24;
inline constexpr std::uint8_t kPrototypeBits = 8;

// Header fields that say where things lie, each four bytes.
inline constexpr std::size_t kPixelDataOffsetOffset = 10;  // bfOffBits: where the pixels begin
inline constexpr std::size_t kInfoHeaderSizeOffset = 14;   // biSize: which header variant
inline constexpr std::size_t kCompressionOffset = 30;      // biCompression: 0 is none
inline constexpr std::size_t kFileHeaderSize = 14;
inline constexpr std::uint32_t kNoCompression = 0;

// The classic 40-byte information header and the later ones that extend it (with bit masks,
// colour space, profile) while keeping its fields in place. Any other size is a layout the tool
// cannot read right.
inline constexpr std::uint32_t kStandardInfoHeaderSize = 40;
inline constexpr std::array<std::uint32_t, 5> kInfoHeaderSizes{40, 52, 56, 108, 124};

// The standard header: file header and classic information header, as the tool writes it.
inline constexpr std::size_t kHeaderSize = kFileHeaderSize + kStandardInfoHeaderSize;

// The fields above as the file gives them; nothing when the file ends inside them.
struct HeaderFields {
  std::uint32_t pixelDataOffset;
  std::uint32_t infoHeaderSize;
  std::uint32_t width;   // all four bytes, where the counter check compares only the lowest
  std::uint32_t height;  // likewise; a top-down picture's negative height reads as a large one
  std::uint32_t compression;

  // Where the information header ends: a colour table, if any, begins here.
  constexpr std::uint64_t headersEnd() const {
    return std::uint64_t{kFileHeaderSize} + infoHeaderSize;
  }
};
std::optional<HeaderFields> readHeaderFields(ByteView counter);

// The little-endian field of `width` bytes (at most four) at `offset`, assembled from single
// bytes; the caller makes sure the buffer holds them.
std::uint32_t littleEndianField(ByteView bytes, std::size_t offset, std::size_t width);

constexpr bool isKnownInfoHeaderSize(std::uint32_t size) {
  for (const std::uint32_t known : kInfoHeaderSizes) {
    if (size == known) return true;
  }
  return false;
}

struct PixelPlace {
  int column;     // 0 = left
  int storedRow;  // 0 = bottom row of the picture; the row from the top is 33 - storedRow
};

// Swatch sheet: 24-bit pixels (blue, green, red) from its pixel-data offset on. A row of 64
// three-byte pixels is 192 bytes, a multiple of four, so rows carry no padding.
inline constexpr std::size_t kSwatchPixelSize = 3;
inline constexpr std::size_t kSwatchRowSize = kWidth * kSwatchPixelSize;
inline constexpr std::size_t kSwatchPixelBytes = kHeight * kSwatchRowSize;

struct SwatchSheetLayout {
  std::size_t pixelStart;

  constexpr std::size_t pixelOffset(PixelPlace place) const {
    return pixelStart + static_cast<std::size_t>(place.storedRow) * kSwatchRowSize +
           static_cast<std::size_t>(place.column) * kSwatchPixelSize;
  }
};

// Prototype counter: a colour table of 256 four-byte entries (blue, green, red, 0) right after
// its information header, then one palette index per pixel from its pixel-data offset on.
inline constexpr std::size_t kPaletteEntrySize = 4;
inline constexpr int kPaletteEntries = 256;
inline constexpr std::size_t kPaletteSize = kPaletteEntries * kPaletteEntrySize;
inline constexpr std::size_t kPrototypePixelBytes = static_cast<std::size_t>(kWidth) * kHeight;

struct PrototypeLayout {
  std::size_t paletteStart;

  constexpr std::size_t entryOffset(int entry) const {
    return paletteStart + static_cast<std::size_t>(entry) * kPaletteEntrySize;
  }
  constexpr std::size_t paletteEnd() const { return entryOffset(kPaletteEntries); }
};

// Counters as the tool writes them, with the standard header.
inline constexpr SwatchSheetLayout kStandardSwatchSheet{kHeaderSize};
inline constexpr std::size_t kSwatchSheetSize = kHeaderSize + kSwatchPixelBytes;
inline constexpr PrototypeLayout kStandardPrototype{kHeaderSize};
inline constexpr std::size_t kPrototypeSize =
    kStandardPrototype.paletteEnd() + kPrototypePixelBytes;

// A rectangle of swatch pixels that feeds consecutive palette entries: its rows from the top of
// the picture down (highest stored row first), each row's columns from left to right.
struct SwatchGrid {
  int firstColumn;
  int columns;
  int lowestStoredRow;
  int highestStoredRow;
  int firstEntry;  // the palette entry that the grid's top-left pixel feeds

  constexpr int rows() const { return highestStoredRow - lowestStoredRow + 1; }
  constexpr int entries() const { return columns * rows(); }
};

// Palette entries 2-127: columns 4-17, rows 21-29 from the top.
inline constexpr SwatchGrid kLeftGrid{
    .firstColumn = 4,
    .columns = 14,
    .lowestStoredRow = 4,    // row 29 from the top
    .highestStoredRow = 12,  // row 21 from the top
    .firstEntry = 2,
};
// Palette entries 144-243: columns 35-44, rows 21-30 from the top.
inline constexpr SwatchGrid kRightGrid{
    .firstColumn = 35,
    .columns = 10,
    .lowestStoredRow = 3,    // row 30 from the top
    .highestStoredRow = 12,  // row 21 from the top
    .firstEntry = 144,
};

// Five lone swatches in ascending stored row, feeding palette entries 251-255.
inline constexpr std::array<PixelPlace, 5> kSingleSwatches{{
    {.column = 2, .storedRow = 1},   // entry 251: row 32 from the top
    {.column = 1, .storedRow = 2},   // entry 252: row 31
    {.column = 7, .storedRow = 17},  // entry 253: row 16
    {.column = 6, .storedRow = 18},  // entry 254: row 15
    {.column = 2, .storedRow = 19},  // entry 255: row 14
}};
inline constexpr int kFirstSingleEntry = 251;

// The places of the sheet that carry swatches. A row of a grid holds the shades of one part of
// the counter; a single swatch is a part of its own.
enum class Region { kLeft, kRight, kSingle };  // the left grid, the right grid, a single swatch

// A swatch pixel and the palette entry it feeds.
struct Swatch {
  int entry;
  PixelPlace place;
  Region region;
};

inline constexpr int kSwatchCount =
    kLeftGrid.entries() + kRightGrid.entries() + static_cast<int>(kSingleSwatches.size());

// Every swatch of the sheet, in palette order.
constexpr std::array<Swatch, kSwatchCount> allSwatches() {
  std::array<Swatch, kSwatchCount> swatches{};
  std::size_t next = 0;
  for (const auto& [grid, region] :
       {std::pair{kLeftGrid, Region::kLeft}, std::pair{kRightGrid, Region::kRight}}) {
    for (int i = 0; i < grid.entries(); ++i) {
      swatches[next++] = {
          grid.firstEntry + i,
          {grid.firstColumn + i % grid.columns, grid.highestStoredRow - i / grid.columns},
          region};
    }
  }
  for (std::size_t i = 0; i < kSingleSwatches.size(); ++i) {
    swatches[next++] = {kFirstSingleEntry + static_cast<int>(i), kSingleSwatches[i],
                        Region::kSingle};
  }
  return swatches;
}

// The swatches of one row of a grid are the shades of one part of the counter, and share this
// number; a single swatch is a part of its own.
constexpr int shadesOf(const Swatch& swatch) {
  if (swatch.region == Region::kSingle) return swatch.entry;
  return static_cast<int>(swatch.region) * kHeight + swatch.place.storedRow;
}

// Whether the sheet carries a palette entry: only those can take a new colour.
constexpr bool isCarried(int entry) {
  const auto inGrid = [entry](const SwatchGrid& grid) {
    return entry >= grid.firstEntry && entry < grid.firstEntry + grid.entries();
  };
  return inGrid(kLeftGrid) || inGrid(kRightGrid) ||
         (entry >= kFirstSingleEntry &&
          entry < kFirstSingleEntry + static_cast<int>(kSingleSwatches.size()));
}

// How much the later stages need past a start: the swatch reading reads up to the red byte of
// the last single swatch, and the palette splice needs the prototype to reach its last run (a
// prototype cut off inside that run grows to hold it).
inline constexpr std::size_t kSwatchBytesRead =
    SwatchSheetLayout{0}.pixelOffset(kSingleSwatches.back()) + kSwatchPixelSize;
inline constexpr std::size_t kPaletteBytesBeforeLastRun =
    PrototypeLayout{0}.entryOffset(kFirstSingleEntry);

static_assert(kSwatchCount == 231);
static_assert(kSwatchSheetSize == 6582);
static_assert(kPrototypeSize == 3254);
static_assert(kHeaderSize + kSwatchBytesRead == 3711);
static_assert(kHeaderSize + kPaletteBytesBeforeLastRun == 1058);
static_assert(kLeftGrid.firstEntry + kLeftGrid.entries() == 128);
static_assert(kRightGrid.firstEntry + kRightGrid.entries() == 244);
static_assert(kFirstSingleEntry + static_cast<int>(kSingleSwatches.size()) == kPaletteEntries);

}  // namespace counterpal::layout
