// The counter as players will see it: in values alone, and as the three kinds of dichromats see
// colours, by the model of Machado, Oliveira and Fernandes (2009) at severity 1.0. A view changes
// what is drawn, never a colour of the files.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "colour/colour.h"
#include "colour/parts.h"

namespace counterpal::colour {

enum class View {
  kNormal,
  kValues,        // each colour as the grey of its OKLab lightness
  kProtanopia,    // no long-wavelength (red) cones
  kDeuteranopia,  // no medium-wavelength (green) cones: the commonest, about one man in 16
  kTritanopia,    // no short-wavelength (blue) cones
};

// The view of the page's names: "normal", "values", "protanopia", "deuteranopia", "tritanopia".
std::optional<View> viewNamed(std::string_view name);

Rgb seenIn(View view, Rgb colour);

// Two sets of colours whose mean colours, as seen, lie closer than this in OKLab are hard to tell
// apart at a glance on a counter of a few dozen pixels: about twice the smallest difference
// people notice between large patches side by side.
inline constexpr double kAlikeDistance = 0.05;

// How far apart two sets of colours look in a view: the OKLab distance of their means as seen.
// Either set empty: 0.
double apartIn(View view, std::span<const Rgb> first, std::span<const Rgb> second);

using Pairs = std::vector<std::pair<std::size_t, std::size_t>>;

// Of the pairs of sets `among` (by their places), those that look alike in `view` though normal
// sight tells them apart.
Pairs alikeOnlyIn(View view, std::span<const std::vector<Rgb>> sets,
                  std::span<const std::pair<std::size_t, std::size_t>> among);

// The parts of a counter (as the magic wand grows them at `alike`) and the pairs of them that
// touch and look alike in `view` though normal sight tells them apart: what a player with that
// sight may take for one part. A part's colour is the mean of its entries' colours.
struct PartsAlike {
  std::vector<Part> parts;
  Pairs pairs;
};
PartsAlike partsAlikeIn(View view, const EntryPicture& picture, double alike = kAlikeNeighbours);

}  // namespace counterpal::colour
