/*
 * Tests the palette reader and writer against one 256-entry table whose every channel differs
 * between neighbours. Helpers build file text line by line, and each test either writes the table
 * and checks exact bytes, reads files other programs produce, or compares a refusal's full
 * sentence. A written file is also read back, so writer and reader are checked against each other.
 * Table-sized readings are compared through tableOf; palettes of other sizes are compared through
 * reading.colours and reading.names.
 */
#include "formats/palette_files.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace counterpal::palette {
namespace {

// Entry n is (n, 255 - n, n * 7 mod 256): every channel differs between neighbours.
Colours numbered() {
  Colours colours;
  for (std::size_t n = 0; n < kColours; ++n) {
    // The uint8_t cast wraps n * 7, matching rgb's n * 7 % 256: entry 255 gives 1785 - 6 * 256 =
    // 249, the "255   0 249" the writing test expects.
    colours[n] = {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(255 - n),
                  static_cast<std::uint8_t>(n * 7)};
  }
  return colours;
}

// Copies the text byte for byte, so the cases below can hold any bytes, including a NUL.
ByteBuffer bytesOf(std::string_view text) {
  return {text.begin(), text.end()};
}

std::string textOf(const ByteBuffer& bytes) {
  return {bytes.begin(), bytes.end()};
}

// 256 lines made by `line(n)` for entry n, after `header`, each ended by `end`.
std::string lines(const std::string& header, const std::function<std::string(int)>& line,
                  const std::string& end = "\n", int count = 256) {
  // Every line gets `end`, the last one too, so a file without a final line end must append its
  // last line separately.
  std::string text = header;
  for (int n = 0; n < count; ++n) text += line(n) + end;
  return text;
}

std::string rgb(int n) {
  // Gives entry n of numbered() as text, e.g. rgb(2) is "2 253 14".
  return std::to_string(n) + " " + std::to_string(255 - n) + " " + std::to_string(n * 7 % 256);
}

TEST(PaletteFiles, WritesEachFormatAsItsReadersExpect) {
  const ByteBuffer gpl = write(Format::kGimp, numbered(), "counter_NEW");
  // A GIMP line puts each channel right-aligned in three places, then a tab and the entry number
  // when no names are given.
  EXPECT_TRUE(textOf(gpl).starts_with(
      "GIMP Palette\nName: counter_NEW\nColumns: 16\n#\n  0 255   0\t0\n  1 254   7\t1\n"));
  EXPECT_TRUE(textOf(gpl).ends_with("255   0 249\t255\n"));

  const ByteBuffer pal = write(Format::kJasc, numbered(), "ignored");
  // JASC lines end in CR LF, and single spaces separate the numbers.
  EXPECT_TRUE(textOf(pal).starts_with("JASC-PAL\r\n0100\r\n256\r\n0 255 0\r\n1 254 7\r\n"));
  EXPECT_TRUE(textOf(pal).ends_with("\r\n255 0 249\r\n"));

  const ByteBuffer act = write(Format::kPhotoshop, numbered(), "ignored");
  // 256 * 3 bytes: the writer adds no count after the colours.
  ASSERT_EQ(768u, act.size());
  EXPECT_EQ((ByteBuffer{0, 255, 0, 1, 254, 7}), ByteBuffer(act.begin(), act.begin() + 6));

  const ByteBuffer hex = write(Format::kHex, numbered(), "ignored");
  EXPECT_TRUE(textOf(hex).starts_with("00ff00\n01fe07\n"));
  // Seven bytes a colour: six lowercase hex digits and a line feed.
  EXPECT_EQ(256u * 7, hex.size());
}

TEST(PaletteFiles, GivesAColourTakenFromANamedChoiceItsNameInAGimpPalette) {
  Colours colours = numbered();
  // Entries 40 and 41 take the colour of two named choices; entry 42 takes the colour of the
  // choice whose name is empty.
  colours[40] = {212, 175, 55};
  colours[41] = {212, 175, 55};
  colours[42] = {1, 2, 3};
  // Two choices of one colour: the first's name; an unnamed choice names nothing; a name cannot
  // end its line.
  const std::vector<colour::Rgb> choices{{9, 9, 9}, {212, 175, 55}, {212, 175, 55}, {1, 2, 3}};
  const std::vector<std::string> names{"Ink", "Old gold", "Brass", ""};
  std::vector<std::string> named = namesOf(colours, choices, names);
  ASSERT_EQ(kColours, named.size());
  // Both equal entries get the first equal choice's name; "Brass" is never used.
  EXPECT_EQ("Old gold", named[40]);
  EXPECT_EQ("Old gold", named[41]);
  EXPECT_EQ("", named[42]);
  EXPECT_EQ("", named[9]) << "entry 9 is (9, 246, 63), no choice's colour";
  // A name holding a line break is written with a space in its place.
  named[43] = "Line\nbreak";
  const std::string gpl = textOf(write(Format::kGimp, colours, "counter_NEW", named));
  EXPECT_NE(std::string::npos, gpl.find("\n212 175  55\tOld gold\n212 175  55\tOld gold\n"));
  // An entry without a name falls back to its entry number.
  EXPECT_NE(std::string::npos, gpl.find("\n  1   2   3\t42\n"));
  EXPECT_NE(std::string::npos, gpl.find("\tLine break\n"));
  // Names with spaces, tabs or replaced breaks must not disturb reading the colours back.
  const Reading reading = read("counter_NEW.gpl", bytesOf(gpl));
  EXPECT_FALSE(reading.problem);
  EXPECT_EQ(colours, tableOf(reading));
}

// What palette sites and editors put on the clipboard.
TEST(PaletteFiles, ReadsTheColoursOfAListOfHexValues) {
  using Colours = std::vector<colour::Rgb>;
  const Colours redGreenBlue{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  const struct {
    const char* text;
    Colours colours;
  } cases[] = {
      {"#ff0000\n#00ff00\n#0000ff\n", redGreenBlue},
      {"ff0000, 00FF00, 0x0000ff", redGreenBlue},
      {"Red: #ff0000; green: #00ff00 (and #0000ff)", redGreenBlue},
      {"#ff0000\r\n0X00ff00\r\n#0000FF", redGreenBlue},
      {"#ff00001 ff000 #gg0000 rgb(1,2,3) deadbeef", {}},
      {"", {}},
  };
  // The fifth case holds seven, five and eight hex digits, a non-hex digit and an rgb() form, and
  // none of them is taken; empty text gives no colours either.
  for (const auto& c : cases) EXPECT_EQ(c.colours, coloursInText(c.text)) << c.text;
}

TEST(PaletteFiles, ReadsBackWhatItWrites) {
  for (const Format format : {Format::kGimp, Format::kJasc, Format::kPhotoshop, Format::kHex}) {
    // The name's extension, from extensionOf, is what tells read which format to expect.
    const std::string name = std::string("counter_NEW") + std::string(extensionOf(format));
    const Reading reading = read(name, write(format, numbered(), "counter_NEW"));
    EXPECT_FALSE(reading.problem) << name << ": " << findingOf(name, reading);
    EXPECT_EQ(numbered(), tableOf(reading)) << name;
  }
}

// What these formats allow in the wild.
TEST(PaletteFiles, ReadsWhatOtherProgramsWrite) {
  // The same colours as numbered(), three bytes each, in a 768-byte .act with no count.
  std::string act(768, '\0');
  for (int n = 0; n < 256; ++n) {
    act[3 * static_cast<std::size_t>(n)] = static_cast<char>(n);
    act[3 * static_cast<std::size_t>(n) + 1] = static_cast<char>(255 - n);
    act[3 * static_cast<std::size_t>(n) + 2] = static_cast<char>(n * 7);
  }
  // The .act count is the first two of the four bytes after the colours, high byte first: 01 00
  // gives 256, and the refusals below show 01 01 giving 257.
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"crlf, comments, names.gpl",
       lines(
           "GIMP Palette\r\nName: Counter colours\r\nColumns: 8\r\n# made by hand\r\n\r\n",
           [](int n) { return rgb(n) + "\tshade " + std::to_string(n); }, "\r\n")},
      {"tabs and no names.gpl", lines("\xEF\xBB\xBFGIMP Palette\n#\n",
                                      [](int n) {
                                        // Tabs, not spaces, separate the channels, and the header
                                        // has three bytes before "GIMP Palette" and no Name or
                                        // Columns lines.
                                        return std::string("\t") + std::to_string(n) + "\t" +
                                               std::to_string(255 - n) + "\t" +
                                               std::to_string(n * 7 % 256);
                                      })},
      {"no line end at the end.gpl", lines("GIMP Palette\n", rgb) + "# the end"},
      {"lf.pal", lines("JASC-PAL\n0100\n256\n", rgb)},
      {"with alpha.pal",
       lines(
           "JASC-PAL\r\n0100\r\n256\r\n", [](int n) { return rgb(n) + " 255"; }, "\r\n")},
      {"hashes and blank lines.hex", lines("\n",
                                           [](int n) {
                                             // Takes entry n's six digits at offset n * 7 of the
                                             // written hex file; this CR LF plus the "\n" that
                                             // lines adds leave a blank line after every colour.
                                             return std::string("#") +
                                                    textOf(write(Format::kHex, numbered(), ""))
                                                        .substr(static_cast<std::size_t>(n) * 7,
                                                                6) +
                                                    "\r\n";
                                           })},
      {"counted.act", act + std::string{'\x01', '\x00', '\xff', '\xff'}},
      {"no extension", lines("GIMP Palette\n", rgb)},
      {"UPPER CASE.GPL", lines("GIMP Palette\n", rgb)},
  };
  // "no extension" must be recognised by its first line, and "UPPER CASE.GPL" by an extension in
  // capitals.
  for (const auto& c : cases) {
    const Reading reading = read(c.name, bytesOf(c.text));
    EXPECT_FALSE(reading.problem) << c.name << ": " << findingOf(c.name, reading);
    EXPECT_EQ(numbered(), tableOf(reading)) << c.name;
  }
}

