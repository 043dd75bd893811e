// The counter check and the role assignment: which input is the swatch sheet, which the prototype,
// and where each keeps what the tool reads.
#pragma once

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

// Where a 24-bit counter's pixels begin, as its header says. Nothing when its header is of a kind
// the tool does not know, its whole width or height is not 64 or 34, its pixels are compressed or
// begin inside the headers, or it ends before the last swatch pixel.
std::optional<layout::SwatchSheetLayout> swatchSheetLayoutOf(ByteView sheet);

// Where an 8-bit counter's colour table begins: right after its information header. Nothing when
// the header is of a kind the tool does not know, the pixels begin before 256 palette entries
// could end, or the file ends before the last stretch that the palette splice writes.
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
