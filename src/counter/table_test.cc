/*
 * Tests the layout's carried entries and their shade groups, reading and writing the colour table,
 * and the whole transfer and extraction on buffers. The helper numbered gives each prototype
 * entry's expected colour, so a moved or rewritten entry shows.
 */
#include "counter/table.h"

#include <gtest/gtest.h>

#include <set>

#include "counter/test_counters.h"
#include "counter/transfer.h"

namespace counterpal {
namespace {

using testing::numberedPrototype;

// Entry n of numberedPrototype, as red, green, blue.
colour::Rgb numbered(int n) {
  return {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(255 - n),
          static_cast<std::uint8_t>(n ^ 0x5A)};
}

TEST(Layout, KnowsWhichEntriesTheSheetCarries) {
  const struct {
    int entry;
    bool carried;
  } cases[] = {{0, false},   {1, false},  {2, true},   {127, true},  {128, false},
               {143, false}, {144, true}, {243, true}, {244, false}, {250, false},
               {251, true},  {255, true}, {-1, false}, {256, false}};
  for (const auto& c : cases) EXPECT_EQ(c.carried, layout::isCarried(c.entry)) << c.entry;
  int carried = 0;
  for (int entry = 0; entry < 256; ++entry) carried += layout::isCarried(entry) ? 1 : 0;
  // Counting entries 0-255 must give kSwatchCount; for the ranges above, that is 126 + 100 + 5 =
  // 231.
  EXPECT_EQ(layout::kSwatchCount, carried);
}

// A row of a grid is one part's shades: its swatches share a number no other swatch has.
TEST(Layout, GroupsTheShadesOfOneRow) {
  std::set<int> groups;
  int singles = 0;
  for (const layout::Swatch& swatch : layout::allSwatches()) {
    groups.insert(layout::shadesOf(swatch));
    singles += swatch.region == layout::Region::kSingle ? 1 : 0;
  }
  EXPECT_EQ(5, singles);
  // Nine left rows of 14, ten right rows of 10, and five singles that each stand alone make 24
  // groups.
  EXPECT_EQ(9u + 10u + 5u, groups.size()) << "nine rows left, ten right, five singles";
  std::array<int, 256> shades{};
  for (const layout::Swatch& swatch : layout::allSwatches()) {
    shades[static_cast<std::size_t>(swatch.entry)] = layout::shadesOf(swatch);
  }
  const auto of = [&](std::size_t entry) { return shades[entry]; };
  // Entries 2-15 form the left grid's first row of 14, so entry 16 begins another row; entries
  // 144-153 form the right grid's first row of 10.
  EXPECT_EQ(of(2), of(15));
  EXPECT_NE(of(15), of(16));
  EXPECT_EQ(of(144), of(153));
  EXPECT_NE(of(2), of(144)) << "the grids' first rows are two parts";
  EXPECT_NE(of(251), of(252));
}

TEST(ColourTable, ReadsTheTableWhereTheHeaderPutsIt) {
  for (const std::uint32_t header : {40u, 124u}) {
    const ByteBuffer prototype = numberedPrototype({.infoHeaderSize = header});
    const ColourTable table = colourTableOf(prototype, {14 + header});
    for (const int entry : {0, 1, 40, 200, 255}) {
      EXPECT_EQ(numbered(entry), table[static_cast<std::size_t>(entry)]) << header << " " << entry;
    }
  }
  // Cut inside entry 250: the entries past the end read black.
  const ColourTable cut = colourTableOf(testing::cutTo(numberedPrototype(), 1058), {54});
  EXPECT_EQ(numbered(250), cut[250]);
  EXPECT_EQ((colour::Rgb{0, 0, 0}), cut[251]);
}

TEST(ColourTable, SetsOnlyTheEntriesTheSheetCarries) {
  ColourTable gold;
  gold.fill({0xd4, 0xaf, 0x37});
  const ByteBuffer prototype = numberedPrototype();
  const ByteBuffer coloured = withCarriedColours(prototype, {54}, gold);
  ASSERT_EQ(prototype.size(), coloured.size());
  const ColourTable table = colourTableOf(coloured, {54});
  for (int entry = 0; entry < 256; ++entry) {
    EXPECT_EQ(layout::isCarried(entry) ? gold[0] : numbered(entry),
              table[static_cast<std::size_t>(entry)])
        << entry;
  }
  // Everything but the carried entries' colours stays, the fourth bytes and the pixels included.
  for (std::size_t at = 0; at < prototype.size(); ++at) {
    // This turns an offset into an entry index; the skip applies only inside the table, to the
    // first three bytes of a carried entry.
    const auto entry = static_cast<int>((at - 54) / 4);
    if (at >= 54 && at < 1078 && (at - 54) % 4 < 3 && layout::isCarried(entry)) continue;
    ASSERT_EQ(prototype[at], coloured[at]) << "byte " << at;
  }
  // A prototype cut inside its last entries grows to hold them.
  EXPECT_EQ(1078u, withCarriedColours(testing::cutTo(prototype, 1060), {54}, gold).size());

  // The table overload keeps uncarried entries from base and takes carried ones from gold.
  const ColourTable mixed = withCarriedColours(colourTableOf(prototype, {54}), gold);
  for (const int entry : {0, 1, 128, 143, 244, 250})
    EXPECT_EQ(numbered(entry), mixed[static_cast<std::size_t>(entry)]);
  for (const int entry : {2, 127, 144, 243, 251, 255})
    EXPECT_EQ(gold[0], mixed[static_cast<std::size_t>(entry)]);
}

// counterpal's stages on buffers: the same counter whichever order, and the check's refusal.
TEST(Transfer, RunsTheStagesAsTheProgramDoes) {
  const ByteBuffer sheet = testing::tellTaleSheet();
  const ByteBuffer prototype = numberedPrototype();
  // The same two files in either order give the same output; prototypeInput records which of them
  // was the prototype.
  const Transfer forward = transferOf(sheet, prototype);
  const Transfer backward = transferOf(prototype, sheet);
  ASSERT_FALSE(forward.failure);
  EXPECT_EQ(1, forward.prototypeInput);
  EXPECT_EQ(0, backward.prototypeInput);
  EXPECT_EQ(forward.output, backward.output);
  // The output has nineteen reading lines, then the splice's line.
  EXPECT_EQ(20u, forward.progress.size());
  EXPECT_EQ("OK So far!", forward.progress.back());
  // Two sheets include no prototype, so the check refuses them and nothing is written.
  EXPECT_EQ(Failure::kNoPrototype, transferOf(sheet, sheet).failure);
  EXPECT_TRUE(transferOf(sheet, sheet).output.empty());

  const Transfer extraction = extractionOf(prototype);
  ASSERT_FALSE(extraction.failure);
  EXPECT_EQ(ProgressLines{"Swatch sheet written: swatch_NEW.bmp"}, extraction.progress);
  EXPECT_EQ(colourTableOf(prototype, {54}),
            colourTableOf(transferOf(extraction.output, prototype).output, {54}))
      << "the prototype's own sheet gives its colours back";
  // Cut to 1070 = 54 + 254*4, the prototype lacks its last two entries and the extraction's check
  // refuses it.
  EXPECT_EQ(Failure::kFirstNotCounter, extractionOf(testing::cutTo(prototype, 1070)).failure);
}

}  // namespace
}  // namespace counterpal
