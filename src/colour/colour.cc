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

std::vector<Rgb> recolour(std::span<const Rgb> colours, const Lch& target) {
  const Lch average = averageOf(colours);
  const bool grey = average.chroma < kGreyChroma;
  Lab mean{};  // the mean a and b, for a grey set
  for (const Rgb colour : colours) {
    const Lab lab = labOf(colour);
    mean.a += lab.a / static_cast<double>(colours.size());
    mean.b += lab.b / static_cast<double>(colours.size());
  }
  const Lab targetLab = labOf(target);

  std::vector<Rgb> moved;
  moved.reserve(colours.size());
  for (const Rgb colour : colours) {
    const Lab lab = labOf(colour);
    const double lightness = lab.lightness + target.lightness - average.lightness;
    if (grey) {
      moved.push_back(
          rgbOf(Lab{lightness, lab.a - mean.a + targetLab.a, lab.b - mean.b + targetLab.b}));
      continue;
    }
    const Lch lch = lchOf(lab);
    moved.push_back(rgbOf(labOf(Lch{lightness, lch.chroma * target.chroma / average.chroma,
                                    lch.hue + target.hue - average.hue})));
  }
  return moved;
}

std::vector<Rgb> recolour(std::span<const Rgb> colours, Rgb target) {
  if (colours.size() == 1) return {target};
  return recolour(colours, lchOf(labOf(target)));
}

}  // namespace counterpal::colour
