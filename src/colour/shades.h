// New colours for a set of palette entries as a whole, as painters make them: a ramp between two
// colours, the shades of another part, the nearest of the artist's own palette. Each function
// gives one colour for each colour given, in the same order; where the entries' order matters it
// is their lightness now (ties keep the order given), so the darkest takes the darkest.
#pragma once

#include <span>
#include <vector>

#include "colour/colour.h"

namespace counterpal::colour {

// Where two colours given are equal, so are the two made of them: each function works on the
// colours' distinct values, one shade a value.

// Sets the colours evenly in OKLab from `dark` (the darkest) to `light` (the lightest).
// `hueShift` (degrees) bends the ramp as painters shade: the shadows turn that far one way round
// the hue circle, the lights the other, while both ends stay the colours given. Greys have no hue
// to turn.
std::vector<Rgb> ramp(std::span<const Rgb> colours, Rgb dark, Rgb light, double hueShift = 0);

// The colours take `shades` in lightness order: with as many shades as colours each takes one,
// otherwise they are spread evenly over the shades, mixed in OKLab between neighbours.
std::vector<Rgb> takeShades(std::span<const Rgb> colours, std::span<const Rgb> shades);

// Each colour becomes the choice nearest to it in OKLab (the first of equals). No choices: the
// colours as they are.
std::vector<Rgb> fitToChoices(std::span<const Rgb> colours, std::span<const Rgb> choices);

// The colours' shades, darkest to lightest, take choices darkest to lightest, so that the fit
// keeps the shading: no shade comes out darker than a darker one's choice. Within that order each
// takes a choice as near as it can, and two shades share one only where the next choice lies
// further off than telling them apart is worth (`kMergeCost` in OKLab). No choices: the colours
// as they are.
inline constexpr double kMergeCost = 0.04;
std::vector<Rgb> fitInOrder(std::span<const Rgb> colours, std::span<const Rgb> choices);

}  // namespace counterpal::colour
