#include "counter/layout.h"

namespace counterpal::layout {
namespace {

std::uint32_t littleEndian32(ByteView bytes, std::size_t offset) {
  return static_cast<std::uint32_t>(bytes[offset]) |
         static_cast<std::uint32_t>(bytes[offset + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[offset + 2]) << 16 |
         static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
}

}  // namespace

std::optional<HeaderFields> readHeaderFields(ByteView counter) {
  if (counter.size() < kCompressionOffset + 4) return std::nullopt;
  return HeaderFields{littleEndian32(counter, kPixelDataOffsetOffset),
                      littleEndian32(counter, kInfoHeaderSizeOffset),
                      littleEndian32(counter, kWidthOffset), littleEndian32(counter, kHeightOffset),
                      littleEndian32(counter, kCompressionOffset)};
}

}  // namespace counterpal::layout
