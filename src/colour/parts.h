// Parts of a counter as the artist sees them: the magic wand of paint programs, which grows an
// area from a pixel by joining neighbours whose colours are alike, and the entries of a colour
// table alike to chosen ones. Alike means closer than a distance in OKLab; growing by the
// difference between neighbours follows a run of shades and stops at an outline, where growing
// by the distance from the first pixel would stop halfway down a ramp.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "colour/colour.h"

namespace counterpal::colour {

// How alike neighbours must be, by default: a uniform's neighbouring shades differ by up to
// about 0.11, while outlines and markings stand 0.2 and more apart from what they border.
inline constexpr double kAlikeNeighbours = 0.15;

// A picture of palette entries, row by row from the top left, and the colour table they index.
struct EntryPicture {
  int width = 0;
  int height = 0;
  std::span<const std::uint8_t> entries;  // width * height of them
  std::span<const Rgb> table;             // one colour for each entry value that occurs
};

struct Part {
  std::vector<int> pixels;   // row * width + column, in increasing order
  std::vector<int> entries;  // the entries those pixels use, in increasing order
};

// The connected area around the pixel at `column`, `row` (four neighbours to a pixel) in which
// each pixel joins a neighbour whose colour lies within `alike` of its own. A pixel outside the
// picture: an empty part.
Part partAt(const EntryPicture& picture, int column, int row, double alike = kAlikeNeighbours);

// The whole picture as parts, each as `partAt` grows it from any of its pixels, in the order of
// their first pixels.
std::vector<Part> partsOf(const EntryPicture& picture, double alike = kAlikeNeighbours);

// The pairs of `parts` (by their places, the lower first) with a pixel of one beside a pixel of
// the other (four neighbours to a pixel), in increasing order.
std::vector<std::pair<std::size_t, std::size_t>> touchingPairs(const EntryPicture& picture,
                                                               std::span<const Part> parts);

// Every entry of `table` whose colour lies within `alike` of the colour of one of `chosen`, the
// chosen ones among them, in increasing order.
std::vector<int> alikeEntries(std::span<const Rgb> table, std::span<const int> chosen,
                              double alike = kAlikeNeighbours);

}  // namespace counterpal::colour
