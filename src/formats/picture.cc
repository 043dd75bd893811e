/*
 * Decodes BMP files into top-down RGBA pixels of the counter's size, refusing any it cannot read
 * exactly, then turns a reading into a 24-bit swatch sheet or a refusal in plain words. decodeBmp
 * checks the signature, header fields, bit depth, compression and size in turn. It then hands the
 * pixels to decode32 or decode24, or to unpacked or decodedRuns followed by coloured, which
 * applies the colour table. entriesOf reuses the two index readers to return an 8-bit counter's
 * raw palette entries. sheetOf checks each swatch's alpha before copying every pixel into
 * blankSwatchSheet(), and findingOf words the Problem.
 */
#include "formats/picture.h"

#include <array>
#include <bit>

#include "counter/extract.h"
#include "counter/layout.h"

namespace counterpal::picture {
namespace {

// BMP fields beyond those the counter check reads.
constexpr std::size_t kColoursUsedOffset = 46;  // biClrUsed: 0 means all 2^bits
// decode32 reads the green and blue masks at 58 and 62, stepping four bytes at a time from this
// offset.
constexpr std::size_t kRedMaskOffset = 54;      // the bit masks, after the classic header or in
constexpr std::size_t kAlphaMaskOffset = 66;    // the later headers, at the same places
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kBitFields = 3;
constexpr std::uint32_t kAlphaBitFields = 6;
// A 56-byte info header ends just after its alpha mask, so any header at least this long holds
// one.
constexpr std::uint32_t kHeaderWithAlphaMask = 56;
constexpr std::size_t kTableEntrySize = 4;  // blue, green, red, unused

// A pixel's place in a picture of the counter's size, rows from the top.
constexpr std::size_t pixelAt(int column, int row) {
  return static_cast<std::size_t>(row) * static_cast<std::size_t>(layout::kWidth) +
         static_cast<std::size_t>(column);
}

// Indices, row by row from the bottom as BMP stores them, before the colour table is applied.
using Indices = std::vector<std::uint8_t>;

// BMP width and height are signed; the cast reinterprets the unsigned field's bits, so a stored
// 0xFFFFFFDE reads as -34, a top-down picture.
std::int32_t signedField(ByteView file, std::size_t offset) {
  return static_cast<std::int32_t>(layout::littleEndianField(file, offset, 4));
}

// Every pixel starts as the Rgba default, opaque black, and each decoder overwrites all of them.
Reading sized(int width, int height, std::string kind) {
  Reading reading;
  reading.width = width;
  reading.height = height;
  reading.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  reading.kind = std::move(kind);
  return reading;
}

// Keeps the depth and compression so findingOf can name them in its message.
Reading unsupported(int bits, std::uint32_t compression) {
  Reading reading = refused(Problem::kUnsupported);
  reading.bits = bits;
  reading.compression = static_cast<int>(compression);
  return reading;
}

// Eight is the only supported depth said with a vowel sound, hence "an 8-bit BMP" against "a
// 32-bit BMP".
std::string kindOf(int bits) {
  return std::string(bits == 8 ? "an " : "a ") + std::to_string(bits) + "-bit BMP";
}

// A channel mask of 8 bits in a row, or none; anything else is not read exactly here.
struct Channel {
  int shift = 0;
  bool present = false;
};

// Mask 0x00FF0000 gives shift 16. Mask 0x00FF00FF gives shift 0 but leaves 0xFF00FF, and 0x3FF
// leaves 0x3FF, so both are refused. A zero mask returns first because countr_zero(0) is 32, and
// shifting a 32-bit value by 32 is not defined.
std::optional<Channel> channelOf(std::uint32_t mask) {
  if (mask == 0) return Channel{};
  const int shift = std::countr_zero(mask);
  if (mask >> shift != 0xFF) return std::nullopt;
  return Channel{shift, true};
}

// The cast keeps the 8 bits starting at shift, which is exact because channelOf accepts only masks
// of eight adjacent bits.
std::uint8_t valueOf(std::uint32_t pixel, Channel channel) {
  return static_cast<std::uint8_t>(pixel >> channel.shift);
}

// 32 bits a pixel: blue, green, red and a fourth byte, or channels where bit masks put them.
Reading decode32(ByteView file, const layout::HeaderFields& fields, std::size_t rowSize,
                 bool topDown) {
  // Without masks a pixel is stored blue, green, red, fourth byte; read little endian, that puts
  // red at bit 16, green at 8, blue at 0 and the fourth byte at 24.
  std::array<Channel, 4> channels{{{16, true}, {8, true}, {0, true}, {24, false}}};
  if (fields.compression == kBitFields || fields.compression == kAlphaBitFields) {
    // Compression 6 always carries an alpha mask; compression 3 carries one only in a header long
    // enough to hold it.
    const bool hasAlphaMask =
        fields.infoHeaderSize >= kHeaderWithAlphaMask || fields.compression == kAlphaBitFields;
    // The file must reach the end of the alpha-mask field even when only the three colour masks
    // are read.
    if (file.size() < kAlphaMaskOffset + 4) return refused(Problem::kUnreadable);
    for (std::size_t i = 0; i < channels.size(); ++i) {
      const std::uint32_t mask =
          i < 3 || hasAlphaMask ? layout::littleEndianField(file, kRedMaskOffset + 4 * i, 4) : 0;
      const std::optional<Channel> channel = channelOf(mask);
      // Each colour mask must be present and eight bits wide; only alpha may be absent. For
      // uncompressed files, alpha is instead taken from the fourth byte.
      if (!channel || (i < 3 && !channel->present)) return unsupported(32, fields.compression);
      channels[i] = *channel;
    }
  }
  // Without a mask, the fourth byte of a plain 32-bit BMP is alpha where any pixel sets it.
  const Channel alpha =
      fields.compression == layout::kNoCompression ? Channel{24, true} : channels[3];
  Reading reading = sized(layout::kWidth, layout::kHeight, kindOf(32));
  bool anyAlpha = false;
  for (int row = 0; row < layout::kHeight; ++row) {
    // Bottom-up files store the top row last: with 34 rows, row 0 from the top is stored row 33.
    const std::size_t stored = static_cast<std::size_t>(topDown ? row : layout::kHeight - 1 - row);
    for (int column = 0; column < layout::kWidth; ++column) {
      // decodeBmp has already checked that rowSize times the height fits after pixelDataOffset, so
      // this read stays in the file.
      const std::uint32_t pixel = layout::littleEndianField(
          file, fields.pixelDataOffset + stored * rowSize + 4 * static_cast<std::size_t>(column),
          4);
      Rgba& out = reading.pixels[pixelAt(column, row)];
      out = {valueOf(pixel, channels[0]), valueOf(pixel, channels[1]), valueOf(pixel, channels[2]),
             alpha.present ? valueOf(pixel, alpha) : std::uint8_t{0}};
      // Remembers whether any pixel at all sets a nonzero alpha.
      anyAlpha = anyAlpha || out.alpha != 0;
    }
  }
  // An alpha of 0 everywhere is a program that left the byte unset, not a clear picture.
  if (!anyAlpha) {
    // Only when no pixel sets alpha; one nonzero alpha anywhere keeps every zero, and sheetOf then
    // refuses a swatch left at 0.
    for (Rgba& pixel : reading.pixels) pixel.alpha = 255;
  }
  return reading;
}

Reading decode24(ByteView file, const layout::HeaderFields& fields, std::size_t rowSize,
                 bool topDown) {
  Reading reading = sized(layout::kWidth, layout::kHeight, kindOf(24));
  for (int row = 0; row < layout::kHeight; ++row) {
    const std::size_t stored = static_cast<std::size_t>(topDown ? row : layout::kHeight - 1 - row);
    for (int column = 0; column < layout::kWidth; ++column) {
      const std::size_t at =
          fields.pixelDataOffset + stored * rowSize + 3 * static_cast<std::size_t>(column);
      // Stored blue, green, red are swapped into Rgba order; a 24-bit pixel has no alpha, so it is
      // opaque.
      reading.pixels[pixelAt(column, row)] = {file[at + 2], file[at + 1], file[at], 255};
    }
  }
  return reading;
}

// Uncompressed indices of `bits` each, most significant first within a byte.
Indices unpacked(ByteView file, const layout::HeaderFields& fields, std::size_t rowSize, int bits,
                 bool topDown) {
  Indices indices(static_cast<std::size_t>(layout::kWidth * layout::kHeight));
  // 8 indices per byte for 1 bit, 2 for 4 bits, 1 for 8 bits.
  const int perByte = 8 / bits;
  const auto mask = static_cast<std::uint8_t>((1 << bits) - 1);
  for (int stored = 0; stored < layout::kHeight; ++stored) {
    // Here the loop runs over stored rows and maps each one to its row from the top, the reverse
    // of decode24's mapping.
    const int row = topDown ? stored : layout::kHeight - 1 - stored;
    for (int column = 0; column < layout::kWidth; ++column) {
      const std::uint8_t byte =
          file[fields.pixelDataOffset + static_cast<std::size_t>(stored) * rowSize +
               static_cast<std::size_t>(column / perByte)];
      // For 4 bits, column 4 gives shift 4 (high nibble) and column 5 gives shift 0; for 1 bit,
      // column 0 gives shift 7.
      const int shift = 8 - bits * (column % perByte + 1);
      indices[pixelAt(column, row)] = static_cast<std::uint8_t>(byte >> shift) & mask;
    }
  }
  return indices;
}

// Run-length encoded indices (RLE8, or RLE4 with two indices a byte); pixels a run skips keep
// index 0. Nothing when the runs end before the file says they do.
std::optional<Indices> decodedRuns(ByteView file, std::size_t at, int bits) {
  // Starts all zero, so pixels that a delta or an early end of line skips keep index 0.
  Indices indices(static_cast<std::size_t>(layout::kWidth * layout::kHeight));
  int x = 0;
  int stored = 0;
  // Pixels past the right edge or above the top are dropped, but x still advances, so an overlong
  // run does no harm.
  const auto put = [&](std::uint8_t index) {
    if (x < layout::kWidth && stored < layout::kHeight) {
      // Stored row 0 is the bottom; decodeBmp and entriesOf refuse top-down run-length files
      // before reaching this point.
      const int row = layout::kHeight - 1 - stored;
      indices[pixelAt(x, row)] = index;
    }
    ++x;
  };
  // The i-th index of a run whose byte is `byte`: RLE4 alternates its two nibbles.
  const auto indexOf = [bits](std::uint8_t byte, int i) {
    if (bits == 8) return byte;
    // For byte 0x3A, the even-numbered indices are 3 and the odd-numbered ones are 0xA.
    return static_cast<std::uint8_t>(i % 2 == 0 ? byte >> 4 : byte & 0xF);
  };
  // Each step needs a whole two-byte pair.
  while (at + 1 < file.size()) {
    const std::uint8_t count = file[at];
    const std::uint8_t code = file[at + 1];
    at += 2;
    if (count > 0) {
      for (int i = 0; i < count; ++i) put(indexOf(code, i));
    } else if (code == 0) {
      // End of line: the next pixel is column 0 of the stored row above.
      x = 0;
      ++stored;
    } else if (code == 1) {
      // End of bitmap is the only successful way out of the loop.
      return indices;
    } else if (code == 2) {
      // A delta needs two more bytes, its right and up offsets.
      if (at + 1 >= file.size()) return std::nullopt;
      x += file[at];
      stored += file[at + 1];
      at += 2;
    } else {
      // RLE8 takes one byte per index; RLE4 takes two per byte, so 5 indices take 3 bytes. The run
      // is then padded to an even length, so 63 bytes consume 64.
      const std::size_t bytes = bits == 8 ? code : (code + 1u) / 2;
      if (at + bytes > file.size()) return std::nullopt;
      for (int i = 0; i < code; ++i) {
        put(indexOf(file[at + static_cast<std::size_t>(bits == 8 ? i : i / 2)], i));
      }
      at += bytes + bytes % 2;  // absolute runs are padded to whole words
    }
  }
  // Running out of pairs before an end-of-bitmap marker means the data was cut short.
  return std::nullopt;
}

// Entry `index` of a colour table (blue, green, red, unused), which holds it.
Rgba tableColour(ByteView table, std::size_t index) {
  // coloured has already checked that index is below the table's entry count.
  const std::size_t at = index * kTableEntrySize;
  return {table[at + 2], table[at + 1], table[at], 255};
}

Reading coloured(ByteView file, const layout::HeaderFields& fields, const Indices& indices,
                 int bits) {
  const std::uint32_t stated = layout::littleEndianField(file, kColoursUsedOffset, 4);
  const std::uint32_t most = 1u << bits;
  // For example, a stated 0 on a 4-bit file gives 16 entries, 300 on an 8-bit file gives 256, and
  // 2 gives 2.
  const std::uint32_t entries = stated == 0 || stated > most ? most : stated;
  // Computed in 64 bits so that a large header end cannot wrap past the size check.
  if (fields.headersEnd() + std::uint64_t{entries} * kTableEntrySize > file.size()) {
    return refused(Problem::kUnreadable);
  }
  // The colour table begins where the headers end.
  const ByteView table = file.subspan(static_cast<std::size_t>(fields.headersEnd()),
                                      std::size_t{entries} * kTableEntrySize);
  Reading reading = sized(layout::kWidth, layout::kHeight, kindOf(bits));
  for (std::size_t i = 0; i < indices.size(); ++i) {
    // An index beyond the table, such as index 5 against a stated count of 2, makes the file
    // unreadable.
    if (indices[i] >= entries) return refused(Problem::kUnreadable);
    reading.pixels[i] = tableColour(table, indices[i]);
  }
  return reading;
}

// Any depth not listed here, 16 bits among them, is unsupported.
bool isSupported(int bits, std::uint32_t compression) {
  switch (bits) {
    case 32:
      return compression == layout::kNoCompression || compression == kBitFields ||
             compression == kAlphaBitFields;
    case 24:
    case 1:
      return compression == layout::kNoCompression;
    case 8:
      return compression == layout::kNoCompression || compression == kRle8;
    case 4:
      return compression == layout::kNoCompression || compression == kRle4;
    default:
      return false;
  }
}

Reading wrongSize(int width, int height) {
  Reading reading = refused(Problem::kWrongSize);
  reading.width = width;
  reading.height = height;
  return reading;
}

// The width and height joined by a multiplication sign, as findingOf quotes them.
std::string size(int width, int height) {
  return std::to_string(width) + "\u00d7" + std::to_string(height) + " pixels";
}

}  // namespace

// Every other field keeps its default; callers set only those the problem needs.
Reading refused(Problem problem) {
  Reading reading;
  reading.problem = problem;
  return reading;
}

Reading decodeBmp(ByteView file) {
  if (file.size() < 2 || file[0] != layout::kSignatureFirst ||
      file[1] != layout::kSignatureSecond) {
    return refused(Problem::kNotAPicture);
  }
  const std::optional<layout::HeaderFields> fields = layout::readHeaderFields(file);
  // The bit count is two bytes, so the file must reach past its offset.
  if (!fields || file.size() < layout::kBitCountOffset + 2) return refused(Problem::kUnreadable);
  const auto bits = static_cast<int>(layout::littleEndianField(file, layout::kBitCountOffset, 2));
  if (!layout::isKnownInfoHeaderSize(fields->infoHeaderSize) ||
      !isSupported(bits, fields->compression)) {
    return unsupported(bits, fields->compression);
  }
  // The headers, and the colour table's start, must lie inside the file.
  if (fields->headersEnd() > file.size()) return refused(Problem::kUnreadable);
  const std::int32_t width = signedField(file, layout::kWidthOffset);
  const std::int32_t height = signedField(file, layout::kHeightOffset);
  const bool topDown = height < 0;
  // The height is negated in 64 bits so that INT32_MIN cannot overflow. Setting byte 19 to 2 makes
  // the width 576, which is refused here.
  if (width != layout::kWidth || (topDown ? -std::int64_t{height} : height) != layout::kHeight) {
    return wrongSize(width, height);
  }

  if (fields->compression == kRle8 || fields->compression == kRle4) {
    // decodedRuns places rows only bottom-up, so top-down run-length files are refused.
    if (topDown) return unsupported(bits, fields->compression);
    const std::optional<Indices> indices = decodedRuns(file, fields->pixelDataOffset, bits);
    return indices ? coloured(file, *fields, *indices, bits) : refused(Problem::kUnreadable);
  }
  // Rows are padded to whole 4-byte words: at a width of 64, 24 bits gives 192 bytes, 4 bits gives
  // 32 and 1 bit gives 8.
  const std::size_t rowSize = (static_cast<std::size_t>(layout::kWidth * bits) + 31) / 32 * 4;
  if (std::uint64_t{fields->pixelDataOffset} + rowSize * layout::kHeight > file.size()) {
    return refused(Problem::kUnreadable);
  }
  switch (bits) {
    case 32:
      return decode32(file, *fields, rowSize, topDown);
    case 24:
      return decode24(file, *fields, rowSize, topDown);
    default:
      // Only 1, 4 and 8 bits reach this point: isSupported rejects every other depth, and
      // run-length files returned earlier.
      return coloured(file, *fields, unpacked(file, *fields, rowSize, bits, topDown), bits);
  }
}

// The result is the raw indices from the top left, with no check against the colour table, unlike
// coloured.
std::optional<std::vector<std::uint8_t>> entriesOf(ByteView counter) {
  const std::optional<layout::HeaderFields> fields = layout::readHeaderFields(counter);
  if (counter.size() < 2 || counter[0] != layout::kSignatureFirst ||
      counter[1] != layout::kSignatureSecond || !fields ||
      counter.size() < layout::kBitCountOffset + 2 ||
      layout::littleEndianField(counter, layout::kBitCountOffset, 2) != layout::kPrototypeBits ||
      !layout::isKnownInfoHeaderSize(fields->infoHeaderSize)) {
    return std::nullopt;
  }
  const std::int32_t width = signedField(counter, layout::kWidthOffset);
  const std::int32_t height = signedField(counter, layout::kHeightOffset);
  const bool topDown = height < 0;
  if (width != layout::kWidth || (topDown ? -std::int64_t{height} : height) != layout::kHeight) {
    return std::nullopt;
  }
  if (fields->compression == kRle8) {
    if (topDown) return std::nullopt;
    // Only RLE8 is taken here; any other compression apart from none is refused below.
    return decodedRuns(counter, fields->pixelDataOffset, layout::kPrototypeBits);
  }
  // Rows are taken as exactly kWidth bytes, one byte per index.
  const std::size_t rowSize = static_cast<std::size_t>(layout::kWidth);
  if (fields->compression != layout::kNoCompression ||
      std::uint64_t{fields->pixelDataOffset} + rowSize * layout::kHeight > counter.size()) {
    return std::nullopt;
  }
  return unpacked(counter, *fields, rowSize, layout::kPrototypeBits, topDown);
}

// A refusal comes back with no sheet bytes and the reading that explains it.
Sheet sheetOf(Reading reading) {
  if (reading.problem) return {{}, std::move(reading)};
  if (reading.width != layout::kWidth || reading.height != layout::kHeight) {
    return {{}, wrongSize(reading.width, reading.height)};
  }
  for (const layout::Swatch& swatch : layout::allSwatches()) {
    // Swatch places count rows from the bottom, as stored; the reading counts from the top.
    const int row = layout::kHeight - 1 - swatch.place.storedRow;
    const Rgba pixel = reading.pixels[pixelAt(swatch.place.column, row)];
    if (pixel.alpha == 255) continue;
    Reading refusal = refused(Problem::kNotOpaque);
    refusal.column = swatch.place.column;
    refusal.row = row;
    refusal.alpha = pixel.alpha;
    // The first swatch in allSwatches order that is not fully opaque is the one named.
    return {{}, refusal};
  }
  // blankSwatchSheet supplies the header; each pixel is written in blue, green, red order at the
  // offset of its stored, bottom-up row.
  ByteBuffer sheet = blankSwatchSheet();
  for (int row = 0; row < layout::kHeight; ++row) {
    for (int column = 0; column < layout::kWidth; ++column) {
      const Rgba pixel = reading.pixels[pixelAt(column, row)];
      const std::size_t at =
          layout::kStandardSwatchSheet.pixelOffset({column, layout::kHeight - 1 - row});
      sheet[at] = pixel.blue;
      sheet[at + 1] = pixel.green;
      sheet[at + 2] = pixel.red;
    }
  }
  return {std::move(sheet), std::move(reading)};
}

// Returns an empty string when the reading has no problem.
std::string findingOf(std::string_view fileName, const Reading& reading) {
  if (!reading.problem) return {};
  const std::string name(fileName);
  const std::string instead = "save the sheet as PNG or as a 24-bit BMP.";
  switch (*reading.problem) {
    case Problem::kNotAPicture:
      return name + " is neither a BMP nor a PNG picture; " + instead;
    case Problem::kLossy:
      return name + " is a JPEG picture, whose colours are never exact; " + instead;
    case Problem::kUnreadable:
      return name + " cannot be read whole: it is damaged or cut short; " + instead;
    case Problem::kUnsupported:
      return name + " is a BMP of " + std::to_string(reading.bits) + " bits per pixel " +
             "(compression " + std::to_string(reading.compression) +
             "), which this page cannot read exactly; " + instead;
    case Problem::kSixteenBits:
      return name + " has 16 bits per channel; save it with 8 bits per channel, as PNG or as a " +
             "24-bit BMP.";
    case Problem::kWrongSize:
      return name + " is " + size(reading.width, reading.height) +
             "; a swatch sheet is 64\u00d734. Paint on a sheet that counterpal-extract made " +
             "from the prototype, and keep its size.";
    case Problem::kNotOpaque:
      return name + " has a swatch pixel that is not fully opaque (column " +
             std::to_string(reading.column) + ", row " + std::to_string(reading.row) +
             " from the top, alpha " + std::to_string(reading.alpha) +
             " of 255), so its colour is not exact; paint the swatches fully opaque.";
  }
  return {};  // not reached: every problem returns above
}

}  // namespace counterpal::picture
