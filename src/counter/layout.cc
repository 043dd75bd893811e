/*
 * Reads the header fields that place a counter's parts, each little-endian value assembled from
 * single bytes.
 */
#include "counter/layout.h"

namespace counterpal::layout {

// Works from the highest byte down: DE FF FF FF gives 0xFFFFFFDE, and width 0 gives 0.
std::uint32_t littleEndianField(ByteView bytes, std::size_t offset, std::size_t width) {
  std::uint32_t value = 0;
  for (std::size_t i = width; i-- > 0;) value = value << 8 | bytes[offset + i];
  return value;
}

namespace {

std::uint32_t littleEndian32(ByteView bytes, std::size_t offset) {
  return littleEndianField(bytes, offset, 4);
}

}  // namespace

std::optional<HeaderFields> readHeaderFields(ByteView counter) {
  // Compression ends at byte 34, the furthest field read, so a shorter file gives nothing.
  if (counter.size() < kCompressionOffset + 4) return std::nullopt;
  return HeaderFields{littleEndian32(counter, kPixelDataOffsetOffset),
                      littleEndian32(counter, kInfoHeaderSizeOffset),
                      littleEndian32(counter, kWidthOffset), littleEndian32(counter, kHeightOffset),
                      littleEndian32(counter, kCompressionOffset)};
}

}  // namespace counterpal::layout
