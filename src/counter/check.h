// The counter check and the role assignment: which input is the swatch sheet, which the prototype,
// and where each keeps what the tool reads.
#pragma once

#include <cstdint>
#include <optional>

#include "bytes.h"
#include "counter/layout.h"
#include "failure.h"

namespace counterpal {

// Tests both whole inputs, in order: both signatures, both sizes, a 24-bit and an 8-bit input,
// then that each input has a layout the tool can read right and is long enough for the role its
// bit depth gives it. Yields the first failure, or nothing when the pair can be worked on. A
// header byte beyond the end of a buffer never matches.
std::optional<Failure> checkCounters(ByteView first, ByteView second);

// Tests a single input as an 8-bit counter with its whole colour table, with the messages the
// pair's check gives a first file: signature, size, depth, then layout and length.
std::optional<Failure> checkPrototype(ByteView prototype);

// The counter check's tests of one buffer. A header byte beyond the end never matches.
bool isBitmap(ByteView buffer);        // begins with "BM"
bool hasCounterSize(ByteView buffer);  // the lowest bytes of width and height are 64 and 34
bool hasBits(ByteView buffer, std::uint8_t bits);  // the lowest byte of the bit depth

// Why a counter's layout cannot be read right in its role.
enum class LayoutProblem {
  kHeaderCutShort,         // the file ends inside the header fields that say where things lie
  kUnknownInfoHeader,      // an information header of a size the tool does not know
  kCompressed,             // a swatch sheet whose pixels are compressed
  kNotCounterSize,         // a swatch sheet whose whole width or height is not 64 or 34
  kPixelsInsideHeaders,    // a swatch sheet whose pixels are said to begin inside its headers
  kEndsBeforeLastSwatch,   // a swatch sheet that ends before its last swatch pixel
  kShortColourTable,       // a prototype whose pixels begin before 256 palette entries end
  kEndsBeforeLastRun,      // a prototype that ends before palette entry 251
  kEndsInsideColourTable,  // a prototype that ends inside its colour table (for an extraction)
};

// What keeps a 24-bit counter from being read as the swatch sheet, if anything: a header of a
// kind the tool does not know, a whole width or height other than 64 and 34, compressed pixels
// or pixels said to begin inside the headers, or an end before the last swatch pixel.
std::optional<LayoutProblem> swatchSheetProblem(ByteView sheet);

// What keeps an 8-bit counter from being the prototype, if anything: a header of a kind the
// tool does not know, pixels that begin before 256 palette entries could end, or an end before
// the last stretch that the palette splice writes.
std::optional<LayoutProblem> prototypeProblem(ByteView prototype);

// As prototypeProblem, for a prototype whose whole colour table is read: it must not end
// inside it.
std::optional<LayoutProblem> wholePrototypeProblem(ByteView prototype);

// Where a 24-bit counter's pixels begin, as its header says; nothing when swatchSheetProblem
// finds a problem.
std::optional<layout::SwatchSheetLayout> swatchSheetLayoutOf(ByteView sheet);

// Where an 8-bit counter's colour table begins: right after its information header; nothing when
// prototypeProblem finds a problem.
std::optional<layout::PrototypeLayout> prototypeLayoutOf(ByteView prototype);

struct Roles {
  ByteBuffer swatchSheet;  // the 24-bit input
  layout::SwatchSheetLayout swatchSheetLayout;
  ByteBuffer prototype;  // the 8-bit input; the palette splice rewrites it
  layout::PrototypeLayout prototypeLayout;
};

// Hands each input to its role by its bit depth, whatever the order on the command line, with
// the layout its header gives. The pair must have passed checkCounters. The buffers are moved,
// not copied.
Roles assignRoles(ByteBuffer first, ByteBuffer second);

}  // namespace counterpal
