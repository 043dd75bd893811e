#include "counter/check.h"

#include <cstddef>
#include <utility>

namespace counterpal {
namespace {

bool byteIs(ByteView buffer, std::size_t offset, std::uint8_t value) {
  return offset < buffer.size() && buffer[offset] == value;
}

bool isBitmap(ByteView buffer) {
  return byteIs(buffer, layout::kSignatureOffset, layout::kSignatureFirst) &&
         byteIs(buffer, layout::kSignatureOffset + 1, layout::kSignatureSecond);
}

bool hasCounterSize(ByteView buffer) {
  return byteIs(buffer, layout::kWidthOffset, layout::kWidth) &&
         byteIs(buffer, layout::kHeightOffset, layout::kHeight);
}

bool hasBits(ByteView buffer, std::uint8_t bits) {
  return byteIs(buffer, layout::kBitCountOffset, bits);
}

// Called only once the depths are known to be 24 and 8, so the depth decides the role. A layout
// the tool cannot honour, or a counter cut short, is as much "no counter" as a wrong size.
bool isReadableInItsRole(ByteView buffer) {
  return hasBits(buffer, layout::kSwatchBits) ? swatchSheetLayoutOf(buffer).has_value()
                                              : prototypeLayoutOf(buffer).has_value();
}

// The header fields, when they name an information header whose fields sit where the classic
// one keeps them.
std::optional<layout::HeaderFields> knownHeaderFields(ByteView counter) {
  const auto fields = layout::readHeaderFields(counter);
  if (!fields || !layout::isKnownInfoHeaderSize(fields->infoHeaderSize)) return std::nullopt;
  return fields;
}

}  // namespace

std::optional<layout::SwatchSheetLayout> swatchSheetLayoutOf(ByteView sheet) {
  const auto fields = knownHeaderFields(sheet);
  if (!fields || fields->compression != layout::kNoCompression) return std::nullopt;
  // Its rows are read as 64 pixels each: a sheet of any other width or height would give
  // every colour from the wrong place.
  if (fields->width != std::uint32_t{layout::kWidth} ||
      fields->height != std::uint32_t{layout::kHeight}) {
    return std::nullopt;
  }
  if (fields->pixelDataOffset < fields->headersEnd()) return std::nullopt;
  if (std::uint64_t{fields->pixelDataOffset} + layout::kSwatchBytesRead > sheet.size()) {
    return std::nullopt;
  }
  return layout::SwatchSheetLayout{fields->pixelDataOffset};
}

// The prototype's pixels are never read, so their compression does not matter.
std::optional<layout::PrototypeLayout> prototypeLayoutOf(ByteView prototype) {
  const auto fields = knownHeaderFields(prototype);
  if (!fields) return std::nullopt;
  if (fields->pixelDataOffset < fields->headersEnd() + layout::kPaletteSize) return std::nullopt;
  if (fields->headersEnd() + layout::kPaletteBytesBeforeLastRun > prototype.size()) {
    return std::nullopt;
  }
  return layout::PrototypeLayout{static_cast<std::size_t>(fields->headersEnd())};
}

std::optional<Failure> checkCounters(ByteView first, ByteView second) {
  if (!isBitmap(first)) return Failure::kFirstNotBitmap;
  if (!isBitmap(second)) return Failure::kSecondNotBitmap;
  if (!hasCounterSize(first)) return Failure::kFirstNotCounter;
  if (!hasCounterSize(second)) return Failure::kSecondNotCounter;
  if (!hasBits(first, layout::kSwatchBits) && !hasBits(second, layout::kSwatchBits)) {
    return Failure::kNoSwatchSheet;
  }
  if (!hasBits(first, layout::kPrototypeBits) && !hasBits(second, layout::kPrototypeBits)) {
    return Failure::kNoPrototype;
  }
  if (!isReadableInItsRole(first)) return Failure::kFirstNotCounter;
  if (!isReadableInItsRole(second)) return Failure::kSecondNotCounter;
  return std::nullopt;
}

std::optional<Failure> checkPrototype(ByteView prototype) {
  if (!isBitmap(prototype)) return Failure::kFirstNotBitmap;
  if (!hasCounterSize(prototype)) return Failure::kFirstNotCounter;
  if (!hasBits(prototype, layout::kPrototypeBits)) return Failure::kNoPrototype;
  const auto layout = prototypeLayoutOf(prototype);
  if (!layout || prototype.size() < layout->paletteEnd()) return Failure::kFirstNotCounter;
  return std::nullopt;
}

Roles assignRoles(ByteBuffer first, ByteBuffer second) {
  if (!hasBits(first, layout::kSwatchBits)) std::swap(first, second);
  const auto sheetLayout = swatchSheetLayoutOf(first).value();
  const auto prototypeLayout = prototypeLayoutOf(second).value();
  return {std::move(first), sheetLayout, std::move(second), prototypeLayout};
}

}  // namespace counterpal
