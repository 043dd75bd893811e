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

// The distinct values among colours, in the order first met, and which of them each colour is.
struct Distinct {
  std::vector<Rgb> values;
  std::vector<std::size_t> which;
};

Distinct distinctOf(std::span<const Rgb> colours) {
  Distinct distinct;
  for (const Rgb colour : colours) {
    const auto found = std::find(distinct.values.begin(), distinct.values.end(), colour);
    distinct.which.push_back(static_cast<std::size_t>(found - distinct.values.begin()));
    if (found == distinct.values.end()) distinct.values.push_back(colour);
  }
  return distinct;
}

// `make` given each distinct colour once; each colour takes what its value was made into.
template <typename Make>
std::vector<Rgb> byDistinct(std::span<const Rgb> colours, const Make& make) {
  const Distinct distinct = distinctOf(colours);
  const std::vector<Rgb> made = make(std::span<const Rgb>(distinct.values));
  std::vector<Rgb> out;
  out.reserve(colours.size());
  for (const std::size_t value : distinct.which) out.push_back(made[value]);
  return out;
}

std::vector<Rgb> rampDistinct(std::span<const Rgb> colours, Rgb dark, Rgb light, double hueShift) {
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

std::vector<Rgb> takeDistinctShades(std::span<const Rgb> colours, std::span<const Rgb> shades) {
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

// Shades (distinct, darkest first) onto choices (darkest first) in order: for each shade the
// place of its choice, never below the last shade's. A shade that keeps the last one's choice
// costs `kMergeCost` beside its distance; the places chosen make the least cost in all.
std::vector<std::size_t> placesInOrder(const std::vector<Lab>& shades,
                                       const std::vector<Lab>& choices) {
  const std::size_t count = choices.size();
  // cost[i][j]: the least cost of shades 0..i with shade i on choice j; from[i][j] where shade
  // i-1 stood then.
  std::vector<std::vector<double>> cost(shades.size(), std::vector<double>(count));
  std::vector<std::vector<std::size_t>> from(shades.size(), std::vector<std::size_t>(count));
  for (std::size_t j = 0; j < count; ++j) cost[0][j] = distanceOf(shades[0], choices[j]);
  for (std::size_t i = 1; i < shades.size(); ++i) {
    std::size_t best = 0;  // the cheapest place below j for shade i-1
    for (std::size_t j = 0; j < count; ++j) {
      const double here = distanceOf(shades[i], choices[j]);
      double least = cost[i - 1][j] + kMergeCost;
      from[i][j] = j;
      if (j > 0 && cost[i - 1][best] < least) {
        least = cost[i - 1][best];
        from[i][j] = best;
      }
      cost[i][j] = least + here;
      if (cost[i - 1][j] < cost[i - 1][best]) best = j;
    }
  }
  std::vector<std::size_t> places(shades.size());
  const auto last = std::min_element(cost.back().begin(), cost.back().end());
  places.back() = static_cast<std::size_t>(last - cost.back().begin());
  for (std::size_t i = shades.size() - 1; i > 0; --i) places[i - 1] = from[i][places[i]];
  return places;
}

std::vector<Rgb> fitDistinctInOrder(std::span<const Rgb> colours, std::span<const Rgb> choices) {
  const Distinct distinct = distinctOf(choices);
  std::vector<Rgb> ranked;
  std::vector<Lab> choiceLabs;
  ranked.reserve(distinct.values.size());
  choiceLabs.reserve(distinct.values.size());
  for (const std::size_t at : lightnessOrder(distinct.values)) {
    ranked.push_back(distinct.values[at]);
    choiceLabs.push_back(labOf(ranked.back()));
  }
  const std::vector<std::size_t> order = lightnessOrder(colours);
  std::vector<Lab> shades;
  shades.reserve(order.size());
  for (const std::size_t at : order) shades.push_back(labOf(colours[at]));
  std::vector<Rgb> fitted;
  fitted.reserve(shades.size());
  for (const std::size_t place : placesInOrder(shades, choiceLabs)) fitted.push_back(ranked[place]);
  return inGivenOrder(fitted, order);
}

}  // namespace

std::vector<Rgb> ramp(std::span<const Rgb> colours, Rgb dark, Rgb light, double hueShift) {
  return byDistinct(colours, [&](std::span<const Rgb> distinct) {
    return rampDistinct(distinct, dark, light, hueShift);
  });
}

std::vector<Rgb> takeShades(std::span<const Rgb> colours, std::span<const Rgb> shades) {
  if (shades.empty()) return {colours.begin(), colours.end()};
  return byDistinct(
      colours, [&](std::span<const Rgb> distinct) { return takeDistinctShades(distinct, shades); });
}

std::vector<Rgb> fitInOrder(std::span<const Rgb> colours, std::span<const Rgb> choices) {
  if (choices.empty() || colours.empty()) return {colours.begin(), colours.end()};
  return byDistinct(colours, [&](std::span<const Rgb> distinct) {
    return fitDistinctInOrder(distinct, choices);
  });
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
