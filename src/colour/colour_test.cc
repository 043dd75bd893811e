#include "colour/colour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace counterpal::colour {
namespace {

std::string text(Rgb colour) {
  return std::to_string(colour.red) + "," + std::to_string(colour.green) + "," +
         std::to_string(colour.blue);
}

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

TEST(Recolour, KeepsAGreyRowGreyAsItsLightnessMoves) {
  const std::vector<Rgb> row = greys({20, 45, 70, 95, 120, 145, 170, 195, 220, 245});
  for (const Rgb target : {Rgb{60, 60, 60}, Rgb{200, 200, 200}, Rgb{133, 133, 133}}) {
    const std::vector<Rgb> moved = recolour(row, target);
    ASSERT_EQ(row.size(), moved.size());
    for (std::size_t i = 0; i < moved.size(); ++i) {
      EXPECT_TRUE(moved[i].red == moved[i].green && moved[i].green == moved[i].blue)
          << text(moved[i]) << " for " << text(target);
      if (i > 0) {
        EXPECT_GE(moved[i].red, moved[i - 1].red) << "order, for " << text(target);
      }
    }
    // Each shade moves by the same lightness; those pushed past white or black stop there.
    const double shift = labOf(target).lightness - averageOf(row).lightness;
    for (std::size_t i = 0; i < moved.size(); ++i) {
      const Rgb expected = rgbOf(Lab{labOf(row[i]).lightness + shift, 0, 0});
      EXPECT_NEAR(expected.red, moved[i].red, 1) << "shade " << i << " for " << text(target);
    }
  }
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

}  // namespace
}  // namespace counterpal::colour
