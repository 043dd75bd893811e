#include "colour/colour.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace counterpal::colour {
namespace {

constexpr double kMaxByte = 255;
// How far outside 0..1 a channel may stray from the matrices' own rounding and still count as
// inside sRGB: far less than half a byte step.
constexpr double kGamutSlack = 1e-7;
// Bisection steps on the chroma: 2^-40 of it is far below a byte step.
constexpr int kGamutSteps = 40;
// Below this mean chroma a set reads as grey, its hues are noise, and it is moved by shifting
// a and b together rather than by rotating and scaling hues it does not really have.
constexpr double kGreyChroma = 0.02;
// The matrices leave a true grey this much chroma at most; its hue is no hue at all.
constexpr double kNoHue = 1e-6;
// Where shades moved as one part may go, unless they were darker or lighter already: the
// lightness of the first grey above black, and one below that of white, so that the darkest and
// lightest shades stay shades rather than black and white.
constexpr double kDarkestShade = 0.07;
constexpr double kLightestShade = 0.985;
// An average this far from the colour asked for has missed it, or moved to give the shades room;
// less is the rounding of bytes (half the least difference people notice).
constexpr double kUnnoticed = 0.01;
constexpr double kRoomSlack = 0.004;
constexpr double kMiddleLightness = 0.5;

double linearOf(std::uint8_t value) {
  const double encoded = value / kMaxByte;
  return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

std::uint8_t byteOf(double linear) {
  const double clamped = std::clamp(linear, 0.0, 1.0);
  const double encoded =
      clamped <= 0.0031308 ? 12.92 * clamped : 1.055 * std::pow(clamped, 1 / 2.4) - 0.055;
  return static_cast<std::uint8_t>(std::lround(std::clamp(encoded, 0.0, 1.0) * kMaxByte));
}

// OKLab's two matrices and their inverses, as its author published them.
Lab labOfLinear(const Linear& rgb) {
  const auto [r, g, b] = rgb;
  const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
  const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
  const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
  return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
          1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
          0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

Linear linearOfLab(const Lab& colour) {
  const double l =
      std::pow(colour.lightness + 0.3963377774 * colour.a + 0.2158037573 * colour.b, 3);
  const double m =
      std::pow(colour.lightness - 0.1055613458 * colour.a - 0.0638541728 * colour.b, 3);
  const double s =
      std::pow(colour.lightness - 0.0894841775 * colour.a - 1.2914855480 * colour.b, 3);
  return {4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
          -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
          -0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s};
}

bool insideSrgb(const Linear& rgb) {
  return std::all_of(rgb.begin(), rgb.end(), [](double channel) {
    return channel >= -kGamutSlack && channel <= 1 + kGamutSlack;
  });
}

Rgb rgbOfLinear(const Linear& rgb) {
  return {byteOf(rgb[0]), byteOf(rgb[1]), byteOf(rgb[2])};
}

double degreesOf(double radians) {
  const double degrees = radians * 180 / std::numbers::pi;
  return degrees < 0 ? degrees + 360 : degrees;
}

double radiansOf(double degrees) {
  return degrees * std::numbers::pi / 180;
}

}  // namespace

Linear linearOf(Rgb colour) {
  return {linearOf(colour.red), linearOf(colour.green), linearOf(colour.blue)};
}

Rgb rgbOfClamped(const Linear& colour) {
  return rgbOfLinear(colour);
}

Lab labOf(Rgb colour) {
  return labOfLinear(linearOf(colour));
}

Lch lchOf(const Lab& colour) {
  return {colour.lightness, std::hypot(colour.a, colour.b),
          degreesOf(std::atan2(colour.b, colour.a))};
}

Lab labOf(const Lch& colour) {
  const double hue = radiansOf(colour.hue);
  return {colour.lightness, colour.chroma * std::cos(hue), colour.chroma * std::sin(hue)};
}

Rgb rgbOf(const Lab& colour) {
  const double lightness = std::clamp(colour.lightness, 0.0, 1.0);
  const Linear as = linearOfLab({lightness, colour.a, colour.b});
  if (insideSrgb(as)) return rgbOfLinear(as);
  // The largest share of the chroma that stays inside, found by halving the interval.
  double inside = 0;
  double outside = 1;
  for (int step = 0; step < kGamutSteps; ++step) {
    const double share = (inside + outside) / 2;
    const bool fits = insideSrgb(linearOfLab({lightness, colour.a * share, colour.b * share}));
    (fits ? inside : outside) = share;
  }
  return rgbOfLinear(linearOfLab({lightness, colour.a * inside, colour.b * inside}));
}

double distanceOf(const Lab& first, const Lab& second) {
  const double lightness = first.lightness - second.lightness;
  const double a = first.a - second.a;
  const double b = first.b - second.b;
  return std::sqrt(lightness * lightness + a * a + b * b);
}

Lch averageOf(std::span<const Rgb> colours) {
  if (colours.empty()) return {};
  double lightness = 0;
  double chroma = 0;
  double a = 0;
  double b = 0;
  for (const Rgb colour : colours) {
    const Lab lab = labOf(colour);
    lightness += lab.lightness;
    chroma += std::hypot(lab.a, lab.b);
    a += lab.a;
    b += lab.b;
  }
  const auto count = static_cast<double>(colours.size());
  const bool noHue = std::hypot(a, b) / count < kNoHue;
  return {lightness / count, chroma / count, noHue ? 0 : degreesOf(std::atan2(b, a))};
}

namespace {

bool insideSrgb(const Lab& colour) {
  return insideSrgb(linearOfLab({std::clamp(colour.lightness, 0.0, 1.0), colour.a, colour.b}));
}

// How much of the set's spread of lightness around its average fits around the target: 1 where
// it all does, less where the lightest or darkest would pass the room the set has.
double spreadThatFits(std::span<const double> lightness, double average, double target) {
  const auto [darkest, lightest] = std::minmax_element(lightness.begin(), lightness.end());
  const double floor = std::min(kDarkestShade, *darkest);
  const double ceiling = std::max(kLightestShade, *lightest);
  double share = 1;
  if (*lightest > average) share = std::min(share, (ceiling - target) / (*lightest - average));
  if (*darkest < average) share = std::min(share, (target - floor) / (average - *darkest));
  return std::clamp(share, 0.0, 1.0);
}

}  // namespace

std::vector<Rgb> recolour(std::span<const Rgb> colours, const Lch& target,
                          Adjustments* adjustments) {
  if (adjustments != nullptr) *adjustments = {};
  if (colours.empty()) return {};
  const Lch average = averageOf(colours);
  const bool grey = average.chroma < kGreyChroma;
  Lab mean{};  // the mean a and b, for a grey set
  std::vector<Lab> labs;
  std::vector<double> lightness;
  for (const Rgb colour : colours) {
    const Lab lab = labOf(colour);
    labs.push_back(lab);
    lightness.push_back(lab.lightness);
    mean.a += lab.a / static_cast<double>(colours.size());
    mean.b += lab.b / static_cast<double>(colours.size());
  }
  const Lab targetLab = labOf(target);
  const double spread = spreadThatFits(lightness, average.lightness, target.lightness);

  Adjustments made;
  made.narrowed = spread < 1;
  std::vector<Rgb> moved;
  moved.reserve(colours.size());
  for (const Lab& lab : labs) {
    const double shade = target.lightness + (lab.lightness - average.lightness) * spread;
    Lab wanted;
    if (grey) {
      wanted = {shade, lab.a - mean.a + targetLab.a, lab.b - mean.b + targetLab.b};
    } else {
      const Lch lch = lchOf(lab);
      wanted = labOf(Lch{shade, lch.chroma * target.chroma / average.chroma,
                         lch.hue + target.hue - average.hue});
    }
    if (!insideSrgb(wanted)) ++made.broughtIntoSrgb;
    moved.push_back(rgbOf(wanted));
  }
  // Byte rounding must not merge or swap shades that differed.
  const std::vector<std::size_t> order = lightnessOrder(colours);
  std::vector<Rgb> ranked;
  std::vector<Rgb> rankedOriginals;
  for (const std::size_t at : order) {
    ranked.push_back(moved[at]);
    rankedOriginals.push_back(colours[at]);
  }
  keepApart(ranked, rankedOriginals);
  if (adjustments != nullptr) *adjustments = made;
  return inGivenOrder(ranked, order);
}

std::vector<Rgb> recolour(std::span<const Rgb> colours, Rgb target, Adjustments* adjustments) {
  if (colours.size() == 1) {
    if (adjustments != nullptr) *adjustments = {};
    return {target};
  }
  const Lch wanted = lchOf(labOf(target));
  std::vector<Rgb> moved = recolour(colours, wanted, adjustments);
  if (adjustments == nullptr) return moved;
  const Lch given = averageOf(moved);
  adjustments->missed = distanceOf(labOf(given), labOf(wanted)) > kUnnoticed;
  // Shades that lack room are spread from the end they crowd against, whichever way their
  // rounding to bytes then moves the average.
  if (adjustments->missed && std::abs(given.lightness - wanted.lightness) > kRoomSlack) {
    adjustments->room = wanted.lightness < kMiddleLightness ? Room::kAboveBlack : Room::kBelowWhite;
  }
  return moved;
}

std::vector<std::size_t> lightnessOrder(std::span<const Rgb> colours) {
  std::vector<double> lightness;
  for (const Rgb colour : colours) lightness.push_back(labOf(colour).lightness);
  std::vector<std::size_t> order(colours.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t first, std::size_t second) {
    if (lightness[first] != lightness[second]) return lightness[first] < lightness[second];
    return first < second;
  });
  return order;
}

namespace {

std::uint8_t stepUp(std::uint8_t value) {
  return value == 255 ? value : static_cast<std::uint8_t>(value + 1);
}

}  // namespace

void keepApart(std::vector<Rgb>& ranked, std::span<const Rgb> rankedOriginals) {
  for (std::size_t i = 1; i < ranked.size(); ++i) {
    Rgb& colour = ranked[i];
    if (!rankedOriginals.empty() && rankedOriginals[i] == rankedOriginals[i - 1]) {
      colour = ranked[i - 1];
      continue;
    }
    const double before = labOf(ranked[i - 1]).lightness;
    while (labOf(colour).lightness <= before && colour != Rgb{255, 255, 255}) {
      colour = {stepUp(colour.red), stepUp(colour.green), stepUp(colour.blue)};
    }
  }
}

std::vector<Rgb> inGivenOrder(const std::vector<Rgb>& ranked,
                              const std::vector<std::size_t>& order) {
  std::vector<Rgb> out(ranked.size());
  for (std::size_t rank = 0; rank < order.size(); ++rank) out[order[rank]] = ranked[rank];
  return out;
}

Hsl hslOf(Rgb colour) {
  const double red = colour.red / kMaxByte;
  const double green = colour.green / kMaxByte;
  const double blue = colour.blue / kMaxByte;
  const double most = std::max({red, green, blue});
  const double least = std::min({red, green, blue});
  const double lightness = (most + least) / 2;
  const double range = most - least;
  if (range == 0) return {0, 0, lightness};
  const double saturation = range / (1 - std::abs(2 * lightness - 1));
  double hue = 0;
  if (most == red) {
    hue = std::fmod((green - blue) / range + 6, 6);
  } else if (most == green) {
    hue = (blue - red) / range + 2;
  } else {
    hue = (red - green) / range + 4;
  }
  return {hue * 60, saturation, lightness};
}

Rgb rgbOf(const Hsl& colour) {
  const double saturation = std::clamp(colour.saturation, 0.0, 1.0);
  const double lightness = std::clamp(colour.lightness, 0.0, 1.0);
  const double chroma = (1 - std::abs(2 * lightness - 1)) * saturation;
  const double sector = std::fmod(std::fmod(colour.hue, 360) + 360, 360) / 60;
  const double second = chroma * (1 - std::abs(std::fmod(sector, 2) - 1));
  const double least = lightness - chroma / 2;
  std::array<double, 3> rgb{};
  switch (static_cast<int>(sector)) {
    case 0:
      rgb = {chroma, second, 0};
      break;
    case 1:
      rgb = {second, chroma, 0};
      break;
    case 2:
      rgb = {0, chroma, second};
      break;
    case 3:
      rgb = {0, second, chroma};
      break;
    case 4:
      rgb = {second, 0, chroma};
      break;
    default:
      rgb = {chroma, 0, second};
      break;
  }
  const auto byte = [&](double value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value + least, 0.0, 1.0) * kMaxByte));
  };
  return {byte(rgb[0]), byte(rgb[1]), byte(rgb[2])};
}

}  // namespace counterpal::colour
