#include "counter/findings.h"

#include <cstdint>
#include <optional>

#include "counter/check.h"
#include "counter/layout.h"

namespace counterpal {
namespace {

// Header fields as the user would read them; nothing where the file ends first.
std::optional<std::int32_t> signedField(ByteView bytes, std::size_t offset) {
  if (offset + 4 > bytes.size()) return std::nullopt;
  return static_cast<std::int32_t>(layout::littleEndianField(bytes, offset, 4));
}

std::optional<std::uint32_t> unsignedField(ByteView bytes, std::size_t offset, std::size_t width) {
  if (offset + width > bytes.size()) return std::nullopt;
  return layout::littleEndianField(bytes, offset, width);
}

std::string number(std::int64_t value) {
  return std::to_string(value);
}

std::string name(const NamedInput& input) {
  return std::string(input.name);
}

std::string endsAfter(const NamedInput& input) {
  return name(input) + " ends after " + number(static_cast<std::int64_t>(input.bytes.size())) +
         " bytes";
}

bool startsWith(ByteView bytes, std::string_view prefix) {
  if (bytes.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (bytes[i] != static_cast<std::uint8_t>(prefix[i])) return false;
  }
  return true;
}

std::string notBitmap(const NamedInput& input) {
  if (input.bytes.empty()) return name(input) + " is empty; a counter is a BMP file.";
  const struct {
    std::string_view signature;
    std::string_view kind;
  } others[] = {{"\x89PNG", "PNG"}, {"\xFF\xD8\xFF", "JPEG"}, {"GIF8", "GIF"},
                {"II*", "TIFF"},    {"MM\x00*", "TIFF"},      {"RIFF", "WebP"}};
  for (const auto& other : others) {
    if (startsWith(input.bytes, other.signature)) {
      return name(input) + " is a " + std::string(other.kind) +
             " picture, not a BMP file; save it as BMP.";
    }
  }
  return name(input) + " does not begin with \"BM\": it is not a BMP file.";
}

std::string size(std::int32_t width, std::int32_t height) {
  return number(width) + "\u00d7" + number(height) + " pixels";
}

std::string wrongSize(const NamedInput& input) {
  const auto width = signedField(input.bytes, layout::kWidthOffset);
  const auto height = signedField(input.bytes, layout::kHeightOffset);
  if (!width || !height) return endsAfter(input) + ", inside its header.";
  if (*height < 0) {
    return name(input) + " is stored top-down (its height is " + number(*height) +
           "); a counter is stored bottom-up, as paint programs save a BMP.";
  }
  return name(input) + " is " + size(*width, *height) + "; a counter is 64\u00d734.";
}

std::string layoutFinding(const NamedInput& input, LayoutProblem problem) {
  const ByteView bytes = input.bytes;
  const auto fields = layout::readHeaderFields(bytes);
  switch (problem) {
    case LayoutProblem::kHeaderCutShort:
      return endsAfter(input) + ", inside its header.";
    case LayoutProblem::kUnknownInfoHeader:
      return name(input) + " has an information header of " + number(fields->infoHeaderSize) +
             " bytes, a kind the tool cannot read; it reads those of 40, 52, 56, 108 and 124.";
    case LayoutProblem::kCompressed:
      return name(input) + " is compressed (compression " + number(fields->compression) +
             "); the swatch sheet must be saved uncompressed.";
    case LayoutProblem::kNotCounterSize:
      return name(input) + " is " +
             size(static_cast<std::int32_t>(fields->width),
                  static_cast<std::int32_t>(fields->height)) +
             "; a counter is 64\u00d734.";
    case LayoutProblem::kPixelsInsideHeaders:
      return name(input) + " says its pixels begin at byte " + number(fields->pixelDataOffset) +
             ", inside its headers, which end at byte " +
             number(static_cast<std::int64_t>(fields->headersEnd())) + ".";
    case LayoutProblem::kEndsBeforeLastSwatch:
      return endsAfter(input) + "; the swatch sheet's last swatch pixel ends at byte " +
             number(std::int64_t{fields->pixelDataOffset} +
                    static_cast<std::int64_t>(layout::kSwatchBytesRead)) +
             ".";
    case LayoutProblem::kShortColourTable: {
      const std::uint64_t tableBytes = fields->pixelDataOffset > fields->headersEnd()
                                           ? fields->pixelDataOffset - fields->headersEnd()
                                           : 0;
      return name(input) + " has a colour table of " +
             number(static_cast<std::int64_t>(tableBytes / layout::kPaletteEntrySize)) +
             " entries; a prototype needs all 256.";
    }
    case LayoutProblem::kEndsBeforeLastRun:
    case LayoutProblem::kEndsInsideColourTable:
      return endsAfter(input) + ", inside its colour table, which ends at byte " +
             number(static_cast<std::int64_t>(fields->headersEnd() + layout::kPaletteSize)) + ".";
  }
  return {};  // not reached: every problem returns above
}

std::string notCounter(const NamedInput& input, bool alone) {
  if (!hasCounterSize(input.bytes)) return wrongSize(input);
  std::optional<LayoutProblem> problem;
  if (alone) {
    problem = wholePrototypeProblem(input.bytes);
  } else {
    problem = hasBits(input.bytes, layout::kSwatchBits) ? swatchSheetProblem(input.bytes)
                                                        : prototypeProblem(input.bytes);
  }
  return problem ? layoutFinding(input, *problem) : std::string();
}

std::string depthOf(const NamedInput& input) {
  const auto bits = unsignedField(input.bytes, layout::kBitCountOffset, 2);
  if (!bits) return endsAfter(input) + ", before its bit depth";
  std::string text =
      name(input) + " has " + number(*bits) + (*bits == 1 ? " bit" : " bits") + " per pixel";
  switch (*bits) {
    case 32:
      return text + " (an alpha channel)";
    case 8:
      return text + " (a colour table)";
    case 4:
      return text + " (16 colours)";
    case 1:
      return text + " (2 colours)";
    default:
      return text;
  }
}

// The inputs that could have been meant for the role: those that do not already hold the other.
std::string wrongDepth(std::span<const NamedInput> inputs, std::uint8_t otherRole,
                       std::string_view needed) {
  std::string finding;
  for (const NamedInput& input : inputs) {
    if (inputs.size() > 1 && hasBits(input.bytes, otherRole)) continue;
    if (!finding.empty()) finding += " ";
    finding += depthOf(input) + "; " + std::string(needed) + ".";
  }
  if (!finding.empty()) return finding;
  return "Both files have " + number(otherRole) + " bits per pixel; " + std::string(needed) + ".";
}

// "3254 bytes", "12 MB", "1.2 GB": as a file manager shows a size, in units of 1000.
std::string sizeOf(std::uint64_t bytes) {
  constexpr std::uint64_t kThousand = 1000;
  if (bytes < kThousand * kThousand) return number(static_cast<std::int64_t>(bytes)) + " bytes";
  const char* units[] = {"MB", "GB", "TB"};
  std::uint64_t scale = kThousand * kThousand;
  std::size_t unit = 0;
  while (unit + 1 < std::size(units) && bytes >= scale * kThousand) {
    scale *= kThousand;
    ++unit;
  }
  const std::uint64_t tenths = (bytes * 10 + scale / 2) / scale;
  std::string text = number(static_cast<std::int64_t>(tenths / 10));
  if (tenths % 10 != 0) {
    text += '.';
    text += number(static_cast<std::int64_t>(tenths % 10));
  }
  text += ' ';
  text += units[unit];
  return text;
}

}  // namespace

std::string unreadFindingOf(std::string_view name, std::optional<std::uint64_t> size,
                            std::uint64_t largest) {
  const std::string file(name);
  if (!size) {
    return "This browser could not read " + file +
           " to its end (it may have been moved or changed since you gave it); give it again.";
  }
  return file + " is " + sizeOf(*size) + ", more than this page can hold (it takes files of up " +
         "to " + sizeOf(largest) + "); a counter is a few kilobytes. The counterpal program " +
         "reads a file of any size.";
}

std::string findingOf(Failure failure, std::span<const NamedInput> inputs) {
  if (inputs.empty() || inputs.size() > 2) return {};
  const bool alone = inputs.size() == 1;
  const NamedInput& first = inputs.front();
  const NamedInput& second = inputs.back();
  switch (failure) {
    case Failure::kFirstNotBitmap:
      return notBitmap(first);
    case Failure::kSecondNotBitmap:
      return alone ? std::string() : notBitmap(second);
    case Failure::kFirstNotCounter:
      return notCounter(first, alone);
    case Failure::kSecondNotCounter:
      return alone ? std::string() : notCounter(second, alone);
    case Failure::kNoSwatchSheet:
      return wrongDepth(inputs, layout::kPrototypeBits, "the swatch sheet needs 24");
    case Failure::kNoPrototype:
      return wrongDepth(inputs, layout::kSwatchBits, "the prototype needs 8");
    case Failure::kArgumentCount:
    case Failure::kOpenFirstInput:
    case Failure::kOpenSecondInput:
    case Failure::kOpenOutput:
    case Failure::kReadFirstInput:
    case Failure::kReadSecondInput:
    case Failure::kWriteOutput:
      return {};
  }
  return {};  // not reached: every failure returns above
}

}  // namespace counterpal