// Palettes artists keep and share, of other sizes than a colour table: colours to choose from.
TEST(PaletteFiles, ReadsAPaletteOfAnySizeAsChoicesWithTheirNames) {
  // Eighty bytes, cut to kLongestName (64).
  const std::string longName(80, 'n');
  // 63 bytes of 'a' then a two-byte character: cut before it, not inside it.
  const std::string wideName = std::string(63, 'a') + "\xC3\xA9tc";
  // someNames checks only the first names of each case; the 1024 and .act cases check none.
  const struct {
    const char* name;
    std::string text;
    std::size_t count;
    std::vector<std::string> someNames;  // the first ones
  } cases[] = {
      {"eight.gpl",
       "GIMP Palette\nName: Eight\nColumns: 4\n#\n  0   0   0\tInk\n255 255 255  Paper white\n"
       "200  30  30\t<b>Red</b>\n 30  30 200\n 10 200  10\tGreen\n  1   2   3\n  4   5   6\n"
       "  7   8   9\tLast\n",
       8,
       {"Ink", "Paper white", "<b>Red</b>", "", "Green"}},
      {"thirty-two.pal", lines("JASC-PAL\r\n0100\r\n32\r\n", rgb, "\r\n", 32), 32, {"", ""}},
      // A JASC line's fourth number is an alpha, not a name.
      {"with alpha.pal",
       lines(
           "JASC-PAL\r\n0100\r\n3\r\n", [](int n) { return rgb(n) + " 255"; }, "\r\n", 3),
       3,
       {"", "", ""}},
      {"one.hex", "ff8800\n", 1, {""}},
      {"a thousand and twenty-four.hex",
       lines(
           "", [](int n) { return n % 2 == 0 ? "#102030" : "abcdef"; }, "\n", 1024),
       1024,
       {}},
      {"counted.act", std::string(768, '\x07') + std::string{'\0', '\x10', '\xff', '\xff'}, 16, {}},
      {"long names.gpl",
       "GIMP Palette\n1 2 3 " + longName + "\n4 5 6\t" + wideName + "\n",
       2,
       {std::string(64, 'n'), std::string(63, 'a')}},
  };
  for (const auto& c : cases) {
    const Reading reading = read(c.name, bytesOf(c.text));
    ASSERT_FALSE(reading.problem) << c.name << ": " << findingOf(c.name, reading);
    EXPECT_EQ(c.count, reading.colours.size()) << c.name;
    EXPECT_EQ(c.count, reading.names.size()) << c.name;
    for (std::size_t i = 0; i < c.someNames.size(); ++i) {
      EXPECT_EQ(c.someNames[i], reading.names[i]) << c.name << " " << i;
    }
    // Only the 256-colour count gives a whole table; 8, 32, 3, 1, 1024, 16 and 2 do not.
    EXPECT_EQ(c.count == kColours, tableOf(reading).has_value()) << c.name;
  }
  // cases[2] is the JASC file with a fourth number; its third colour must be rgb(2) exactly, so
  // the 255 after it was not taken as a channel.
  const Reading alpha = read(cases[2].name, bytesOf(cases[2].text));
  EXPECT_EQ((colour::Rgb{2, 253, 14}), alpha.colours[2]) << rgb(2);
  // A name may hold two spaces before it, markup, or follow a line with no name, without shifting
  // the colours: the eighth colour is still the last line's.
  const Reading eight = read(cases[0].name, bytesOf(cases[0].text));
  EXPECT_EQ((colour::Rgb{200, 30, 30}), eight.colours[2]);
  EXPECT_EQ((colour::Rgb{7, 8, 9}), eight.colours[7]);
}

