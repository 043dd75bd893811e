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

}  // namespace counterpal
