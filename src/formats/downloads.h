// Every file the page offers for a colour table being edited, made as the console programs make
// them: the swatch sheet painted with the colours the sheet carries, the counter counterpal makes
// from that sheet and the prototype, the colour table as the paint programs' palette files, and
// all of them in one .zip. They always agree: the sheet given back to counterpal makes the counter.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>

#include "bytes.h"
#include "counter/findings.h"
#include "counter/table.h"
#include "formats/palette_files.h"
#include "formats/zip.h"

namespace counterpal {

inline constexpr std::size_t kPaletteFormats = 4;

struct Downloads {
  zip::File counter;                                // counter_NEW.bmp
  zip::File sheet;                                  // swatch_NEW.bmp
  std::array<zip::File, kPaletteFormats> palettes;  // .gpl, .pal, .act, .hex, in that order
  ByteBuffer zip;                                   // every one of them
};

// `sheet` is the artist's 24-bit sheet, whose swatches are repainted and every other pixel kept;
// empty (or not a sheet the counter check passes) for a blank one. Nothing when `prototype` is
// not one counterpal takes. `entryNames` name the colours in the GIMP palette (see palette::write).
std::optional<Downloads> downloadsOf(ByteView prototype, ByteView sheet, const ColourTable& table,
                                     std::span<const std::string> entryNames = {});

// Another counter of the game recoloured by the sheet offered: what counterpal makes of the sheet
// and it, or why it is not a counter counterpal takes.
struct OtherCounter {
  std::string name;       // the file's name
  std::string finding;    // why it was refused; empty when made
  ByteBuffer counter;     // counter_NEW.bmp as counterpal makes it of the sheet and this counter
  ColourTable table{};    // its colours then
  ByteBuffer entries;     // each pixel's entry, rows from the top; empty when not drawn
};

// Each counter of `counters` as counterpal makes it from `sheet`, and all those made in one .zip,
// each under its own name (a name given twice numbered).
struct OtherCounters {
  std::vector<OtherCounter> counters;
  ByteBuffer zip;
};
OtherCounters otherCountersOf(ByteView sheet, std::span<const NamedInput> counters);

}  // namespace counterpal