TEST(PaletteFiles, RefusesWhatIsNoPalette) {
  // Line problems close with kMend; empty, miscounted or cut files close with kAgain.
  const std::string kMend = "Mend that line, or export the palette again from your paint program.";
  const std::string kAgain = "Export the palette again from your paint program.";
  const std::string gpl = lines("GIMP Palette\n", rgb);
  // An empty .gpl and a .pal that is not JASC are refused as unknown kinds, not as empty files. A
  // header with no colours is "no colour", and so is an .act whose count is 0. A minus sign makes
  // the line no colour rather than a value too large.
  const struct {
    const char* name;
    std::string text;
    std::string finding;
  } cases[] = {
      {"notes.txt", "hello",
       "notes.txt is not a palette file this page reads: a GIMP palette (.gpl), a JASC palette "
       "(.pal), a Photoshop colour table (.act) or a list of rrggbb lines (.hex). Export the "
       "palette from your paint program as one of these."},
      {"empty.gpl", "",
       "empty.gpl is not a palette file this page reads: a GIMP palette (.gpl), a JASC palette "
       "(.pal), a Photoshop colour table (.act) or a list of rrggbb lines (.hex). Export the "
       "palette from your paint program as one of these."},
      {"microsoft.pal", std::string("RIFF\x10\0\0\0PAL data", 16),
       "microsoft.pal is not a palette file this page reads: a GIMP palette (.gpl), a JASC "
       "palette (.pal), a Photoshop colour table (.act) or a list of rrggbb lines (.hex). Export "
       "the palette from your paint program as one of these."},
      {"no colours.gpl", "GIMP Palette\nName: nothing yet\n#\n",
       "no colours.gpl holds no colour. " + kAgain},
      {"too long.hex",
       lines(
           "", [](int) { return "ffffff"; }, "\n", 1025),
       "too long.hex holds 1025 colours; a palette to choose from holds at most 1024, and a whole "
       "colour table 256. Export a smaller palette from your paint program."},
      {"bright.gpl", gpl.substr(0, gpl.find("\n3 ")) + "\n3 252 300\n",
       "bright.gpl has the value 300 on line 5; red, green and blue go from 0 to 255. " + kMend},
      {"words.gpl", "GIMP Palette\n0 0 zero\n",
       "words.gpl has a line that is no colour: line 2, \"0 0 zero\"; a colour is red, green "
       "and blue. " +
           kMend},
      {"negative.pal", "JASC-PAL\n0100\n256\n-1 0 0\n",
       "negative.pal has a line that is no colour: line 4, \"-1 0 0\"; a colour is red, green "
       "and blue. " +
           kMend},
      {"miscounted.pal", lines("JASC-PAL\n0100\n255\n", rgb),
       "miscounted.pal says it holds 255 colours but has 256. " + kAgain},
      {"cut.act", std::string(700, 'x'),
       "cut.act is 700 bytes long; a Photoshop colour table is 768 bytes, or 772 with its count. " +
           kAgain},
      {"overcounted.act", std::string(768, 'x') + std::string{'\x01', '\x01', '\xff', '\xff'},
       "overcounted.act says it holds 257 colours but has 256. " + kAgain},
      {"zero.act", std::string(768, 'x') + std::string{'\0', '\0', '\xff', '\xff'},
       "zero.act holds no colour. " + kAgain},
      {"odd.hex", "ff00ff\nff00f\n",
       "odd.hex has a line that is no colour: line 2, \"ff00f\"; a colour is red, green and "
       "blue. " +
           kMend},
  };
  // Each case must carry a problem, and its finding must match word for word.
  for (const auto& c : cases) {
    const Reading reading = read(c.name, bytesOf(c.text));
    EXPECT_TRUE(reading.problem) << c.name;
    EXPECT_EQ(c.finding, findingOf(c.name, reading)) << c.name;
  }
}

