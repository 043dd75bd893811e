// A swatch sheet as paint programs save it, read pixel by pixel and turned into the 24-bit sheet
// the tool reads: a BMP of 32 bits whose swatches are opaque, or of 8, 4 or 1 bits with a colour
// table (uncompressed or run-length encoded); a PNG is decoded elsewhere into the same pixels.
// Every value is taken as stored: no colour management, no premultiplied alpha.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bytes.h"

namespace counterpal::picture {

struct Rgba {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  std::uint8_t alpha = 255;
};

// Why a file gives no swatch sheet.
enum class Problem {
  kNotAPicture,  // neither a BMP nor a PNG
  kLossy,        // a JPEG: its colours are never exact
  kUnreadable,   // a PNG or BMP that is damaged or cut short
  kUnsupported,  // a BMP kind the page cannot read exactly (bits, compression)
  kSixteenBits,  // a PNG of 16 bits per channel
  kWrongSize,    // not 64x34
  kNotOpaque,    // a swatch pixel whose alpha is not 255
};

struct Reading {
  int width = 0;
  int height = 0;
  std::vector<Rgba> pixels;  // row by row from the top left; width * height of them
  std::optional<Problem> problem;
  int bits = 0;         // kUnsupported: bits per pixel
  int compression = 0;  // kUnsupported: the BMP's compression
  int column = 0;       // kNotOpaque: the swatch pixel, row from the top
  int row = 0;
  int alpha = 0;
  std::string kind;  // what was read: "a 32-bit BMP", "a PNG", ...
};

Reading refused(Problem problem);

// Any BMP a paint program saves for a swatch sheet, as pixels.
Reading decodeBmp(ByteView file);

// Each pixel's palette entry of an 8-bit counter of 64x34 (uncompressed or RLE8), row by row
// from the top left; nothing for another kind or size, or pixels the file does not hold whole.
// The page draws the counter from these and its colour table, as the game does.
std::optional<std::vector<std::uint8_t>> entriesOf(ByteView counter);

// The 24-bit sheet, with the standard header, holding every pixel of a 64x34 picture, or the
// reading with why it cannot be one (another size, a swatch pixel not fully opaque).
struct Sheet {
  ByteBuffer bytes;
  Reading reading;
};
Sheet sheetOf(Reading reading);

// The refusal in plain words, naming the file, with what to do instead.
std::string findingOf(std::string_view fileName, const Reading& reading);

}  // namespace counterpal::picture
