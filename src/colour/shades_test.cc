#include "colour/shades.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "colour/test_colours.h"

namespace counterpal::colour {
namespace {

using testing::text;

double apart(Rgb first, Rgb second) {
  const Lab one = labOf(first);
  const Lab other = labOf(second);
  return std::hypot(one.lightness - other.lightness, one.a - other.a, one.b - other.b);
}

// Shades of a uniform as they stand in a row of the sheet: not in lightness order.
const std::vector<Rgb> kUniformRow{{70, 84, 52},   {92, 109, 66}, {58, 70, 44},    {110, 128, 80},
                                   {47, 57, 36},   {84, 99, 60},  {128, 148, 94},  {38, 46, 29},
                                   {100, 118, 72}, {64, 77, 48},  {140, 160, 104}, {30, 37, 23},
                                   {76, 92, 56},   {118, 138, 86}};

// The given colours' places in lightness order, darkest first.
std::vector<std::size_t> ranks(const std::vector<Rgb>& colours) {
  std::vector<std::size_t> order(colours.size());
  for (std::size_t i = 0; i < colours.size(); ++i) {
    for (std::size_t j = 0; j < colours.size(); ++j) {
      const double mine = labOf(colours[i]).lightness;
      const double theirs = labOf(colours[j]).lightness;
      if (theirs < mine || (theirs == mine && j < i)) ++order[i];
    }
  }
  return order;
}

TEST(Ramp, EndsOnItsColoursEvenInOkLabWhateverOrderTheEntriesStandIn) {
  const struct {
    Rgb dark;
    Rgb light;
    std::size_t count;
  } cases[] = {
      {{20, 24, 60}, {200, 220, 255}, 10},  // a blue team, as the sample's uniform row
      {{0, 0, 0}, {255, 255, 255}, 14},     // a whole grid row of greys
      {{90, 10, 20}, {255, 210, 60}, 5},    // red to gold, through colours sRGB cannot hold
      {{40, 40, 40}, {60, 60, 60}, 3},
  };
  for (const auto& c : cases) {
    const std::vector<Rgb> entries(kUniformRow.begin(),
                                   kUniformRow.begin() + static_cast<std::ptrdiff_t>(c.count));
    const std::vector<Rgb> ramped = ramp(entries, c.dark, c.light);
    ASSERT_EQ(entries.size(), ramped.size());
    const std::vector<std::size_t> rank = ranks(entries);
    std::vector<Rgb> byRank(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) byRank[rank[i]] = ramped[i];
    EXPECT_EQ(c.dark, byRank.front()) << text(c.dark);
    EXPECT_EQ(c.light, byRank.back()) << text(c.light);
    const double step = apart(c.dark, c.light) / static_cast<double>(c.count - 1);
    for (std::size_t i = 1; i < byRank.size(); ++i) {
      EXPECT_LT(labOf(byRank[i - 1]).lightness, labOf(byRank[i]).lightness) << i;
      // Even, but for byte rounding and the chroma given up to stay inside sRGB.
      EXPECT_NEAR(step, apart(byRank[i - 1], byRank[i]), 0.35 * step + 0.01) << i;
    }
  }
}

TEST(Ramp, KeepsEveryEntryApartWhereItsEndsAreCloserThanItsSteps) {
  std::vector<Rgb> fourteen;
  for (std::uint8_t i = 1; i <= 14; ++i) fourteen.push_back({i, i, i});
  const std::vector<Rgb> ramped = ramp(fourteen, {32, 32, 32}, {40, 40, 40});
  for (std::size_t i = 1; i < ramped.size(); ++i) {
    EXPECT_LT(labOf(ramped[i - 1]).lightness, labOf(ramped[i]).lightness) << text(ramped[i]);
  }
}

TEST(Ramp, AHueShiftTurnsShadowsOneWayAndLightsTheOtherAndKeepsTheEnds) {
  const std::vector<Rgb> five{
      {10, 10, 10}, {60, 60, 60}, {110, 110, 110}, {160, 160, 160}, {210, 210, 210}};
  const Rgb dark{40, 30, 120};
  const Rgb light{250, 220, 120};
  const std::vector<Rgb> straight = ramp(five, dark, light);
  const std::vector<Rgb> bent = ramp(five, dark, light, 30);
  EXPECT_EQ(dark, bent[0]);
  EXPECT_EQ(light, bent[4]);
  EXPECT_EQ(straight[2], bent[2]);  // halfway: no turn
  const double shadowTurn = lchOf(labOf(bent[1])).hue - lchOf(labOf(straight[1])).hue;
  const double lightTurn = lchOf(labOf(bent[3])).hue - lchOf(labOf(straight[3])).hue;
  EXPECT_NEAR(-30, shadowTurn, 3);
  EXPECT_NEAR(30, lightTurn, 3);
  // Greys have no hue to turn.
  EXPECT_EQ(ramp(five, {0, 0, 0}, {255, 255, 255}), ramp(five, {0, 0, 0}, {255, 255, 255}, 45));
}

std::size_t distinctIn(const std::vector<Rgb>& colours) {
  std::set<std::tuple<int, int, int>> seen;
  for (const Rgb c : colours) seen.insert({c.red, c.green, c.blue});
  return seen.size();
}

TEST(Ramp, GivesEntriesOfOneColourOneColour) {
  // Two entries of one green among three others: four shades before, four after, in a ramp and
  // in shades taken from another part.
  const std::vector<Rgb> entries{
      {90, 100, 60}, {60, 70, 40}, {90, 100, 60}, {120, 130, 80}, {30, 40, 20}};
  const std::vector<Rgb> ramped = ramp(entries, {26, 16, 56}, {200, 190, 250});
  const std::vector<Rgb> taken = takeShades(entries, std::vector<Rgb>{{80, 10, 10}, {200, 40, 40}});
  for (const auto& made : {ramped, taken}) {
    EXPECT_EQ(made[0], made[2]) << text(made[0]) << " " << text(made[2]);
    EXPECT_EQ(4u, distinctIn(made));
  }
  // The ends still the colours given.
  EXPECT_EQ((Rgb{26, 16, 56}), ramped[4]);
  EXPECT_EQ((Rgb{200, 190, 250}), ramped[3]);
}

TEST(TakeShades, TakesTheOtherSetsColoursInLightnessOrder) {
  const std::vector<Rgb> source{{200, 40, 40}, {80, 10, 10}, {140, 25, 25}};  // mid, dark, light
  const struct {
    std::vector<Rgb> entries;
    std::vector<Rgb> expected;
  } cases[] = {
      // As many: each takes one, the darkest the darkest.
      {{{9, 9, 9}, {200, 200, 200}, {100, 100, 100}}, {{80, 10, 10}, {200, 40, 40}, {140, 25, 25}}},
      // One: the middle shade.
      {{{50, 50, 50}}, {{140, 25, 25}}},
      // Fewer than the entries: the ends and the middle exact.
      {{{0, 0, 0}, {60, 60, 60}, {120, 120, 120}, {180, 180, 180}, {240, 240, 240}},
       {{80, 10, 10}, {0, 0, 0}, {140, 25, 25}, {0, 0, 0}, {200, 40, 40}}},
  };
  for (const auto& c : cases) {
    const std::vector<Rgb> taken = takeShades(c.entries, source);
    ASSERT_EQ(c.expected.size(), taken.size());
    for (std::size_t i = 0; i < taken.size(); ++i) {
      if (c.expected[i] == Rgb{0, 0, 0}) continue;  // mixed: checked below
      EXPECT_EQ(c.expected[i], taken[i]) << i << ": " << text(taken[i]);
    }
  }
  // Mixed in OKLab halfway between neighbouring shades.
  const std::vector<Rgb> taken = takeShades(
      std::vector<Rgb>{{0, 0, 0}, {60, 60, 60}, {120, 120, 120}, {180, 180, 180}, {240, 240, 240}},
      source);
  EXPECT_NEAR(apart(taken[0], taken[1]), apart(taken[1], taken[2]), 0.01);
  EXPECT_LT(labOf(taken[0]).lightness, labOf(taken[1]).lightness);
  EXPECT_EQ(std::vector<Rgb>({{1, 2, 3}}), takeShades(std::vector<Rgb>{{1, 2, 3}}, {}));
}

TEST(FitToChoices, EachColourTakesTheNearestChoiceInOkLab) {
  const std::vector<Rgb> choices{{0, 0, 0},     {255, 255, 255}, {200, 30, 30},
                                 {30, 30, 200}, {200, 30, 30},   {0, 160, 0}};
  const struct {
    Rgb colour;
    Rgb expected;
  } cases[] = {
      {{30, 10, 10}, {0, 0, 0}},
      {{240, 235, 230}, {255, 255, 255}},
      {{150, 60, 50}, {200, 30, 30}},
      {{60, 70, 160}, {30, 30, 200}},
      // Nearer to grey than to red in OKLab, though its red byte is the red's.
      {{200, 170, 170}, {255, 255, 255}},
      // The last choice of the file is a choice like any.
      {{20, 140, 30}, {0, 160, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.expected, fitToChoices(std::vector<Rgb>{c.colour}, choices)[0]) << text(c.colour);
  }
  EXPECT_EQ(std::vector<Rgb>({{5, 6, 7}}), fitToChoices(std::vector<Rgb>{{5, 6, 7}}, {}));
}

// A 32-colour palette as games ship them: ramps of a few hues and greys.
std::vector<Rgb> palette32() {
  std::vector<Rgb> palette;
  const Rgb ends[][2] = {{{20, 40, 20}, {170, 220, 120}},
                         {{50, 30, 20}, {220, 170, 120}},
                         {{20, 20, 60}, {140, 170, 250}},
                         {{60, 10, 10}, {250, 120, 100}},
                         {{0, 0, 0}, {255, 255, 255}}};
  for (const auto& [dark, light] : ends) {
    std::vector<Rgb> steps;
    for (int i = 0; i < (dark.red == 0 ? 8 : 6); ++i) {
      const auto grey = static_cast<std::uint8_t>(i);
      steps.push_back({grey, grey, grey});
    }
    for (const Rgb colour : ramp(steps, dark, light)) palette.push_back(colour);
  }
  return palette;
}

TEST(FitInOrder, KeepsTheShadingInTheChoicesLightnessOrder) {
  const std::vector<Rgb> choices = palette32();
  ASSERT_EQ(32u, choices.size());
  ASSERT_EQ(32u, distinctIn(choices));
  const std::vector<Rgb> fitted = fitInOrder(kUniformRow, choices);
  ASSERT_EQ(kUniformRow.size(), fitted.size());
  for (const Rgb colour : fitted) {
    EXPECT_NE(choices.end(), std::find(choices.begin(), choices.end(), colour)) << text(colour);
  }
  // Darker before stays no lighter after.
  const std::vector<std::size_t> rank = ranks(kUniformRow);
  for (std::size_t i = 0; i < fitted.size(); ++i) {
    for (std::size_t j = 0; j < fitted.size(); ++j) {
      if (rank[i] < rank[j]) {
        EXPECT_LE(labOf(fitted[i]).lightness, labOf(fitted[j]).lightness) << i << " " << j;
      }
    }
  }
  // More of the shading kept than the nearest choice for each shade keeps.
  const std::size_t nearest = distinctIn(fitToChoices(kUniformRow, choices));
  EXPECT_GT(distinctIn(fitted), nearest);
  EXPECT_GE(distinctIn(fitted), 4u);
}

TEST(FitInOrder, SharesAChoiceOnlyWhereTheChoicesRunOut) {
  const struct {
    const char* what;
    std::vector<Rgb> colours;
    std::vector<Rgb> choices;
    std::vector<Rgb> expected;
  } cases[] = {
      {"no choices: as they were", {{1, 2, 3}}, {}, {{1, 2, 3}}},
      {"one choice: all of it",
       {{10, 10, 10}, {200, 200, 200}},
       {{90, 0, 0}},
       {{90, 0, 0}, {90, 0, 0}}},
      {"two shades nearest one grey, the next close by: each its own",
       {{104, 104, 104}, {106, 106, 106}},
       {{105, 105, 105}, {112, 112, 112}},
       {{105, 105, 105}, {112, 112, 112}}},
      {"two shades nearest one grey, the others far: they share it",
       {{100, 100, 100}, {110, 110, 110}},
       {{0, 0, 0}, {105, 105, 105}, {255, 255, 255}},
       {{105, 105, 105}, {105, 105, 105}}},
      {"equal colours: one choice",
       {{60, 60, 60}, {200, 200, 200}, {60, 60, 60}},
       {{55, 55, 55}, {90, 90, 90}, {210, 210, 210}},
       {{55, 55, 55}, {210, 210, 210}, {55, 55, 55}}},
      {"the choices' order in the file does not matter",
       {{200, 200, 200}, {20, 20, 20}},
       {{250, 250, 250}, {10, 10, 10}},
       {{250, 250, 250}, {10, 10, 10}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.expected, fitInOrder(c.colours, c.choices)) << c.what;
  }
}

}  // namespace
}  // namespace counterpal::colour
