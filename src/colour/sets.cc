/*
 * Gathers and replaces the colours of chosen palette entries, summarises a set of colours, and
 * paints HSL slider tracks. edited hands the entries' current colours to a caller-supplied
 * function and writes its results back by position. factsOf builds its summary from averageOf and
 * lightnessOrder, and tracksOf sweeps one HSL component while holding the other two.
 */
#include "colour/sets.h"

#include <algorithm>

namespace counterpal::colour {
namespace {

constexpr double kFullCircle = 360;
constexpr int kHueSteps = 12;
constexpr int kSaturationSteps = 4;
constexpr int kLightnessSteps = 10;

// Returns steps + 1 colours with both ends included: 12 hue steps over 360 give 0, 30, ..., 360
// degrees, 13 colours in all.
std::vector<Rgb> track(int steps, double to, const std::function<Hsl(double)>& at) {
  std::vector<Rgb> colours;
  for (int step = 0; step <= steps; ++step) colours.push_back(rgbOf(at(to * step / steps)));
  return colours;
}

}  // namespace

std::vector<Rgb> coloursOf(std::span<const Rgb> table, std::span<const int> entries) {
  std::vector<Rgb> colours;
  colours.reserve(entries.size());
  // Each entry must be an index into table.
  for (const int entry : entries) colours.push_back(table[static_cast<std::size_t>(entry)]);
  return colours;
}

std::vector<Rgb> edited(std::span<const Rgb> table, std::span<const int> entries,
                        const Make& make) {
  std::vector<Rgb> out(table.begin(), table.end());
  const std::vector<Rgb> made = make(coloursOf(table, entries));
  // Only as many entries as make returned colours for are written, and an entry listed twice takes
  // the later result.
  for (std::size_t i = 0; i < entries.size() && i < made.size(); ++i) {
    out[static_cast<std::size_t>(entries[i])] = made[i];
  }
  return out;
}

std::size_t shadesIn(std::span<const Rgb> colours) {
  std::vector<Rgb> shades;
  for (const Rgb colour : colours) {
    if (std::find(shades.begin(), shades.end(), colour) == shades.end()) shades.push_back(colour);
  }
  return shades.size();
}

SetFacts factsOf(std::span<const Rgb> colours) {
  SetFacts facts;
  // An empty set keeps the defaults, which also keeps front() and back() off an empty order.
  if (colours.empty()) return facts;
  facts.average = averageOf(colours);
  // A single colour is kept exactly rather than round-tripped through the mean.
  facts.colour = colours.size() == 1 ? colours.front() : rgbOf(labOf(facts.average));
  facts.hsl = hslOf(facts.colour);
  facts.lightnessOrder = lightnessOrder(colours);
  facts.darkest = colours[facts.lightnessOrder.front()];
  facts.lightest = colours[facts.lightnessOrder.back()];
  return facts;
}

HslTracks tracksOf(const Hsl& at) {
  return {
      track(kHueSteps, kFullCircle,
            [&](double hue) {
              return Hsl{hue, at.saturation, at.lightness};
            }),
      track(kSaturationSteps, 1,
            [&](double saturation) {
              return Hsl{at.hue, saturation, at.lightness};
            }),
      track(kLightnessSteps, 1,
            [&](double lightness) {
              return Hsl{at.hue, at.saturation, lightness};
            }),
  };
}

}  // namespace counterpal::colour
