// Builds counter files in memory from scratch, the way a paint program would save them: for the
// tests' fixtures and the sample pair. Knows nothing of the tool's own code.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace counter_files {

using Bytes = std::vector<std::uint8_t>;

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};

inline constexpr int kWidth = 64;
inline constexpr int kHeight = 34;

inline void put16(Bytes& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void put32(Bytes& out, std::uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

// How a program lays out the file around the picture. The default is the classic layout: a
// 40-byte information header, the whole colour table, the pixels right after it, uncompressed.
struct Format {
  // 40 is the classic header; 52, 56, 108 and 124 extend it (GIMP and ImageMagick write 124).
  std::uint32_t infoHeaderSize = 40;
  std::uint32_t tableEntries = 256;  // of an 8-bit counter: how many palette entries are written
  std::uint32_t gap = 0;             // unused bytes between the headers or table and the pixels
  bool rle8 = false;                 // an 8-bit counter's pixels run-length encoded
};

// The 14-byte file header and the information header of a bottom-up bitmap.
inline Bytes bitmapHeader(std::uint16_t bitsPerPixel, std::uint32_t paletteEntries,
                          std::uint32_t imageSize, const Format& format = {}) {
  constexpr std::uint32_t kBiRgb = 0;
  constexpr std::uint32_t kBiRle8 = 1;
  const std::uint32_t pixelOffset = 14 + format.infoHeaderSize + 4 * paletteEntries + format.gap;
  Bytes out{'B', 'M'};
  put32(out, pixelOffset + imageSize);  // file size
  put32(out, 0);                        // reserved
  put32(out, pixelOffset);
  put32(out, format.infoHeaderSize);
  put32(out, kWidth);
  put32(out, kHeight);
  put16(out, 1);  // planes
  put16(out, bitsPerPixel);
  put32(out, format.rle8 ? kBiRle8 : kBiRgb);
  put32(out, imageSize);
  put32(out, 2835);  // 72 dpi
  put32(out, 2835);
  put32(out, paletteEntries);
  put32(out, 0);
  // The later headers' fields: bit masks (unused without BI_BITFIELDS), then a colour space.
  if (format.infoHeaderSize >= 108) {
    while (out.size() < 14 + 56) put32(out, 0);
    put32(out, 0x73524742);  // 'sRGB'
  }
  if (format.infoHeaderSize >= 124) {
    while (out.size() < 14 + 108) put32(out, 0);
    put32(out, 4);  // rendering intent: pictures
  }
  out.resize(14 + format.infoHeaderSize);
  return out;
}

inline void putGap(Bytes& out, const Format& format) {
  out.insert(out.end(), format.gap, 0xEE);
}

// A 24-bit counter whose pixel at `column` (0 = left) of `storedRow` (0 = bottom) is colourAt().
inline Bytes swatchSheet(const std::function<Rgb(int column, int storedRow)>& colourAt,
                         const Format& format = {}) {
  Bytes out = bitmapHeader(24, 0, kWidth * 3 * kHeight, format);
  putGap(out, format);
  for (int row = 0; row < kHeight; ++row) {
    for (int column = 0; column < kWidth; ++column) {
      const Rgb colour = colourAt(column, row);
      out.insert(out.end(), {colour.blue, colour.green, colour.red});
    }
  }
  return out;
}

// One stored row of palette indices in RLE8: runs of one index, then an end-of-line mark.
inline void putRle8Row(Bytes& out, const Bytes& row) {
  for (std::size_t at = 0; at < row.size();) {
    std::size_t run = 1;
    while (at + run < row.size() && run < 255 && row[at + run] == row[at]) ++run;
    out.insert(out.end(), {static_cast<std::uint8_t>(run), row[at]});
    at += run;
  }
  out.insert(out.end(), {0, 0});
}

// An 8-bit counter. Each palette entry's fourth byte is `reserved`: 0 in a well-made file.
inline Bytes prototypeCounter(const std::array<Rgb, 256>& palette,
                              const std::function<std::uint8_t(int column, int storedRow)>& indexAt,
                              std::uint8_t reserved = 0, const Format& format = {}) {
  Bytes pixels;
  for (int row = 0; row < kHeight; ++row) {
    Bytes stored;
    for (int column = 0; column < kWidth; ++column) stored.push_back(indexAt(column, row));
    if (format.rle8) {
      putRle8Row(pixels, stored);
    } else {
      pixels.insert(pixels.end(), stored.begin(), stored.end());
    }
  }
  if (format.rle8) pixels.insert(pixels.end(), {0, 1});  // end of bitmap

  Bytes out =
      bitmapHeader(8, format.tableEntries, static_cast<std::uint32_t>(pixels.size()), format);
  for (std::uint32_t entry = 0; entry < format.tableEntries; ++entry) {
    const Rgb& colour = palette.at(entry);
    out.insert(out.end(), {colour.blue, colour.green, colour.red, reserved});
  }
  putGap(out, format);
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

}  // namespace counter_files
