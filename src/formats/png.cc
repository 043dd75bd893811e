#include "formats/png.h"

#include <climits>
#include <cstdint>
#include <memory>

#include "counter/file_kind.h"
#include "counter/layout.h"

// stb_image, for PNG only and from memory only.
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_ASSERT(x) ((void)0)
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace counterpal::picture {
namespace {

constexpr std::size_t kSignatureSize = 8;  // the chunks follow it
constexpr int kRgba = 4;

std::uint32_t bigEndian32(ByteView bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
         std::uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

// Whether every chunk (length, type, data, CRC) up to the closing IEND lies inside the file.
// stb_image grows its buffer to the length an IDAT chunk states before it finds the bytes missing,
// so a file that claims gigabytes would exhaust the page's memory; such a file is refused here
// first. Bytes after IEND are no chunk: some programs and tools append data there, and the
// picture is whole without them.
bool chunksFitInFile(ByteView file) {
  constexpr std::size_t kChunkFraming = 12;   // length, type and CRC around the data
  constexpr std::size_t kTypeOffset = 4;      // the type follows the length
  constexpr std::uint32_t kEnd = 0x49454E44;  // "IEND"
  std::size_t at = kSignatureSize;
  while (at + kChunkFraming <= file.size()) {
    const std::uint64_t length = bigEndian32(file, at);
    if (length > file.size() - at - kChunkFraming) return false;
    if (bigEndian32(file, at + kTypeOffset) == kEnd) return true;
    at += kChunkFraming + static_cast<std::size_t>(length);
  }
  return at == file.size();
}

struct StbFree {
  void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

}  // namespace

Reading decodePng(ByteView file) {
  if (file.size() > static_cast<std::size_t>(INT_MAX) || !chunksFitInFile(file)) {
    return refused(Problem::kUnreadable);
  }
  const auto* bytes = file.data();
  const auto length = static_cast<int>(file.size());
  int width = 0;
  int height = 0;
  int channels = 0;
  if (stbi_info_from_memory(bytes, length, &width, &height, &channels) == 0) {
    return refused(Problem::kUnreadable);
  }
  if (stbi_is_16_bit_from_memory(bytes, length) != 0) return refused(Problem::kSixteenBits);
  if (width != layout::kWidth || height != layout::kHeight) {
    Reading reading = refused(Problem::kWrongSize);
    reading.width = width;
    reading.height = height;
    return reading;
  }
  const std::unique_ptr<stbi_uc, StbFree> pixels(
      stbi_load_from_memory(bytes, length, &width, &height, &channels, kRgba));
  if (!pixels) return refused(Problem::kUnreadable);

  Reading reading;
  reading.width = width;
  reading.height = height;
  reading.kind = "a PNG";
  reading.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (std::size_t i = 0; i < reading.pixels.size(); ++i) {
    const stbi_uc* pixel = pixels.get() + kRgba * i;
    reading.pixels[i] = {pixel[0], pixel[1], pixel[2], pixel[3]};
  }
  return reading;
}

Reading decodeSheetPicture(ByteView file) {
  switch (file_kind::kindOf(file)) {
    case file_kind::Kind::kPng:
      return decodePng(file);
    case file_kind::Kind::kJpeg:
      return refused(Problem::kLossy);
    default:
      return decodeBmp(file);
  }
}

}  // namespace counterpal::picture
