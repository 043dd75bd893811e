// Sets of palette entries as the page edits them: their colours gathered from a table and put
// back, and what a set is like to the artist (one colour for all of it, as the colour controls
// show it; its darkest and lightest, where a ramp starts).
#pragma once

#include <array>
#include <functional>
#include <span>
#include <vector>

#include "colour/colour.h"

namespace counterpal::colour {

// The colours of `entries` (each an index into `table`), in the order given.
std::vector<Rgb> coloursOf(std::span<const Rgb> table, std::span<const int> entries);

// `table` with `entries` given the colours `make` makes of their colours now, in the same order;
// every other entry as it was.
using Make = std::function<std::vector<Rgb>(std::span<const Rgb>)>;
std::vector<Rgb> edited(std::span<const Rgb> table, std::span<const int> entries, const Make& make);

// How many different colours a set holds: its shades.
std::size_t shadesIn(std::span<const Rgb> colours);

// What a set of colours is like, for the colour controls.
struct SetFacts {
  Lch average;  // the mean in OKLab
  Rgb colour;   // one colour for the set: its own when alone, else the mean's nearest
  Hsl hsl;      // that colour as paint programs give it
  Rgb darkest;  // where a ramp over the set starts and ends
  Rgb lightest;
  std::vector<std::size_t> lightnessOrder;  // the set's places, darkest first
};
SetFacts factsOf(std::span<const Rgb> colours);

// Each slider's track painted with the colours its places would give, the other two held at
// `at`: the hue in 12 steps round the circle, saturation in 4, lightness in 10 (each end
// included).
struct HslTracks {
  std::vector<Rgb> hue;
  std::vector<Rgb> saturation;
  std::vector<Rgb> lightness;
};
HslTracks tracksOf(const Hsl& at);

}  // namespace counterpal::colour