TEST(PaletteFiles, NamesTheEntriesItCouldNotChange) {
  Colours given = numbered();
  const Colours current = numbered();
  // Differences in entries 2 to 5 are never named.
  const std::vector<int> changeable = {2, 3, 4, 5};
  EXPECT_EQ("", keptEntriesNote("p.gpl", given, current, changeable));
  given[3] = {1, 2, 3};  // changeable: not named
  // Entry 3 differs but is changeable, so the note stays empty.
  EXPECT_EQ("", keptEntriesNote("p.gpl", given, current, changeable));
  given[0] = {1, 2, 3};
  // One entry takes the singular wording: "entry", "differs", "was", "it".
  EXPECT_EQ(
      "In p.gpl, entry 0 differs from the prototype's and was left as the prototype has "
      "it: the swatch sheet does not carry it, so counterpal could not make such a counter.",
      keptEntriesNote("p.gpl", given, current, changeable));
  // Neighbouring entries join into ranges with an en dash (0–1, 7–9). The ranges are listed with
  // commas and "and", and the wording turns plural.
  given[1] = given[7] = given[8] = given[9] = given[255] = {9, 9, 9};
  EXPECT_EQ(
      "In p.gpl, entries 0\u20131, 7\u20139 and 255 differ from the prototype's and were "
      "left as the prototype has them: the swatch sheet does not carry them, so counterpal "
      "could not make such a counter.",
      keptEntriesNote("p.gpl", given, current, changeable));
}

}  // namespace
}  // namespace counterpal::palette
