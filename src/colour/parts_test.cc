#include "colour/parts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace counterpal::colour {
namespace {

// A picture drawn in characters, one a pixel: a digit is the entry of that number, '#' entry 10.
struct Drawn {
  std::vector<std::uint8_t> entries;
  int width = 0;
  int height = 0;
};

Drawn drawn(const std::vector<std::string>& rows) {
  Drawn picture{{}, static_cast<int>(rows.front().size()), static_cast<int>(rows.size())};
  for (const std::string& row : rows) {
    for (const char c : row) {
      picture.entries.push_back(static_cast<std::uint8_t>(c == '#' ? 10 : c - '0'));
    }
  }
  return picture;
}

// Entries 0-9: a run of greens, each 0.06 or so from the next, 0 to 9 darker to lighter, so that
// the ends lie far apart; entry 10: a black outline.
std::vector<Rgb> greens() {
  std::vector<Rgb> table;
  for (int i = 0; i < 10; ++i) {
    const auto step = static_cast<std::uint8_t>(60 + 18 * i);
    table.push_back(
        {static_cast<std::uint8_t>(step / 2), step, static_cast<std::uint8_t>(step / 3)});
  }
  table.push_back({0, 0, 0});
  return table;
}

TEST(Parts, FollowsARunOfShadesAndStopsAtAnOutline) {
  const std::vector<Rgb> table = greens();
  ASSERT_GT(distanceOf(labOf(table[0]), labOf(table[9])), 3 * kAlikeNeighbours)
      << "the ends of the run are far apart";
  const Drawn picture = drawn({
      "############",
      "#0123456789#",
      "#0123456789#",
      "############",
      "000000000000",
  });
  const EntryPicture counter{picture.width, picture.height, picture.entries, table};
  const Part part = partAt(counter, 5, 2);
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), part.entries);
  EXPECT_EQ(20u, part.pixels.size()) << "inside the outline only, not the row below it";
  // The outline: a part of its own.
  EXPECT_EQ((std::vector<int>{10}), partAt(counter, 0, 0).entries);
  // Less alike than the run's steps: the pixel's own shade alone.
  EXPECT_EQ((std::vector<int>{5}), partAt(counter, 6, 1, 0.01).entries);
}

TEST(Parts, JoinsNeighboursSideBySideNotCornerToCorner) {
  const Drawn picture = drawn({
      "0#0",
      "#0#",
      "0#0",
  });
  const std::vector<Rgb> table = greens();
  const EntryPicture counter{picture.width, picture.height, picture.entries, table};
  EXPECT_EQ((std::vector<int>{4}), partAt(counter, 1, 1).pixels);
  EXPECT_EQ((std::vector<int>{0}), partAt(counter, 0, 0).pixels);
  EXPECT_EQ((std::vector<int>{1}), partAt(counter, 1, 0).pixels);
}

TEST(Parts, GivesNothingOutsideThePicture) {
  const Drawn picture = drawn({"01", "23"});
  const std::vector<Rgb> table = greens();
  const EntryPicture counter{picture.width, picture.height, picture.entries, table};
  for (const auto& [column, row] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}}) {
    EXPECT_TRUE(partAt(counter, column, row).pixels.empty()) << column << "," << row;
  }
  // Entries the picture holds that the table does not: never joined, never read past.
  const std::vector<Rgb> shortTable(table.begin(), table.begin() + 2);
  const EntryPicture shortCounter{picture.width, picture.height, picture.entries, shortTable};
  EXPECT_EQ((std::vector<int>{0, 1}), partAt(shortCounter, 0, 0).entries);
  EXPECT_EQ((std::vector<int>{3}), partAt(shortCounter, 1, 1).entries);
}

TEST(Parts, TakesTheLastEntriesOfTheTable) {
  // A part drawn in entries 254 and 255, beside a black entry 0: the last entry is one like any.
  std::vector<Rgb> table(256, Rgb{0, 0, 0});
  table[254] = {120, 160, 80};
  table[255] = {126, 168, 84};
  const std::vector<std::uint8_t> entries{254, 255, 0, 255, 254, 0};
  const EntryPicture counter{3, 2, entries, table};
  EXPECT_EQ((std::vector<int>{254, 255}), partAt(counter, 1, 0).entries);
  EXPECT_EQ((std::vector<int>{0, 1, 3, 4}), partAt(counter, 1, 0).pixels);
}

TEST(Parts, SplitsThePictureIntoPartsAndTellsWhichTouch) {
  const Drawn picture = drawn({
      "00#99",
      "00#99",
      "#####",
      "55555",
  });
  const std::vector<Rgb> table = greens();
  const EntryPicture counter{picture.width, picture.height, picture.entries, table};
  const std::vector<Part> parts = partsOf(counter);
  ASSERT_EQ(4u, parts.size());
  EXPECT_EQ((std::vector<int>{0}), parts[0].entries);
  EXPECT_EQ((std::vector<int>{10}), parts[1].entries);
  EXPECT_EQ((std::vector<int>{9}), parts[2].entries);
  EXPECT_EQ((std::vector<int>{5}), parts[3].entries);
  EXPECT_EQ((std::vector<int>{0, 1, 5, 6}), parts[0].pixels);
  // Side by side or one above the other; the greens at either end, and the greens above and below
  // the outline, never meet.
  const std::vector<std::pair<std::size_t, std::size_t>> touching{{0, 1}, {1, 2}, {1, 3}};
  EXPECT_EQ(touching, touchingPairs(counter, parts));
  // A picture shorter than its size has no parts.
  const EntryPicture cut{picture.width, picture.height + 1, picture.entries, table};
  EXPECT_TRUE(partsOf(cut).empty());
}

TEST(Parts, FindsTheEntriesAlikeToChosenOnes) {
  const std::vector<Rgb> table = greens();
  const std::vector<int> chosen{4};
  const std::vector<int> near = alikeEntries(table, chosen, 0.1);
  EXPECT_TRUE(std::find(near.begin(), near.end(), 4) != near.end());
  EXPECT_TRUE(std::find(near.begin(), near.end(), 3) != near.end());
  EXPECT_TRUE(std::find(near.begin(), near.end(), 5) != near.end());
  EXPECT_TRUE(std::find(near.begin(), near.end(), 0) == near.end());
  EXPECT_TRUE(std::find(near.begin(), near.end(), 10) == near.end());
  EXPECT_EQ((std::vector<int>{10}), alikeEntries(table, std::vector<int>{10}, 0.01));
  EXPECT_TRUE(alikeEntries(table, std::vector<int>{99}).empty()) << "no such entry";
}

}  // namespace
}  // namespace counterpal::colour
