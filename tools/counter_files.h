// Builds counter files in memory from scratch, the way a paint program would save them: for the
// tests' fixtures and the sample pair. Knows nothing of the tool's own code.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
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

namespace counter_files {

// --- Other ways a paint program saves the swatch sheet ---------------------------------------

// A pixel with its alpha, for the sheets below.
struct Rgba {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  std::uint8_t alpha = 255;
};
using PixelAt = std::function<Rgba(int column, int rowFromTop)>;

// A 32-bit BMP: blue, green, red, alpha. With `masks` (for a header of 108 or 124 bytes, which
// holds them), BI_BITFIELDS and the four masks; without, BI_RGB and the fourth byte as given.
inline Bytes thirtyTwoBitSheet(const PixelAt& pixelAt, bool masks, std::uint32_t infoHeaderSize) {
  constexpr std::uint32_t kBiBitfields = 3;
  Bytes out = bitmapHeader(32, 0, kWidth * 4 * kHeight, {.infoHeaderSize = infoHeaderSize});
  if (masks) {
    const std::uint32_t maskValues[] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    for (std::size_t i = 0; i < 4; ++i) {
      for (std::size_t b = 0; b < 4; ++b) {
        out[54 + 4 * i + b] = static_cast<std::uint8_t>(maskValues[i] >> (8 * b));
      }
    }
    for (std::size_t b = 0; b < 4; ++b)
      out[30 + b] = static_cast<std::uint8_t>(kBiBitfields >> (8 * b));
  }
  for (int stored = 0; stored < kHeight; ++stored) {
    for (int column = 0; column < kWidth; ++column) {
      const Rgba p = pixelAt(column, kHeight - 1 - stored);
      out.insert(out.end(), {p.blue, p.green, p.red, p.alpha});
    }
  }
  return out;
}

// A 4-bit BMP with a colour table of 16 entries, uncompressed.
inline Bytes fourBitSheet(const std::array<Rgb, 16>& table,
                          const std::function<std::uint8_t(int column, int rowFromTop)>& indexAt) {
  constexpr std::uint32_t kRowSize = kWidth / 2;  // 32 bytes: a multiple of four
  Bytes out = bitmapHeader(4, 16, kRowSize * kHeight);
  for (const Rgb& colour : table) out.insert(out.end(), {colour.blue, colour.green, colour.red, 0});
  for (int stored = 0; stored < kHeight; ++stored) {
    for (int column = 0; column < kWidth; column += 2) {
      const int row = kHeight - 1 - stored;
      out.push_back(
          static_cast<std::uint8_t>(indexAt(column, row) << 4 | indexAt(column + 1, row)));
    }
  }
  return out;
}

inline std::uint32_t crc32(const Bytes& bytes, std::size_t from) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (std::size_t i = from; i < bytes.size(); ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (0xEDB88320 & (0u - (crc & 1)));
  }
  return ~crc;
}

inline void putBig32(Bytes& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

inline void pngChunk(Bytes& out, const char* type, const Bytes& data) {
  putBig32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  putBig32(out, crc32(out, typeAt));
}

// A PNG of 8 bits per channel, RGBA (colour type 6), its rows stored in uncompressed deflate
// blocks; `gamma` (in 1/100000), when given, as a gAMA chunk. `sixteenBits` writes each channel
// as two bytes, the value repeated.
inline Bytes pngSheet(const PixelAt& pixelAt, std::optional<std::uint32_t> gamma = std::nullopt,
                      bool sixteenBits = false, int width = kWidth) {
  Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  putBig32(header, static_cast<std::uint32_t>(width));
  putBig32(header, kHeight);
  header.insert(header.end(), {static_cast<std::uint8_t>(sixteenBits ? 16 : 8), 6, 0, 0, 0});
  pngChunk(out, "IHDR", header);
  if (gamma) {
    Bytes value;
    putBig32(value, *gamma);
    pngChunk(out, "gAMA", value);
  }
  Bytes raw;
  for (int row = 0; row < kHeight; ++row) {
    raw.push_back(0);  // no filter
    for (int column = 0; column < width; ++column) {
      const Rgba p = pixelAt(column, row);
      for (const std::uint8_t value : {p.red, p.green, p.blue, p.alpha}) {
        raw.push_back(value);
        if (sixteenBits) raw.push_back(value);
      }
    }
  }
  Bytes zlib{0x78, 0x01};
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  for (std::size_t at = 0; at < raw.size();) {
    const std::size_t length = std::min<std::size_t>(raw.size() - at, 65535);
    zlib.push_back(at + length == raw.size() ? 1 : 0);
    put16(zlib, static_cast<std::uint32_t>(length));
    put16(zlib, static_cast<std::uint32_t>(~length & 0xFFFF));
    for (std::size_t i = at; i < at + length; ++i) {
      zlib.push_back(raw[i]);
      a = (a + raw[i]) % 65521;
      b = (b + a) % 65521;
    }
    at += length;
  }
  putBig32(zlib, b << 16 | a);
  pngChunk(out, "IDAT", zlib);
  pngChunk(out, "IEND", {});
  return out;
}

}  // namespace counter_files
