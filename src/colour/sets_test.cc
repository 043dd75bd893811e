/*
 * Tests entry editing, set summaries and slider tracks against small hand-built tables and
 * colours.
 */
#include "colour/sets.h"

#include <gtest/gtest.h>

#include <vector>

#include "colour/test_colours.h"

namespace counterpal::colour {
namespace {

using testing::text;

TEST(Sets, EditOnlyTheEntriesGiven) {
  std::vector<Rgb> table(256, Rgb{9, 9, 9});
  table[5] = {50, 0, 0};
  table[7] = {70, 0, 0};
  const std::vector<int> entries{7, 5};
  std::vector<Rgb> seen;
  // The made colours go back by position, so with entries {7, 5} the first made colour, {1, 1, 1},
  // lands on entry 7.
  const std::vector<Rgb> out = edited(table, entries, [&](std::span<const Rgb> colours) {
    seen.assign(colours.begin(), colours.end());
    return std::vector<Rgb>{{1, 1, 1}, {2, 2, 2}};
  });
  EXPECT_EQ((std::vector<Rgb>{{70, 0, 0}, {50, 0, 0}}), seen) << "in the order given";
  EXPECT_EQ((Rgb{2, 2, 2}), out[5]);
  EXPECT_EQ((Rgb{1, 1, 1}), out[7]);
  // Every entry other than the two edited ones keeps its 9, 9, 9.
  for (const std::size_t entry : {0u, 4u, 6u, 255u}) EXPECT_EQ((Rgb{9, 9, 9}), out[entry]);
}

TEST(Sets, SayWhatASetIsLike) {
  const SetFacts one = factsOf(std::vector<Rgb>{{0x3a, 0x4a, 0xd8}});
  EXPECT_EQ((Rgb{0x3a, 0x4a, 0xd8}), one.colour) << "one colour is its own";
  EXPECT_NEAR(233.92, one.hsl.hue, 0.01);

  const std::vector<Rgb> row{{200, 200, 200}, {20, 20, 20}, {100, 100, 100}};
  const SetFacts three = factsOf(row);
  // By lightness, 20 at place 1 is darkest, then 100 at place 2, then 200 at place 0.
  EXPECT_EQ((std::vector<std::size_t>{1, 2, 0}), three.lightnessOrder);
  EXPECT_EQ(row[1], three.darkest);
  EXPECT_EQ(row[0], three.lightest);
  EXPECT_EQ(three.colour.red, three.colour.green) << text(three.colour) << ": greys average grey";
  EXPECT_NEAR(three.average.lightness, labOf(three.colour).lightness, 0.01);
  EXPECT_TRUE(factsOf({}).lightnessOrder.empty());
  // Colours are counted by exact value, so the repeated {1, 1, 1} counts once.
  EXPECT_EQ(2u, shadesIn(std::vector<Rgb>{{1, 1, 1}, {2, 2, 2}, {1, 1, 1}}));
  EXPECT_EQ(0u, shadesIn({}));
}

TEST(Sets, PaintEachSlidersTrack) {
  // Pure green at half lightness: twelve hue steps of 30 degrees put 120 at index 4, zero
  // saturation gives mid grey 128, and lightness runs from black to white.
  const HslTracks tracks = tracksOf({120, 1, 0.5});
  ASSERT_EQ(13u, tracks.hue.size());
  EXPECT_EQ((Rgb{255, 0, 0}), tracks.hue.front());
  EXPECT_EQ((Rgb{0, 255, 0}), tracks.hue[4]) << "120 degrees";
  EXPECT_EQ((Rgb{255, 0, 0}), tracks.hue.back());
  ASSERT_EQ(5u, tracks.saturation.size());
  EXPECT_EQ((Rgb{128, 128, 128}), tracks.saturation.front());
  EXPECT_EQ((Rgb{0, 255, 0}), tracks.saturation.back());
  ASSERT_EQ(11u, tracks.lightness.size());
  EXPECT_EQ((Rgb{0, 0, 0}), tracks.lightness.front());
  EXPECT_EQ((Rgb{255, 255, 255}), tracks.lightness.back());
}

}  // namespace
}  // namespace counterpal::colour
