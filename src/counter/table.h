// A counter's colour table as the page edits it, one colour a palette entry, and the prototype
// that carries such a table in the entries the swatch sheet sets.
#pragma once

#include <array>

#include "bytes.h"
#include "colour/colour.h"
#include "counter/layout.h"

namespace counterpal {

using ColourTable = std::array<colour::Rgb, layout::kPaletteEntries>;

// The colour table of an 8-bit counter, which begins where `where` says; an entry the file ends
// inside of reads as black (a prototype cut short in its last entries still makes a pair).
ColourTable colourTableOf(ByteView counter, const layout::PrototypeLayout& where);

// The prototype with the entries the sheet carries taken from `table`, the others as they are,
// grown to hold its whole colour table.
ByteBuffer withCarriedColours(ByteView prototype, const layout::PrototypeLayout& where,
                              const ColourTable& table);

// `base` with the entries the sheet carries taken from `from`.
ColourTable withCarriedColours(const ColourTable& base, const ColourTable& from);

}  // namespace counterpal
