/*
 * Renders colours as a chosen sight shows them and flags counter parts that only that sight
 * confuses. seenIn picks the rendering: unchanged, the grey of the OKLab lightness, or a 3x3
 * matrix applied to linear RGB. apartIn compares two sets by their seen means. partsAlikeIn
 * gathers each part's table colours and passes the touching pairs through alikeOnlyIn.
 */
#include "colour/vision.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace counterpal::colour {
namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Machado, Oliveira and Fernandes (2009), table of simulation matrices, severity 1.0; they act
// on linear-light sRGB.
constexpr Matrix kProtanopia{{{0.152286, 1.052583, -0.204868},
                              {0.114503, 0.786281, 0.099216},
                              {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeuteranopia{{{0.367322, 0.860646, -0.227968},
                                {0.280085, 0.672501, 0.047413},
                                {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritanopia{{{1.255528, -0.076749, -0.178779},
                              {-0.078411, 0.930809, 0.147602},
                              {0.004733, 0.691367, 0.303900}}};

constexpr std::pair<std::string_view, View> kNames[] = {
    {"normal", View::kNormal},         {"values", View::kValues},
    {"protanopia", View::kProtanopia}, {"deuteranopia", View::kDeuteranopia},
    {"tritanopia", View::kTritanopia},
};

// Each output channel is one matrix row times the linear colour; results are turned back into
// bytes by rgbOfClamped.
Rgb simulated(const Matrix& matrix, Rgb colour) {
  const Linear rgb = linearOf(colour);
  Linear seen{};
  for (std::size_t row = 0; row < 3; ++row) {
    for (std::size_t column = 0; column < 3; ++column) {
      seen[row] += matrix[row][column] * rgb[column];
    }
  }
  return rgbOfClamped(seen);
}

// Sums the seen OKLab components and divides by the count, so an empty span must not reach it;
// apartIn checks for that first.
Lab meanSeen(View view, std::span<const Rgb> colours) {
  Lab mean{};
  for (const Rgb colour : colours) {
    const Lab lab = labOf(seenIn(view, colour));
    mean.lightness += lab.lightness;
    mean.a += lab.a;
    mean.b += lab.b;
  }
  const auto count = static_cast<double>(colours.size());
  return {mean.lightness / count, mean.a / count, mean.b / count};
}

}  // namespace

// Exact, case-sensitive match against kNames; any other name gives nullopt.
std::optional<View> viewNamed(std::string_view name) {
  for (const auto& [known, view] : kNames) {
    if (name == known) return view;
  }
  return std::nullopt;
}

Rgb seenIn(View view, Rgb colour) {
  switch (view) {
    case View::kNormal:
      return colour;
    case View::kValues:
      // Zeroing a and b keeps only lightness, so the result is a grey.
      return rgbOf(Lab{labOf(colour).lightness, 0, 0});
    case View::kProtanopia:
      return simulated(kProtanopia, colour);
    case View::kDeuteranopia:
      return simulated(kDeuteranopia, colour);
    case View::kTritanopia:
      return simulated(kTritanopia, colour);
  }
  return colour;  // not reached: every view returns above
}

// Only the means are compared, so argument order does not matter and a set's spread is ignored.
double apartIn(View view, std::span<const Rgb> first, std::span<const Rgb> second) {
  if (first.empty() || second.empty()) return 0;
  const Lab one = meanSeen(view, first);
  const Lab other = meanSeen(view, second);
  return distanceOf(one, other);
}

// With view kNormal both tests measure the same distance, so no pair is ever kept.
Pairs alikeOnlyIn(View view, std::span<const std::vector<Rgb>> sets,
                  std::span<const std::pair<std::size_t, std::size_t>> among) {
  Pairs pairs;
  for (const auto& [first, second] : among) {
    if (first >= sets.size() || second >= sets.size()) continue;
    if (apartIn(view, sets[first], sets[second]) < kAlikeDistance &&
        apartIn(View::kNormal, sets[first], sets[second]) >= kAlikeDistance) {
      pairs.emplace_back(first, second);
    }
  }
  return pairs;
}

// Entries outside the table are left out; a part with none gives an empty set, which apartIn
// scores 0 in every view, so it is never reported.
PartsAlike partsAlikeIn(View view, const EntryPicture& picture, double alike) {
  PartsAlike found{partsOf(picture, alike), {}};
  std::vector<std::vector<Rgb>> colours;
  for (const Part& part : found.parts) {
    std::vector<Rgb> set;
    for (const int entry : part.entries) {
      if (static_cast<std::size_t>(entry) < picture.table.size()) {
        set.push_back(picture.table[static_cast<std::size_t>(entry)]);
      }
    }
    colours.push_back(std::move(set));
  }
  found.pairs = alikeOnlyIn(view, colours, touchingPairs(picture, found.parts));
  return found;
}

}  // namespace counterpal::colour
