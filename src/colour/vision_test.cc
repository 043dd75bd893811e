#include "colour/vision.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colour/test_colours.h"

namespace counterpal::colour {
namespace {

using testing::text;

TEST(Vision, SeesThePrimariesAsTheModelsMatricesGive) {
  // The severity 1.0 matrices of Machado, Oliveira and Fernandes (2009) on linear sRGB, worked
  // out by hand from the published table for these colours.
  const struct {
    View view;
    Rgb colour;
    Rgb seen;
  } cases[] = {
      {View::kProtanopia, {255, 0, 0}, {109, 95, 0}},
      {View::kProtanopia, {0, 255, 0}, {255, 229, 0}},
      {View::kProtanopia, {0, 0, 255}, {0, 89, 255}},
      {View::kDeuteranopia, {255, 0, 0}, {163, 144, 0}},
      {View::kDeuteranopia, {0, 255, 0}, {239, 214, 58}},
      {View::kDeuteranopia, {200, 120, 40}, {164, 146, 41}},
      {View::kTritanopia, {255, 0, 0}, {255, 0, 15}},
      {View::kTritanopia, {0, 0, 255}, {0, 107, 150}},
      {View::kTritanopia, {200, 120, 40}, {219, 102, 104}},
      {View::kNormal, {200, 120, 40}, {200, 120, 40}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.seen, seenIn(c.view, c.colour)) << text(c.colour) << " seen " << text(c.seen);
  }
}

TEST(Vision, GreysStayGreyInEveryViewAndValuesKeepTheirLightness) {
  for (const View view :
       {View::kValues, View::kProtanopia, View::kDeuteranopia, View::kTritanopia}) {
    for (int value = 0; value < 256; value += 15) {
      const auto byte = static_cast<std::uint8_t>(value);
      const Rgb seen = seenIn(view, {byte, byte, byte});
      EXPECT_NEAR(value, seen.red, 1) << value;
      EXPECT_NEAR(value, seen.green, 1) << value;
      EXPECT_NEAR(value, seen.blue, 1) << value;
    }
  }
  for (const Rgb colour : {Rgb{200, 30, 30}, Rgb{20, 140, 60}, Rgb{250, 220, 90}}) {
    const Rgb grey = seenIn(View::kValues, colour);
    EXPECT_EQ(grey.red, grey.green);
    EXPECT_EQ(grey.green, grey.blue);
    EXPECT_NEAR(labOf(colour).lightness, labOf(grey).lightness, 0.005) << text(colour);
  }
}

TEST(Vision, NamesItsViewsAsThePageDoes) {
  EXPECT_EQ(View::kNormal, viewNamed("normal"));
  EXPECT_EQ(View::kValues, viewNamed("values"));
  EXPECT_EQ(View::kProtanopia, viewNamed("protanopia"));
  EXPECT_EQ(View::kDeuteranopia, viewNamed("deuteranopia"));
  EXPECT_EQ(View::kTritanopia, viewNamed("tritanopia"));
  EXPECT_EQ(std::nullopt, viewNamed("Deuteranopia"));
}

TEST(Vision, TellsWhenTwoPartsBecomeAlike) {
  // A red team's bar and a green trim of the same lightness: far apart to most eyes, alike to a
  // deuteranope's.
  const std::vector<Rgb> red{{180, 70, 40}, {150, 55, 30}};
  const std::vector<Rgb> green{{95, 120, 40}, {80, 100, 30}};
  EXPECT_GT(apartIn(View::kNormal, red, green), kAlikeDistance);
  EXPECT_LT(apartIn(View::kDeuteranopia, red, green), kAlikeDistance);
  EXPECT_GT(apartIn(View::kTritanopia, red, green), kAlikeDistance);
  EXPECT_EQ(0, apartIn(View::kNormal, red, {}));
  // Both sets as the view shows them, whichever comes first.
  const std::vector<Rgb> pureRed{{200, 0, 0}};
  const std::vector<Rgb> pureGreen{{0, 120, 0}};
  const double seenApart = distanceOf(labOf(seenIn(View::kDeuteranopia, pureRed[0])),
                                      labOf(seenIn(View::kDeuteranopia, pureGreen[0])));
  EXPECT_DOUBLE_EQ(seenApart, apartIn(View::kDeuteranopia, pureRed, pureGreen));
  EXPECT_DOUBLE_EQ(seenApart, apartIn(View::kDeuteranopia, pureGreen, pureRed));
}

TEST(Vision, WarnsOfPartsThatTouchAndLookAlikeInAView) {
  // A red bar beside a green trim, and a second red patch that touches only the black: the bar
  // and the trim alike to a deuteranope, the lone patch never compared with the trim.
  const std::vector<Rgb> table{{0, 0, 0}, {180, 70, 40}, {95, 120, 40}};
  const std::vector<std::uint8_t> entries{
      1, 1, 2, 2,  //
      0, 0, 0, 0,  //
      0, 0, 0, 1,  //
  };
  const EntryPicture counter{4, 3, entries, table};
  const Pairs barAndTrim{{0, 1}};
  const struct {
    View view;
    Pairs pairs;
  } cases[] = {
      {View::kNormal, {}},
      {View::kDeuteranopia, barAndTrim},
      {View::kTritanopia, {}},
  };
  for (const auto& [view, pairs] : cases) {
    const PartsAlike found = partsAlikeIn(view, counter);
    ASSERT_EQ(4u, found.parts.size());
    EXPECT_EQ(pairs, found.pairs) << static_cast<int>(view);
  }
}

}  // namespace
}  // namespace counterpal::colour
