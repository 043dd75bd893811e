/*
 * Moves colours between a counter file's colour table and the table the page edits. colourTableOf
 * reads every entry as red, green, blue from the file's blue-green-red bytes. One overload of
 * withCarriedColours writes the carried entries' colours into a copy of a prototype; the other
 * copies the carried entries between two tables.
 */
#include "counter/table.h"

#include <algorithm>

namespace counterpal {
namespace {

// A palette entry's bytes in the file: blue, green, red, then a byte the tool writes as 0.
constexpr std::size_t kBlue = 0;
constexpr std::size_t kGreen = 1;
constexpr std::size_t kRed = 2;

std::uint8_t byteAt(ByteView bytes, std::size_t at) {
  // A read past the end gives 0, so an entry the file ends inside reads as black.
  return at < bytes.size() ? bytes[at] : std::uint8_t{0};
}

}  // namespace

ColourTable colourTableOf(ByteView counter, const layout::PrototypeLayout& where) {
  ColourTable table;
  for (int entry = 0; entry < layout::kPaletteEntries; ++entry) {
    const std::size_t at = where.entryOffset(entry);
    table[static_cast<std::size_t>(entry)] = {
        byteAt(counter, at + kRed), byteAt(counter, at + kGreen), byteAt(counter, at + kBlue)};
  }
  return table;
}

ByteBuffer withCarriedColours(ByteView prototype, const layout::PrototypeLayout& where,
                              const ColourTable& table) {
  ByteBuffer painted(prototype.begin(), prototype.end());
  // The copy grows to the palette's end so that every carried entry's bytes exist; fourth bytes
  // are never written.
  painted.resize(std::max(painted.size(), where.paletteEnd()));
  for (const layout::Swatch& swatch : layout::allSwatches()) {
    const colour::Rgb colour = table[static_cast<std::size_t>(swatch.entry)];
    const std::size_t at = where.entryOffset(swatch.entry);
    painted[at + kBlue] = colour.blue;
    painted[at + kGreen] = colour.green;
    painted[at + kRed] = colour.red;
  }
  return painted;
}

ColourTable withCarriedColours(const ColourTable& base, const ColourTable& from) {
  ColourTable out = base;
  for (const layout::Swatch& swatch : layout::allSwatches()) {
    const auto at = static_cast<std::size_t>(swatch.entry);
    out[at] = from[at];
  }
  return out;
}

}  // namespace counterpal
