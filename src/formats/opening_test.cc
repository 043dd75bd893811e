/*
 * Checks how `open` sorts the files an artist gives, taking them as the console programs would,
 * and how `paletteOn` takes a palette given onto a counter already open. Helpers build the inputs:
 * sheets and prototypes from the shared test counters, GIMP palettes whose every colour can be
 * told from its entry, and hex lists from plain text. Each test hands the files to `open` through
 * `opened`, in the order given. It then checks the outcome, the sentence said first, the console's
 * lines, the places kept among the files and what the page shows.
 */
#include "formats/opening.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "counter/layout.h"
#include "counter/test_counters.h"
#include "counter/transfer.h"
#include "failure.h"

namespace counterpal::opening {
namespace {

using testing::numberedPrototype;
using testing::tellTaleSheet;

// A file given by name and bytes, so each case can be written as a list of literals.
struct File {
  std::string name;
  ByteBuffer bytes;
};

// Keeps the files in the order given, since the places `counterFiles`, `prototypeAt`, `otherAt`
// and `alone` report are counted in that order.
Opening opened(const std::vector<File>& files, Answer answer = Answer::kNone) {
  std::vector<NamedInput> inputs;
  inputs.reserve(files.size());
  for (const File& file : files) inputs.push_back({file.name, file.bytes});
  return open(inputs, answer);
}

// The text's bytes as they stand, with no line end added; callers write their own "\n".
ByteBuffer bytesOf(const std::string& text) {
  return {text.begin(), text.end()};
}

// A GIMP palette of `count` colours, colour i being (i, 2i, 3i) and named "shade i".
ByteBuffer gimpPalette(int count) {
  // The name line is one the reader skips, so only the colour lines count. For count 256, colour
  // 40 is (40, 80, 120), as the whole-table tests check; past 127 green wraps, so colour 130 is
  // (130, 4, 134).
  std::string text = "GIMP Palette\nName: mine\n";
  for (int i = 0; i < count; ++i) {
    text += std::to_string(i) + " " + std::to_string(i * 2 % 256) + " " +
            std::to_string(i * 3 % 256) + "\tshade " + std::to_string(i) + "\n";
  }
  return bytesOf(text);
}

// A PNG sheet's pixel: red is its column, green 33 minus its row, blue fixed and fully opaque, so
// where a pixel lands can be read off its colour.
counter_files::Rgba tellTale(int column, int row) {
  return {static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(33 - row), 0xA5, 255};
}

// An 8-bit BMP of other colours than the prototype's: a sheet saved with a colour table.
ByteBuffer eightBitSheet() {
  // Entry i is (i, 9, 9) and each pixel takes the entry of its column, so the colours differ from
  // the prototype's yet the file is still an 8-bit BMP; beside a prototype the page asks which is
  // the sheet, as the case of two 8-bit BMPs shows.
  std::array<counter_files::Rgb, 256> table{};
  for (std::size_t i = 0; i < 256; ++i) table[i] = {static_cast<std::uint8_t>(i), 9, 9};
  return counter_files::prototypeCounter(
      table, [](int column, int) { return static_cast<std::uint8_t>(column); });
}

const File kSheet{"sheet.bmp", tellTaleSheet()};
const File kPrototype{"proto.bmp", numberedPrototype()};
// Only the start of the note for a prototype given alone; the cases compare prefixes.
const std::string kDownloadThenPaint = "Next: download swatch_NEW.bmp, paint over its swatches";

// Each way the artist can give files, and what the page opens of them: what it is, and the
// sentence it says first.
TEST(Opening, TakesTheFilesAsTheConsoleProgramsWould) {
  // A PNG sheet and an 8-bit BMP stand for sheets saved another way than as a 24-bit BMP.
  const File png{"sheet.png", counter_files::pngSheet(tellTale)};
  const File other8{"painted.bmp", eightBitSheet()};
  const struct {
    const char* what;
    std::vector<File> files;
    Answer answer;
    Outcome outcome;
    // Compared as a prefix, so a case names only as much of the sentence as it needs to check.
    std::string begins;  // the finding, or else the note
  } cases[] = {
      {"a pair", {kSheet, kPrototype}, Answer::kNone, Outcome::kCounter, ""},
      {"a pair, the prototype first", {kPrototype, kSheet}, Answer::kNone, Outcome::kCounter, ""},
      {"a prototype alone", {kPrototype}, Answer::kNone, Outcome::kCounter, kDownloadThenPaint},
      {"a sheet alone",
       {kSheet},
       Answer::kNone,
       Outcome::kRefused,
       "sheet.bmp is a swatch sheet (24 bits per pixel), not a prototype."},
      {"no file",
       {},
       Answer::kNone,
       Outcome::kRefused,
       "Give two files, the swatch sheet and the prototype, or one prototype alone."},
      {"three files",
       {kSheet, kPrototype, kPrototype},
       Answer::kNone,
       Outcome::kRefused,
       "Give two files"},
      {"a PNG sheet",
       {png, kPrototype},
       Answer::kNone,
       Outcome::kCounter,
       "Read sheet.png, a PNG, as a 24-bit swatch sheet"},
      {"a PNG alone",
       {png},
       Answer::kNone,
       Outcome::kRefused,
       "sheet.png is read as a swatch sheet here, and a prototype is needed beside it."},
      {"a PNG beside a 24-bit sheet",
       {png, kSheet},
       Answer::kNone,
       Outcome::kRefused,
       "sheet.png is read as the swatch sheet, but sheet.bmp is not a prototype"},
      {"two 8-bit BMPs",
       {other8, kPrototype},
       Answer::kNone,
       Outcome::kQuestion,
       "Both painted.bmp and proto.bmp are 8-bit BMPs."},
      {"the first said to be the sheet",
       {other8, kPrototype},
       Answer::kFirstIsTheSheet,
       Outcome::kCounter,
       "Read painted.bmp, an 8-bit BMP, as a 24-bit swatch sheet"},
      {"both said to be prototypes",
       {other8, kPrototype},
       Answer::kBothPrototypes,
       Outcome::kRefused,
       "painted.bmp and proto.bmp are both prototypes"},
      {"one prototype twice",
       {kPrototype, kPrototype},
       Answer::kNone,
       Outcome::kRefused,
       "proto.bmp and proto.bmp are the same file"},
      {"a whole colour table beside it",
       {{"all.gpl", gimpPalette(256)}, kPrototype},
       Answer::kNone,
       Outcome::kCounter,
       ""},
      {"choices beside it",
       {kPrototype, {"eight.gpl", gimpPalette(8)}},
       Answer::kNone,
       Outcome::kCounter,
       "The 8 colours of eight.gpl are your choices: select a part"},
      {"choices alone",
       {{"eight.gpl", gimpPalette(8)}},
       Answer::kNone,
       Outcome::kChoices,
       "The 8 colours of eight.gpl are your choices. Now give the prototype"},
      {"choices of two palettes alone",
       {{"eight.gpl", gimpPalette(8)}, {"one.hex", bytesOf("ff0000\n")}},
       Answer::kNone,
       Outcome::kChoices,
       "The 8 colours of eight.gpl and the 1 colour of one.hex are your choices. Now give"},
      {"three palettes of choices with a pair",
       {{"a.gpl", gimpPalette(8)},
        kSheet,
        {"b.gpl", gimpPalette(3)},
        kPrototype,
        {"c.hex", bytesOf("ff0000\n")}},
       Answer::kNone,
       Outcome::kCounter,
       "The 8 colours of a.gpl, the 3 colours of b.gpl and the 1 colour of c.hex are your "
       "choices: select a part"},
      {"a whole colour table alone",
       {{"all.gpl", gimpPalette(256)}},
       Answer::kNone,
       Outcome::kRefused,
       "all.gpl is a palette file of a whole colour table: give it"},
      {"a palette that is none",
       {{"notes.hex", bytesOf("hello\n")}, kPrototype},
       Answer::kNone,
       Outcome::kRefused,
       "notes.hex has a line that is no colour"},
  };
  for (const auto& c : cases) {
    const Opening opening = opened(c.files, c.answer);
    // The finding is printed on failure, so a wrong outcome shows why the page refused.
    EXPECT_EQ(c.outcome, opening.outcome) << c.what << ": " << opening.finding;
    // A refusal speaks through `finding`; every other outcome through `note`.
    const std::string& said = c.outcome == Outcome::kRefused ? opening.finding : opening.note;
    EXPECT_TRUE(said.starts_with(c.begins)) << c.what << ": " << said;
  }
}

// The console's lines for the files as given: its progress, or its line for the refusal; none for
// what the console programs do not read, a palette file.
TEST(Opening, GivesTheConsolesLines) {
  // A pair gives counterpal's full progress, twenty lines for these files; a prototype alone gives
  // only the line for the sheet it writes.
  EXPECT_EQ(20u, opened({kSheet, kPrototype}).lines.size());
  EXPECT_EQ(ProgressLines{"Swatch sheet written: swatch_NEW.bmp"}, opened({kPrototype}).lines);
  // Three files are refused for their count, so the line is the argument-count message; two sheets
  // get as far as finding no prototype.
  EXPECT_EQ(ProgressLines{std::string(messageOf(Failure::kArgumentCount))},
            opened({kSheet, kSheet, kSheet}).lines);
  EXPECT_EQ(ProgressLines{std::string(messageOf(Failure::kNoPrototype))},
            opened({kSheet, kSheet}).lines);
  // A palette alone has no console line, since no console program reads palette files.
  EXPECT_TRUE(opened({{"all.gpl", gimpPalette(256)}}).lines.empty());
  // A whole colour table: counterpal's lines for the sheet painted with it.
  EXPECT_EQ(20u, opened({{"all.gpl", gimpPalette(256)}, kPrototype}).lines.size());
}

// Palettes of choices among the files come out; the places the page keeps are among the others.
TEST(Opening, TakesPalettesOfChoicesOutOfTheFilesGiven) {
  // The 8-colour GIMP file and the one-line hex list are palettes of choices and come out; the
  // 256-colour file is a whole table and stays with the sheet among the counter's files.
  const Opening opening = opened({{"a.gpl", gimpPalette(8)},
                                  kSheet,
                                  {"all.gpl", gimpPalette(256)},
                                  {"b.hex", bytesOf("ff0000\n")}});
  EXPECT_EQ(Outcome::kRefused, opening.outcome) << "a sheet and a whole table: no prototype";
  // Places among the files given: the sheet is file 1 and the whole table file 2.
  EXPECT_EQ((std::vector<std::size_t>{1, 2}), opening.counterFiles);
  ASSERT_EQ(2u, opening.choices.size());
  EXPECT_EQ("a.gpl", opening.choices[0].from);
  EXPECT_EQ("b.hex", opening.choices[1].from);

  const Opening counter = opened({{"a.gpl", gimpPalette(8)}, kSheet, kPrototype});
  EXPECT_EQ((std::vector<std::size_t>{1, 2}), counter.counterFiles);
  // The prototype is the second of the counter's files though it is third among those given.
  EXPECT_EQ(1u, counter.prototypeAt) << "among the counter's files";
  EXPECT_EQ(0u, counter.otherAt);
  EXPECT_EQ((std::vector<std::size_t>{0}), opened({kPrototype}).counterFiles);
  // A palette that is none refuses them all, whatever stands beside it.
  EXPECT_EQ(Outcome::kRefused, opened({{"notes.hex", bytesOf("hello\n")}, kPrototype}).outcome);
}

// Two prototypes refused together: each that is a counter on its own is offered to recolour.
TEST(Opening, OffersEachOfTwoPrototypesToRecolourAlone) {
  const File other8{"painted.bmp", eightBitSheet()};
  // Each 8-bit BMP is a counter on its own, so both places are offered beside the refusal.
  EXPECT_EQ((std::vector<std::size_t>{0, 1}),
            opened({other8, kPrototype}, Answer::kBothPrototypes).alone);
  EXPECT_EQ((std::vector<std::size_t>{0}), opened({kPrototype, kPrototype}).alone)
      << "one file given twice: once";
  // Two sheets: neither is a prototype, so nothing is offered.
  EXPECT_TRUE(opened({kSheet, kSheet}).alone.empty());
  EXPECT_TRUE(opened({kSheet, kPrototype}).alone.empty()) << "a pair: no refusal";
}

TEST(Opening, GivesWhatThePageShowsAndOffers) {
  // The counter counterpal writes from the same pair, to check the page's colours against.
  const ByteBuffer newCounter = transferOf(kSheet.bytes, kPrototype.bytes).output;
  const Opening pair = opened({kSheet, kPrototype});
  EXPECT_EQ(Start::kPair, pair.start);
  EXPECT_EQ(1u, pair.prototypeAt);
  EXPECT_EQ(0u, pair.otherAt);
  EXPECT_EQ(kSheet.bytes, pair.sheet) << "the sheet the downloads repaint";
  EXPECT_EQ(colourTableOf(kPrototype.bytes, {54}), pair.before);
  EXPECT_EQ(colourTableOf(newCounter, {54}), pair.table) << "the new counter's colours";
  // The tell-tale sheet is 64 pixels wide and 34 high.
  ASSERT_EQ(64u * 34u, pair.sheetPixels.size());
  EXPECT_EQ((colour::Rgb{5, 33 - 7, 0xA5}), pair.sheetPixels[7 * 64 + 5]) << "rows from the top";
  ASSERT_EQ(64u * 34u, pair.entries.size());
  // numberedPrototype's pixel at column c of stored row r is entry 3c + r.
  EXPECT_EQ(3 * 5 + (33 - 7), pair.entries[7 * 64 + 5]);
  EXPECT_EQ("", pair.unshown);

  const Opening alone = opened({kPrototype});
  EXPECT_EQ(Start::kPrototypeAlone, alone.start);
  EXPECT_TRUE(alone.sheet.empty()) << "a blank sheet";
  EXPECT_EQ(alone.before, alone.table) << "the prototype's own colours";
  EXPECT_EQ(64u * 34u, alone.sheetPixels.size()) << "the sheet counterpal-extract makes";

  const Opening palette = opened({{"all.gpl", gimpPalette(256)}, kPrototype});
  EXPECT_EQ(Start::kPalette, palette.start);
  EXPECT_EQ(1u, palette.prototypeAt);
  EXPECT_EQ(0u, palette.otherAt);
  // gimpPalette puts (40, 80, 120) at entry 40, and entry 40 is not among those the note lists, so
  // the palette sets it.
  EXPECT_EQ((colour::Rgb{40, 80, 120}), palette.table[40]) << "set by the palette";
  // Entry 1 differs in the palette but stays as the prototype has it, which is why the note's
  // first run is 0–1.
  EXPECT_EQ(palette.before[1], palette.table[1]) << "not carried: as the prototype has it";
  EXPECT_TRUE(palette.note.starts_with(
      "In all.gpl, entries 0\u20131, 128\u2013143 and 244\u2013250 differ"))
      << palette.note;

  const Opening choices = opened({kPrototype, {"eight.gpl", gimpPalette(8)}});
  ASSERT_EQ(1u, choices.choices.size());
  EXPECT_EQ("eight.gpl", choices.choices[0].from);
  EXPECT_EQ(8u, choices.choices[0].colours.size());
  EXPECT_EQ(
      "The 8 colours of eight.gpl are your choices: select a part of the counter and click "
      "one, or fit it to them.",
      choices.note);
  EXPECT_EQ("shade 7", choices.choices[0].names[7]);
  // Palettes of choices leave the counter as if the prototype had come alone.
  EXPECT_EQ(Start::kPrototypeAlone, choices.start);
}

// A prototype of another size makes a counter all the same: only its colour table is read. Its
// pixels cannot be shown, and the page says so.
TEST(Opening, SaysWhenItCannotShowThePixels) {
  ByteBuffer wide = numberedPrototype();
  // Only the width changes; the colour table stays where it is read, so the counter is still made.
  wide[19] = 1;  // 320 wide: the lowest byte is still 64
  const Opening opening = opened({kSheet, {"wide.bmp", wide}});
  ASSERT_EQ(Outcome::kCounter, opening.outcome) << opening.finding;
  EXPECT_TRUE(opening.entries.empty());
  // The reason names the file whose pixels could not be laid out.
  EXPECT_NE(std::string::npos, opening.unshown.find("wide.bmp")) << opening.unshown;
}

TEST(Opening, TakesAPaletteDroppedOnTheCounter) {
  // Every current entry is (1, 2, 3), so an entry the palette does not set is plain to see.
  ColourTable current;
  current.fill({1, 2, 3});
  const Palette whole = paletteOn({"all.gpl", gimpPalette(256)}, current);
  ASSERT_TRUE(whole.table.has_value());
  // gimpPalette's entry 2 is (2, 4, 6), laid into the table.
  EXPECT_EQ((colour::Rgb{2, 4, 6}), (*whole.table)[2]);
  EXPECT_EQ((colour::Rgb{1, 2, 3}), (*whole.table)[0]) << "not carried";
  // Entry 1 of the palette is the colour it has now: only the others are named.
  EXPECT_TRUE(whole.note.starts_with("In all.gpl, entries 0, 128\u2013143 and 244\u2013250 differ"))
      << whole.note;

  const std::vector<std::uint8_t> eight = gimpPalette(8);
  // Eight colours are too few for a whole table, so they come back as choices and no table.
  const Palette choices = paletteOn({"eight.gpl", eight}, current);
  EXPECT_FALSE(choices.table.has_value());
  ASSERT_EQ(1u, choices.choices.size());
  EXPECT_EQ(8u, choices.choices[0].colours.size());
  EXPECT_EQ(
      "The 8 colours of eight.gpl are your choices: select a part of the counter and click "
      "one, or fit it to them.",
      choices.note);

  const ByteBuffer junk = bytesOf("hello\n");
  EXPECT_TRUE(paletteOn({"notes.hex", junk}, current).finding.starts_with("notes.hex has a line"));
}

}  // namespace
}  // namespace counterpal::opening
