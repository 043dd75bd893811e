// Colour arithmetic for recolouring palette entries in the page: sRGB bytes to and from OKLab, a
// perceptual space in which equal steps look equal, so that a set of shades moved together stays
// a set of shades. Pure functions over values.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace counterpal::colour {

// A colour as the files hold it, one byte a channel, in sRGB.
struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;

  friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

// OKLab: lightness from 0 (black) to 1 (white); a and b the green-red and blue-yellow axes.
struct Lab {
  double lightness = 0;
  double a = 0;
  double b = 0;
};

// OKLab in polar form: chroma is the distance from grey, hue an angle in degrees in [0, 360).
struct Lch {
  double lightness = 0;
  double chroma = 0;
  double hue = 0;
};

// Linear-light red, green and blue, 0 to 1 inside sRGB.
using Linear = std::array<double, 3>;
Linear linearOf(Rgb colour);
// The nearest bytes, each channel clamped to 0..1 first: for colours a model of sight gives,
// which are not to be moved in OKLab.
Rgb rgbOfClamped(const Linear& colour);

Lab labOf(Rgb colour);
Lch lchOf(const Lab& colour);
Lab labOf(const Lch& colour);

// The nearest byte colour. A colour outside sRGB is brought in by lowering its chroma at the same
// lightness and hue, never by clipping each channel, which would shift its hue.
Rgb rgbOf(const Lab& colour);

// How far apart two colours are in OKLab: about 0.02 is the least difference people notice.
double distanceOf(const Lab& first, const Lab& second);

// What a set of colours has in common, as one colour: the mean lightness, the mean chroma and
// the hue of the mean colour (0 for a set of true greys).
Lch averageOf(std::span<const Rgb> colours);

// Where a set of shades moved to a colour lacked room to stay apart and in order, so that its
// average is not the colour: room above black (a dark colour) or below white (a light one).
enum class Room { kEnough, kAboveBlack, kBelowWhite };

// What bringing a set to a colour took beyond the move itself, for the artist to be told.
struct Adjustments {
  int broughtIntoSrgb = 0;  // colours whose chroma was lowered to fit what a screen shows
  bool narrowed = false;    // the shades' spread of lightness was narrowed to fit
  // The set's average is not the colour asked for, by more than bytes round to, and why.
  bool missed = false;
  Room room = Room::kEnough;
};

// Moves a set of colours as one part so that its average becomes `target`: each colour keeps its
// lightness relative to the others (shades stay shades, in their order), its chroma in proportion
// to the others' and its hue relative to theirs. Where the spread of lightness does not fit
// between the target and black or white, it is narrowed evenly, never clipped, and no two
// colours that differed come out the same. A single colour becomes the target itself.
std::vector<Rgb> recolour(std::span<const Rgb> colours, const Lch& target,
                          Adjustments* adjustments = nullptr);
std::vector<Rgb> recolour(std::span<const Rgb> colours, Rgb target,
                          Adjustments* adjustments = nullptr);

// The places of `colours`, darkest first; equal lightness keeps the order given.
std::vector<std::size_t> lightnessOrder(std::span<const Rgb> colours);

// Colours in rank order, each meant lighter than the one before: one that byte rounding left no
// lighter is raised a byte step at a time until it is, while there is room below white. Where
// `rankedOriginals` is given, colours whose originals were equal stay equal.
void keepApart(std::vector<Rgb>& ranked, std::span<const Rgb> rankedOriginals = {});

// Puts colours made in rank order back in the order the colours were given.
std::vector<Rgb> inGivenOrder(const std::vector<Rgb>& ranked,
                              const std::vector<std::size_t>& order);

// Hue in degrees [0, 360), saturation and lightness from 0 to 1, as paint programs show them.
struct Hsl {
  double hue = 0;
  double saturation = 0;
  double lightness = 0;
};
Hsl hslOf(Rgb colour);
Rgb rgbOf(const Hsl& colour);

}  // namespace counterpal::colour
