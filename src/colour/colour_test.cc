#include "colour/colour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "colour/test_colours.h"

namespace counterpal::colour {
namespace {

using testing::text;

double hueDistance(double first, double second) {
  const double apart = std::fmod(std::abs(first - second), 360.0);
  return std::min(apart, 360 - apart);
}

std::vector<Rgb> greys(std::initializer_list<int> values) {
  std::vector<Rgb> row;
  for (const int value : values) {
    const auto byte = static_cast<std::uint8_t>(value);
    row.push_back({byte, byte, byte});
  }
  return row;
}

TEST(Colour, EveryByteComesBackFromOkLab) {
  for (int red = 0; red < 256; red += 3) {
    for (int green = 0; green < 256; green += 3) {
      for (int blue = 0; blue < 256; blue += 3) {
        const Rgb colour{static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                         static_cast<std::uint8_t>(blue)};
        ASSERT_EQ(colour, rgbOf(labOf(colour))) << text(colour);
        ASSERT_EQ(colour, rgbOf(labOf(lchOf(labOf(colour))))) << text(colour) << " through LCh";
      }
    }
  }
  for (int value = 0; value < 256; ++value) {
    const Rgb grey = greys({value}).front();
    ASSERT_EQ(grey, rgbOf(labOf(grey))) << value;
  }
}

TEST(Colour, KnowsWhiteBlackAndTheHuesOfThePrimaries) {
  EXPECT_NEAR(1.0, labOf(Rgb{255, 255, 255}).lightness, 1e-6);
  EXPECT_NEAR(0.0, labOf(Rgb{0, 0, 0}).lightness, 1e-6);
  EXPECT_NEAR(0.0, lchOf(labOf(Rgb{128, 128, 128})).chroma, 1e-6);
  // OKLCH hues of the sRGB primaries, as OKLab's author lists them.
  const struct {
    Rgb colour;
    double hue;
  } primaries[] = {{{255, 0, 0}, 29.23}, {{0, 255, 0}, 142.50}, {{0, 0, 255}, 264.05}};
  for (const auto& p : primaries) {
    EXPECT_NEAR(p.hue, lchOf(labOf(p.colour)).hue, 0.01) << text(p.colour);
  }
}

// A colour outside sRGB comes in by losing chroma: its lightness and hue stay.
TEST(Colour, BringsAColourOutsideSrgbInAtItsLightnessAndHue) {
  for (const double lightness : {0.45, 0.6, 0.75}) {
    for (int degrees = 0; degrees < 360; degrees += 15) {
      const double hue = degrees;
      const Lch wanted{lightness, 0.4, hue};
      const Lch got = lchOf(labOf(rgbOf(labOf(wanted))));
      EXPECT_NEAR(lightness, got.lightness, 0.01) << lightness << " " << hue;
      EXPECT_LT(hueDistance(hue, got.hue), 1.5) << lightness << " " << hue;
      EXPECT_LT(got.chroma, 0.4) << lightness << " " << hue;
      EXPECT_GT(got.chroma, 0.02) << lightness << " " << hue;
    }
  }
  // Past white and black: the lightness itself comes in.
  EXPECT_EQ((Rgb{255, 255, 255}), rgbOf(Lab{1.3, 0, 0}));
  EXPECT_EQ((Rgb{0, 0, 0}), rgbOf(Lab{-0.2, 0.1, 0}));
}

TEST(Recolour, SetsASingleColourExactly) {
  const Rgb only[] = {{12, 200, 99}};
  for (const Rgb target : {Rgb{0, 0, 0}, Rgb{255, 0, 128}, Rgb{77, 77, 77}, Rgb{1, 2, 3}}) {
    EXPECT_EQ(std::vector<Rgb>{target}, recolour(only, target)) << text(target);
  }
  // Through hue, chroma and lightness, as the sliders set them, within a byte step.
  const Lch target = lchOf(labOf(Rgb{40, 90, 200}));
  const Rgb got = recolour(only, target).front();
  EXPECT_EQ((Rgb{40, 90, 200}), got) << text(got);
}

TEST(Recolour, KeepsAGreyRowGreyAndInOrderAsItsLightnessMoves) {
  const std::vector<Rgb> row = greys({20, 45, 70, 95, 120, 145, 170, 195, 220, 245});
  for (const Rgb target : {Rgb{60, 60, 60}, Rgb{200, 200, 200}, Rgb{133, 133, 133}}) {
    const std::vector<Rgb> moved = recolour(row, target);
    ASSERT_EQ(row.size(), moved.size());
    for (std::size_t i = 0; i < moved.size(); ++i) {
      EXPECT_TRUE(moved[i].red == moved[i].green && moved[i].green == moved[i].blue)
          << text(moved[i]) << " for " << text(target);
      if (i > 0) {
        EXPECT_GT(moved[i].red, moved[i - 1].red) << "order, for " << text(target);
      }
    }
  }
  // Where the spread fits, each shade moves by the same lightness.
  const std::vector<Rgb> narrow = greys({100, 110, 120, 130});
  const std::vector<Rgb> moved = recolour(narrow, Rgb{150, 150, 150});
  const double shift = labOf(Rgb{150, 150, 150}).lightness - averageOf(narrow).lightness;
  for (std::size_t i = 0; i < moved.size(); ++i) {
    EXPECT_NEAR(labOf(narrow[i]).lightness + shift, labOf(moved[i]).lightness, 0.005) << i;
  }
}

// The uniform of the sample prototype: 56 shades a byte or two apart, some of them twice.
const std::vector<Rgb> kSampleUniform{
    {100, 110, 70}, {101, 111, 71}, {102, 112, 72}, {103, 113, 73}, {104, 114, 74}, {105, 115, 75},
    {106, 116, 76}, {107, 117, 77}, {108, 118, 78}, {109, 119, 79}, {110, 120, 80}, {111, 121, 81},
    {112, 122, 82}, {113, 123, 83}, {114, 124, 84}, {115, 125, 85}, {116, 126, 86}, {117, 127, 87},
    {118, 128, 88}, {121, 131, 91}, {90, 100, 60},  {91, 101, 61},  {92, 102, 62},  {93, 103, 63},
    {94, 104, 64},  {97, 107, 67},  {98, 108, 68},  {99, 109, 69},  {100, 110, 70}, {101, 111, 71},
    {102, 112, 72}, {105, 115, 75}, {106, 116, 76}, {107, 117, 77}, {108, 118, 78}, {109, 119, 79},
    {110, 120, 80}, {113, 123, 83}, {114, 124, 84}, {115, 125, 85}, {116, 126, 86}, {117, 127, 87},
    {118, 128, 88}, {119, 129, 89}, {120, 130, 90}, {121, 131, 91}, {90, 100, 60},  {91, 101, 61},
    {92, 102, 62},  {93, 103, 63},  {94, 104, 64},  {95, 105, 65},  {96, 106, 66},  {97, 107, 67},
    {98, 108, 68},  {99, 109, 69}};

// Shades as paint programs make them: `count` steps from `dark` to `light`, channel by channel.
std::vector<Rgb> stepped(Rgb dark, Rgb light, int count) {
  std::vector<Rgb> row;
  row.reserve(static_cast<std::size_t>(count));
  const auto between = [&](std::uint8_t from, std::uint8_t to, int i) {
    return static_cast<std::uint8_t>(from + (to - from) * i / (count - 1));
  };
  for (int i = 0; i < count; ++i) {
    row.push_back({between(dark.red, light.red, i), between(dark.green, light.green, i),
                   between(dark.blue, light.blue, i)});
  }
  return row;
}

// A set moved to any colour of lightness from 0.1 to 0.95 keeps every shade distinct and in its
// order of lightness, and its mean lightness lands near the target's, however little room the
// target leaves: the spread narrows rather than running past white or black.
TEST(Recolour, KeepsEveryShadeApartAndInOrderAtAnyLightness) {
  const struct {
    const char* what;
    std::vector<Rgb> row;
  } rows[] = {
      {"the sample's uniform", kSampleUniform},
      {"14 yellows", stepped({110, 90, 10}, {255, 245, 170}, 14)},
      {"10 blues", stepped({10, 20, 60}, {150, 190, 255}, 10)},
      {"14 greys from black to white", stepped({0, 0, 0}, {255, 255, 255}, 14)},
      {"6 reds",
       {{60, 10, 10}, {100, 20, 18}, {140, 32, 28}, {180, 50, 40}, {220, 80, 66}, {250, 120, 100}}},
  };
  const Rgb targets[] = {{255, 215, 0},   {245, 232, 190}, {20, 20, 20},    {26, 16, 32},
                         {255, 0, 0},     {0, 255, 0},     {128, 128, 128}, {31, 58, 112},
                         {232, 232, 232}, {12, 12, 40}};
  for (const auto& [what, row] : rows) {
    const std::vector<std::size_t> order = lightnessOrder(row);
    for (const Rgb target : targets) {
      const double wanted = labOf(target).lightness;
      ASSERT_TRUE(wanted >= 0.1 && wanted <= 0.95) << text(target);
      Adjustments made;
      const std::vector<Rgb> moved = recolour(row, target, &made);
      const std::string where = std::string(what) + " to " + text(target);
      EXPECT_NEAR(wanted, averageOf(moved).lightness, 0.05) << where;
      for (std::size_t rank = 1; rank < order.size(); ++rank) {
        const std::size_t lower = order[rank - 1];
        const std::size_t upper = order[rank];
        if (row[lower] == row[upper]) {
          EXPECT_EQ(moved[lower], moved[upper]) << where << ": equal shades stay equal";
          continue;
        }
        EXPECT_LT(labOf(moved[lower]).lightness, labOf(moved[upper]).lightness)
            << where << ": " << text(moved[lower]) << " then " << text(moved[upper]);
      }
    }
  }
}

TEST(Recolour, SaysWhatItHadToDoBeyondTheMove) {
  const std::vector<Rgb> yellows = stepped({110, 90, 10}, {255, 245, 170}, 14);
  Adjustments made;
  recolour(yellows, Rgb{250, 240, 200}, &made);
  EXPECT_TRUE(made.narrowed) << "a wide row to a light colour";
  const std::vector<Rgb> narrow = stepped({100, 100, 100}, {120, 120, 120}, 4);
  recolour(narrow, Rgb{130, 130, 130}, &made);
  EXPECT_FALSE(made.narrowed);
  EXPECT_EQ(0, made.broughtIntoSrgb);
  EXPECT_EQ(Room::kEnough, made.room);
  EXPECT_FALSE(made.missed) << "a byte of rounding is no miss";
  recolour(stepped({60, 10, 10}, {250, 120, 100}, 6), Rgb{0, 255, 0}, &made);
  EXPECT_GT(made.broughtIntoSrgb, 0) << "the reds' chroma, as green, does not fit";
  // Many shades near black or white: each a step apart, their average moves off the colour.
  const std::vector<Rgb> many = stepped({10, 40, 10}, {200, 250, 200}, 32);
  const std::vector<Rgb> dark = recolour(many, Rgb{4, 4, 4}, &made);
  EXPECT_TRUE(made.missed);
  EXPECT_EQ(Room::kAboveBlack, made.room) << text(rgbOf(labOf(averageOf(dark))));
  recolour(many, Rgb{240, 240, 240}, &made);
  EXPECT_EQ(Room::kBelowWhite, made.room);
  recolour(std::vector<Rgb>{{1, 2, 3}}, Rgb{16, 16, 16}, &made);
  EXPECT_EQ(Room::kEnough, made.room) << "one colour is given exactly";
}

// Rows of shades as a counter holds them, each moved to targets of other hues, lighter and
// darker: the shades keep their order of lightness and take on the target's hue.
TEST(Recolour, MovesARowOfShadesAsOnePart) {
  const std::vector<std::vector<Rgb>> rows = {
      {{60, 10, 10}, {100, 20, 18}, {140, 32, 28}, {180, 50, 40}, {220, 80, 66}, {250, 120, 100}},
      {{20, 40, 20}, {40, 70, 35}, {70, 110, 60}, {110, 150, 90}, {160, 200, 140}},
      {{90, 70, 40}, {130, 105, 62}, {170, 140, 90}, {205, 180, 130}},
  };
  const Rgb targets[] = {
      {30, 60, 200}, {240, 200, 40}, {80, 160, 90}, {200, 40, 160}, {90, 20, 20}};
  for (const auto& row : rows) {
    for (const Rgb target : targets) {
      const std::vector<Rgb> moved = recolour(row, target);
      ASSERT_EQ(row.size(), moved.size());
      const Lch average = averageOf(moved);
      const Lch wanted = lchOf(labOf(target));
      EXPECT_NEAR(wanted.lightness, average.lightness, 0.03) << text(target);
      EXPECT_LT(hueDistance(wanted.hue, average.hue), 8) << text(target);
      for (std::size_t i = 1; i < moved.size(); ++i) {
        EXPECT_LE(labOf(moved[i - 1]).lightness, labOf(moved[i]).lightness)
            << "shade " << i << " of a row to " << text(target);
      }
    }
  }
}

TEST(Recolour, LeavesASetWhereItIsWhenTheTargetIsItsOwnAverage) {
  const std::vector<Rgb> row = {{60, 10, 10}, {140, 32, 28}, {250, 120, 100}, {200, 200, 210}};
  EXPECT_EQ(row, recolour(row, averageOf(row)));
  const std::vector<Rgb> grey = greys({0, 100, 255});
  EXPECT_EQ(grey, recolour(grey, averageOf(grey)));
}

TEST(Recolour, GivesNothingForNothing) {
  EXPECT_TRUE(recolour(std::span<const Rgb>(), Rgb{1, 2, 3}).empty());
  EXPECT_EQ(0.0, averageOf({}).lightness);
}

// Hue, saturation and lightness as paint programs show them, whichever channel is the largest.
TEST(Hsl, GivesThePaintProgramsFigures) {
  const struct {
    Rgb colour;
    Hsl expected;
  } cases[] = {
      {{255, 0, 0}, {0, 1, 0.5}},
      {{0x3a, 0x4a, 0xd8}, {233.92, 0.6695, 0.5373}},  // blue the largest
      {{0x4a, 0xd8, 0x3a}, {113.92, 0.6695, 0.5373}},  // green the largest
      {{0xd8, 0x3a, 0x4a}, {353.92, 0.6695, 0.5373}},  // red, with more blue than green
      {{0xd8, 0x4a, 0x3a}, {6.08, 0.6695, 0.5373}},    // red, with more green than blue
      {{128, 128, 128}, {0, 0, 0.502}},
  };
  for (const auto& c : cases) {
    const Hsl found = hslOf(c.colour);
    EXPECT_NEAR(c.expected.hue, found.hue, 0.01) << text(c.colour);
    EXPECT_NEAR(c.expected.saturation, found.saturation, 0.001) << text(c.colour);
    EXPECT_NEAR(c.expected.lightness, found.lightness, 0.001) << text(c.colour);
    EXPECT_EQ(c.colour, rgbOf(found)) << text(c.colour) << " and back";
  }
}

}  // namespace
}  // namespace counterpal::colour
