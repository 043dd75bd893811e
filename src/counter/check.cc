#include "counter/check.h"

#include <cstddef>
#include <utility>

namespace counterpal {
namespace {

bool byteIs(ByteView buffer, std::size_t offset, std::uint8_t value) {
  return offset < buffer.size() && buffer[offset] == value;
}

// Called only once the depths are known to be 24 and 8, so the depth decides the role. A layout
// the tool cannot honour, or a counter cut short, is as much "no counter" as a wrong size.
bool isReadableInItsRole(ByteView buffer) {
  return hasBits(buffer, layout::kSwatchBits) ? !swatchSheetProblem(buffer)
                                              : !prototypeProblem(buffer);
}

// The header fields, or why they cannot be used: the file ends inside them, or they belong to
// an information header that does not keep its fields where the classic one keeps them.
std::optional<LayoutProblem> headerProblem(const std::optional<layout::HeaderFields>& fields) {
  if (!fields) return LayoutProblem::kHeaderCutShort;
  if (!layout::isKnownInfoHeaderSize(fields->infoHeaderSize)) {
    return LayoutProblem::kUnknownInfoHeader;
  }
  return std::nullopt;
}

}  // namespace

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

std::optional<LayoutProblem> swatchSheetProblem(ByteView sheet) {
  const auto fields = layout::readHeaderFields(sheet);
  if (const auto problem = headerProblem(fields)) return problem;
  if (fields->compression != layout::kNoCompression) return LayoutProblem::kCompressed;
  // Its rows are read as 64 pixels each: a sheet of any other width or height would give
  // every colour from the wrong place.
  if (fields->width != std::uint32_t{layout::kWidth} ||
      fields->height != std::uint32_t{layout::kHeight}) {
    return LayoutProblem::kNotCounterSize;
  }
  if (fields->pixelDataOffset < fields->headersEnd()) return LayoutProblem::kPixelsInsideHeaders;
  if (std::uint64_t{fields->pixelDataOffset} + layout::kSwatchBytesRead > sheet.size()) {
    return LayoutProblem::kEndsBeforeLastSwatch;
  }
  return std::nullopt;
}

// The prototype's pixels are never read, so neither their compression nor the picture's whole
// size matters.
std::optional<LayoutProblem> prototypeProblem(ByteView prototype) {
  const auto fields = layout::readHeaderFields(prototype);
  if (const auto problem = headerProblem(fields)) return problem;
  if (fields->pixelDataOffset < fields->headersEnd() + layout::kPaletteSize) {
    return LayoutProblem::kShortColourTable;
  }
  if (fields->headersEnd() + layout::kPaletteBytesBeforeLastRun > prototype.size()) {
    return LayoutProblem::kEndsBeforeLastRun;
  }
  return std::nullopt;
}

std::optional<LayoutProblem> wholePrototypeProblem(ByteView prototype) {
  if (const auto problem = prototypeProblem(prototype)) return problem;
  if (prototype.size() < prototypeLayoutOf(prototype)->paletteEnd()) {
    return LayoutProblem::kEndsInsideColourTable;
  }
  return std::nullopt;
}

std::optional<layout::SwatchSheetLayout> swatchSheetLayoutOf(ByteView sheet) {
  if (swatchSheetProblem(sheet)) return std::nullopt;
  return layout::SwatchSheetLayout{layout::readHeaderFields(sheet)->pixelDataOffset};
}

std::optional<layout::PrototypeLayout> prototypeLayoutOf(ByteView prototype) {
  if (prototypeProblem(prototype)) return std::nullopt;
  return layout::PrototypeLayout{
      static_cast<std::size_t>(layout::readHeaderFields(prototype)->headersEnd())};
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
  if (wholePrototypeProblem(prototype)) return Failure::kFirstNotCounter;
  return std::nullopt;
}

Roles assignRoles(ByteBuffer first, ByteBuffer second) {
  if (!hasBits(first, layout::kSwatchBits)) std::swap(first, second);
  const auto sheetLayout = swatchSheetLayoutOf(first).value();
  const auto prototypeLayout = prototypeLayoutOf(second).value();
  return {std::move(first), sheetLayout, std::move(second), prototypeLayout};
}

}  // namespace counterpal
