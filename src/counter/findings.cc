/*
 * Turns a refusal into a sentence for the user: what is wrong with the named file, then one of the
 * step constants that mends it. findingOf picks the builder by Failure. notCounter re-runs the
 * check's own tests, hasCounterSize first and then the layout test for the file's role, to learn
 * which one failed. layoutFinding then quotes the fields that readHeaderFields gives. wrongDepth
 * describes the files that could have been meant for the missing role. The other public builders
 * cover a file that could not be read whole, two prototypes, and a sheet without a usable
 * prototype.
 */
#include "counter/findings.h"

#include <cstdint>
#include <optional>

#include "counter/check.h"
#include "counter/file_kind.h"
#include "counter/layout.h"

namespace counterpal {
namespace {

// Header fields as the user would read them; nothing where the file ends first.
std::optional<std::int32_t> signedField(ByteView bytes, std::size_t offset) {
  // Read as signed so that a negative height shows as negative; a field that runs past the end
  // gives nothing instead of a read beyond it.
  if (offset + 4 > bytes.size()) return std::nullopt;
  return static_cast<std::int32_t>(layout::littleEndianField(bytes, offset, 4));
}

std::optional<std::uint32_t> unsignedField(ByteView bytes, std::size_t offset, std::size_t width) {
  if (offset + width > bytes.size()) return std::nullopt;
  return layout::littleEndianField(bytes, offset, width);
}

// The step that mends each kind of refusal. "Saving from your paint program" is the guide's
// section on it; the page links the words to it.
constexpr std::string_view kSaveSheet =
    "Save the swatch sheet as a 24-bit BMP without alpha (see Saving from your paint program).";
constexpr std::string_view kGivePrototype =
    "Give the game's own 8-bit counter.bmp as the prototype (the copy you kept, if this one was "
    "changed).";
constexpr std::string_view kAddPrototype =
    "Add its prototype, the game's 8-bit counter.bmp, to make the counter.";
constexpr std::string_view kGiveBoth =
    "Give the swatch sheet as a 24-bit BMP (see Saving from your paint program) and the "
    "prototype, the game's 8-bit counter.bmp.";
constexpr std::string_view kCopyAgain =
    "It was cut off, perhaps while copying: copy or save it again.";
constexpr std::string_view kSaveAgain =
    "Open it in your paint program and save it again as BMP (see Saving from your paint "
    "program).";
constexpr std::string_view kKeepSize =
    "Paint on a sheet that counterpal-extract made from the prototype, and keep its size.";

std::string sentence(const std::string& what, std::string_view step) {
  return what + " " + std::string(step);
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

// A file with more than 8 bits per pixel was meant as the swatch sheet.
bool meantAsSheet(const NamedInput& input) {
  // Depths above 8, such as 16, 24 or 32, point at the sheet and get kKeepSize; a file that ends
  // before its depth counts as a prototype.
  const auto bits = unsignedField(input.bytes, layout::kBitCountOffset, 2);
  return bits && *bits > layout::kPrototypeBits;
}

std::string_view stepForSize(const NamedInput& input) {
  return meantAsSheet(input) ? kKeepSize : kGivePrototype;
}

// What a file that is no BMP is, by its first bytes; nothing for a file of no known kind.
std::optional<std::string_view> pictureKindOf(ByteView bytes) {
  const file_kind::Kind kind = file_kind::kindOf(bytes);
  // kBmp is dropped as well, so only another known picture kind is named, and any other file gets
  // the sentence about "BM".
  if (kind == file_kind::Kind::kOther || kind == file_kind::Kind::kBmp) return std::nullopt;
  return file_kind::nameOf(kind);
}

std::string notBitmap(const NamedInput& input, bool alone) {
  // A lone input comes from the single-input check, which tests only a prototype, so only the
  // prototype is asked for.
  const std::string_view step = alone ? kGivePrototype : kGiveBoth;
  if (input.bytes.empty()) {
    return name(input) + " is empty: it holds no picture. " + std::string(kCopyAgain);
  }
  if (const auto kind = pictureKindOf(input.bytes)) {
    return sentence(name(input) + " is a " + std::string(*kind) + " picture, not a BMP file.",
                    step);
  }
  return sentence(name(input) + " does not begin with \"BM\": it is not a BMP file.", step);
}

std::string size(std::int32_t width, std::int32_t height) {
  return number(width) + "\u00d7" + number(height) + " pixels";
}

std::string wrongSize(const NamedInput& input) {
  const auto width = signedField(input.bytes, layout::kWidthOffset);
  const auto height = signedField(input.bytes, layout::kHeightOffset);
  // Width or height lies past the end, so the file was cut inside its header.
  if (!width || !height) return sentence(endsAfter(input) + ", inside its header.", kCopyAgain);
  // A negative height is reported as top-down storage, not as a wrong size.
  if (*height < 0) {
    return sentence(name(input) + " is stored top-down (its height is " + number(*height) +
                        "); a counter is stored bottom-up, as paint programs save a BMP.",
                    kSaveAgain);
  }
  return sentence(name(input) + " is " + size(*width, *height) + "; a counter is 64\u00d734.",
                  stepForSize(input));
}

std::string layoutFinding(const NamedInput& input, LayoutProblem problem) {
  const ByteView bytes = input.bytes;
  // kHeaderCutShort quotes only the length; every other case quotes fields from this read.
  const auto fields = layout::readHeaderFields(bytes);
  switch (problem) {
    case LayoutProblem::kHeaderCutShort:
      return sentence(endsAfter(input) + ", inside its header.", kCopyAgain);
    case LayoutProblem::kUnknownInfoHeader:
      return sentence(name(input) + " has an information header of " +
                          number(fields->infoHeaderSize) +
                          " bytes, a kind the tool cannot read; it reads those of 40, 52, 56, "
                          "108 and 124.",
                      kSaveAgain);
    case LayoutProblem::kCompressed:
      return sentence(name(input) + " is compressed (compression " + number(fields->compression) +
                          "); the swatch sheet must be saved uncompressed.",
                      kSaveSheet);
    case LayoutProblem::kNotCounterSize:
      return sentence(name(input) + " is " +
                          size(static_cast<std::int32_t>(fields->width),
                               static_cast<std::int32_t>(fields->height)) +
                          "; a counter is 64\u00d734.",
                      stepForSize(input));
    case LayoutProblem::kPixelsInsideHeaders:
      return sentence(
          name(input) + " says its pixels begin at byte " + number(fields->pixelDataOffset) +
              ", inside its headers, which end at byte " +
              number(static_cast<std::int64_t>(fields->headersEnd())) + ": the file is damaged.",
          kSaveAgain);
    case LayoutProblem::kEndsBeforeLastSwatch:
      // The sum is taken in 64 bits, so a pixel offset near the top of the 32-bit range does not
      // wrap.
      return sentence(endsAfter(input) + "; the swatch sheet's last swatch pixel ends at byte " +
                          number(std::int64_t{fields->pixelDataOffset} +
                                 static_cast<std::int64_t>(layout::kSwatchBytesRead)) +
                          ".",
                      kCopyAgain);
    case LayoutProblem::kShortColourTable: {
      // Entries are counted from the room between the end of the headers and the pixels, and none
      // when the pixels begin at or before that end. For example, 255 entries and a 3-byte gap
      // give (1077 − 54) / 4 = 255.
      const std::uint64_t tableBytes = fields->pixelDataOffset > fields->headersEnd()
                                           ? fields->pixelDataOffset - fields->headersEnd()
                                           : 0;
      return name(input) + " has a colour table of " +
             number(static_cast<std::int64_t>(tableBytes / layout::kPaletteEntrySize)) +
             " entries; a prototype needs all 256. Save it with all 256 colours (see Saving " +
             "from your paint program), or take the game's own counter.bmp again.";
    }
    // A prototype cut before entry 251 and one cut inside its table get the same words, which name
    // the byte where a whole 256-entry table ends.
    case LayoutProblem::kEndsBeforeLastRun:
    case LayoutProblem::kEndsInsideColourTable:
      return sentence(
          endsAfter(input) + ", inside its colour table, which ends at byte " +
              number(static_cast<std::int64_t>(fields->headersEnd() + layout::kPaletteSize)) + ".",
          kCopyAgain);
  }
  return {};  // not reached: every problem returns above
}

std::string notCounter(const NamedInput& input, bool alone) {
  // Size is tested first, as in the check, so a wrong size is reported ahead of any layout
  // problem.
  if (!hasCounterSize(input.bytes)) return wrongSize(input);
  std::optional<LayoutProblem> problem;
  // A lone file is judged as a whole prototype; in a pair, its depth picks the role whose layout
  // test refused it.
  if (alone) {
    problem = wholePrototypeProblem(input.bytes);
  } else {
    problem = hasBits(input.bytes, layout::kSwatchBits) ? swatchSheetProblem(input.bytes)
                                                        : prototypeProblem(input.bytes);
  }
  // Nothing is said when none of these tests finds what the check refused.
  return problem ? layoutFinding(input, *problem) : std::string();
}

// "a.bmp has 32 bits per pixel (an alpha channel)", or what the file is when it is no BMP.
std::string whatItIs(const NamedInput& input) {
  if (input.bytes.empty()) return name(input) + " is empty";
  if (!isBitmap(input.bytes)) {
    const auto kind = pictureKindOf(input.bytes);
    return name(input) + (kind ? " is a " + std::string(*kind) + " picture" : " is no BMP file");
  }
  const auto bits = unsignedField(input.bytes, layout::kBitCountOffset, 2);
  if (!bits) return endsAfter(input) + ", before its bit depth";
  std::string text =
      name(input) + " has " + number(*bits) + (*bits == 1 ? " bit" : " bits") + " per pixel";
  // The notes name what the depth usually means to the user: an alpha channel for 32 and a colour
  // table for 8.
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

// Neither file has the depth of `role`: say what each one that could have been meant for it
// has (those that do not already hold the other role), then the step.
std::string wrongDepth(std::span<const NamedInput> inputs, std::uint8_t role) {
  const bool sheetWanted = role == layout::kSwatchBits;
  const std::string needed = sheetWanted ? "the swatch sheet needs 24" : "the prototype needs 8";
  const std::uint8_t otherRole = sheetWanted ? layout::kPrototypeBits : layout::kSwatchBits;
  // A lone 24-bit file given where a prototype is wanted is a sheet whose partner is missing.
  if (inputs.size() == 1 && !sheetWanted && hasBits(inputs[0].bytes, layout::kSwatchBits)) {
    return sentence(name(inputs[0]) + " is a swatch sheet (24 bits per pixel), not a prototype.",
                    kAddPrototype);
  }
  std::string finding;
  for (const NamedInput& input : inputs) {
    // With two files, the one that already holds the other role is left out: beside a 24-bit
    // sheet, only the 16-bit file is described.
    if (inputs.size() > 1 && hasBits(input.bytes, otherRole)) continue;
    if (!finding.empty()) finding += " ";
    finding += whatItIs(input) + "; " + needed + ".";
  }
  // An empty finding means both files hold the other role, which takes two inputs, so inputs[1]
  // exists. Two 24-bit files then read "both have 24 bits per pixel, as a swatch sheet has; the
  // prototype needs 8."
  if (finding.empty()) {
    finding = name(inputs[0]) + " and " + name(inputs[1]) + " both have " + number(otherRole) +
              " bits per pixel, as " + (sheetWanted ? "a prototype" : "a swatch sheet") + " has; " +
              needed + ".";
  }
  return sentence(finding, sheetWanted ? kSaveSheet : kGivePrototype);
}

// "3254 bytes", "12 MB", "1.2 GB": as a file manager shows a size, in units of 1000, rounded to
// a tenth before the unit is chosen, so that 999,960,000 bytes are "1 GB", not "1000 MB".
std::string sizeOf(std::uint64_t bytes) {
  // Worked: 999,960,000 bytes give (9,999,600,000 + 500,000) / 1,000,000 = 10000 tenths of a MB,
  // which is not below 10000, so the scale moves to GB. There, (9,999,600,000 + 500,000,000) /
  // 10^9 = 10 tenths, printed as "1 GB". 12,340,000 bytes give 123 tenths, printed as "12.3 MB".
  constexpr std::uint64_t kThousand = 1000;
  if (bytes < kThousand * kThousand) return number(static_cast<std::int64_t>(bytes)) + " bytes";
  const char* units[] = {"MB", "GB", "TB"};
  std::uint64_t scale = kThousand * kThousand;
  std::size_t unit = 0;
  const auto tenthsAt = [&] { return (bytes * 10 + scale / 2) / scale; };
  // TB is the last unit, so the loop never moves past it, however large the size.
  while (unit + 1 < std::size(units) && tenthsAt() >= kThousand * 10) {
    scale *= kThousand;
    ++unit;
  }
  const std::uint64_t tenths = tenthsAt();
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
  // No size means the browser's read failed, not that the file is too large.
  if (!size) {
    return "This browser could not read " + file +
           " to its end (it may have been moved or changed since you gave it). Give it again.";
  }
  return file + " is " + sizeOf(*size) + ", more than this page can hold (it takes files of up " +
         "to " + sizeOf(largest) + "), and a counter is a few kilobytes. Check that it is the " +
         "file you meant; the counterpal program reads a file of any size.";
}

std::string twoPrototypesFinding(std::string_view first, std::string_view second, bool identical) {
  const std::string both = std::string(first) + " and " + std::string(second);
  return (identical ? both + " are the same file: one prototype, given twice"
                    : both + " are both prototypes (8 bits per pixel)") +
         ". A swatch sheet is missing: give the sheet you painted (or the swatch_NEW.bmp that "
         "counterpal-extract makes of the prototype) together with one prototype.";
}

std::string findingOf(Failure failure, std::span<const NamedInput> inputs) {
  // Findings are written only for one or two inputs; any other count gets none.
  if (inputs.empty() || inputs.size() > 2) return {};
  const bool alone = inputs.size() == 1;
  const NamedInput& first = inputs.front();
  // With one input, first and second are the same file.
  const NamedInput& second = inputs.back();
  switch (failure) {
    case Failure::kFirstNotBitmap:
      return notBitmap(first, alone);
    case Failure::kSecondNotBitmap:
      // Alone, a second-file failure gets no words, since a single input has no second file.
      return alone ? std::string() : notBitmap(second, alone);
    case Failure::kFirstNotCounter:
      return notCounter(first, alone);
    case Failure::kSecondNotCounter:
      return alone ? std::string() : notCounter(second, alone);
    case Failure::kNoSwatchSheet:
      return wrongDepth(inputs, layout::kSwatchBits);
    case Failure::kNoPrototype:
      return wrongDepth(inputs, layout::kPrototypeBits);
    // Argument-count, open, read and write failures get no finding here.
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

std::string sheetWithoutPrototypeFinding(std::string_view sheetName, const NamedInput* other) {
  const std::string sheet(sheetName);
  // No other file means the sheet was given alone.
  if (other == nullptr) {
    return sheet + " is read as a swatch sheet here, and a prototype is needed beside it. " +
           std::string(kAddPrototype);
  }
  return sheet + " is read as the swatch sheet, but " + name(*other) +
         " is not a prototype: " + whatItIs(*other) +
         "; the prototype is an 8-bit BMP. Give the game's own 8-bit " +
         "counter.bmp in place of " + name(*other) + ".";
}

}  // namespace counterpal
