#include "colour/shades.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace counterpal::colour {
namespace {

// Where the colour of rank `rank` of `count` lies between the two ends, from 0 to 1; a single
// colour lies halfway.
double shareOf(std::size_t rank, std::size_t count) {
  if (count < 2) return 0.5;
  return static_cast<double>(rank) / static_cast<double>(count - 1);
}

Lab mix(const Lab& first, const Lab& second, double share) {
  return {first.lightness + (second.lightness - first.lightness) * share,
          first.a + (second.a - first.a) * share, first.b + (second.b - first.b) * share};
}

Lab turned(const Lab& colour, double degrees) {
  const double radians = degrees * std::numbers::pi / 180;
  return {colour.lightness, colour.a * std::cos(radians) - colour.b * std::sin(radians),
          colour.a * std::sin(radians) + colour.b * std::cos(radians)};
}

}  // namespace

std::vector<Rgb> ramp(std::span<const Rgb> colours, Rgb dark, Rgb light, double hueShift) {
  const std::vector<std::size_t> order = lightnessOrder(colours);
  const Lab from = labOf(dark);
  const Lab to = labOf(light);
  std::vector<Rgb> ranked;
  for (std::size_t rank = 0; rank < order.size(); ++rank) {
    const double share = shareOf(rank, order.size());
    // Nothing at the ends and halfway; most a quarter in from each end.
    const double turn = -hueShift * std::sin(2 * std::numbers::pi * share);
    ranked.push_back(rgbOf(turned(mix(from, to, share), turn)));
  }
  // The ends are the colours given, whatever the arithmetic's rounding.
  if (!ranked.empty()) ranked.back() = light;
  if (ranked.size() > 1) ranked.front() = dark;
  if (from.lightness < to.lightness) keepApart(ranked);
  return inGivenOrder(ranked, order);
}

std::vector<Rgb> takeShades(std::span<const Rgb> colours, std::span<const Rgb> shades) {
  if (shades.empty()) return {colours.begin(), colours.end()};
  const std::vector<std::size_t> order = lightnessOrder(colours);
  std::vector<Lab> source;
  for (const std::size_t at : lightnessOrder(shades)) source.push_back(labOf(shades[at]));
  std::vector<Rgb> ranked;
  for (std::size_t rank = 0; rank < order.size(); ++rank) {
    const double place = shareOf(rank, order.size()) * static_cast<double>(source.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(place));
    const std::size_t above = std::min(below + 1, source.size() - 1);
    const double share = place - static_cast<double>(below);
    ranked.push_back(rgbOf(mix(source[below], source[above], share)));
  }
  return inGivenOrder(ranked, order);
}

std::vector<Rgb> fitToChoices(std::span<const Rgb> colours, std::span<const Rgb> choices) {
  if (choices.empty()) return {colours.begin(), colours.end()};
  std::vector<Lab> choiceLabs;
  for (const Rgb choice : choices) choiceLabs.push_back(labOf(choice));
  std::vector<Rgb> fitted;
  for (const Rgb colour : colours) {
    const Lab lab = labOf(colour);
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < choiceLabs.size(); ++i) {
      if (distanceOf(lab, choiceLabs[i]) < distanceOf(lab, choiceLabs[nearest])) nearest = i;
    }
    fitted.push_back(choices[nearest]);
  }
  return fitted;
}

}  // namespace counterpal::colour
