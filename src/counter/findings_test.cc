/*
 * Checks that each plain-words finding fits what the counter check reports. Each table case first
 * asserts the failure that checkCounters or checkPrototype gives for a crafted pair or lone file,
 * then compares the text findingOf builds from that failure and the named inputs. The crafted
 * files are copies of the shared sheet and prototype, changed by withField, withByte and cutTo.
 * The step sentences are constants appended to each expected text, so one step's wording lives in
 * one place. Separate tests cover the texts for files the page could not read, for two prototypes,
 * and for a PNG sheet given without its prototype.
 */
#include "counter/findings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "counter/check.h"
#include "counter/test_counters.h"

namespace counterpal {
namespace {

using testing::cutTo;
using testing::withByte;

// Built once and shared by every test; each case changes a copy of them, so they stay as built for
// later cases.
const ByteBuffer kSheet = testing::tellTaleSheet();
const ByteBuffer kPrototype = testing::numberedPrototype();

// Takes the buffer by value and returns the changed copy, writing `value` low byte first into
// `width` bytes from `offset`; at() throws rather than write past the end. Example: -34 as uint32
// is 0xFFFFFFDE, written DE FF FF FF at byte 22, the top-down height of a case below.
ByteBuffer withField(ByteBuffer buffer, std::size_t offset, std::uint32_t value, int width = 4) {
  for (int i = 0; i < width; ++i) {
    buffer.at(offset + static_cast<std::size_t>(i)) = static_cast<std::uint8_t>(value >> (8 * i));
  }
  return buffer;
}

// The steps that close a finding, each after a single space; expected findings append them, so a
// step's wording is written once.
const std::string kSaveSheet =
    "Save the swatch sheet as a 24-bit BMP without alpha (see Saving from your paint program).";
const std::string kGivePrototype =
    "Give the game's own 8-bit counter.bmp as the prototype (the copy you kept, if this one was "
    "changed).";
const std::string kGiveBoth =
    "Give the swatch sheet as a 24-bit BMP (see Saving from your paint program) and the "
    "prototype, the game's 8-bit counter.bmp.";
const std::string kCopyAgain = "It was cut off, perhaps while copying: copy or save it again.";
const std::string kSaveAgain =
    "Open it in your paint program and save it again as BMP (see Saving from your paint "
    "program).";
const std::string kKeepSize =
    "Paint on a sheet that counterpal-extract made from the prototype, and keep its size.";
const std::string kSave256 =
    "Save it with all 256 colours (see Saving from your paint program), or take the game's own "
    "counter.bmp again.";

// Cuts `text` to the expected finding's length, so a test compares the quoted numbers and leaves
// out the step that follows. A shorter text stays whole, and so fails the comparison.
std::string beginningOf(const std::string& text, const std::string& as_long_as) {
  return text.substr(0, as_long_as.size());
}

// A pair the counter check refuses, the failure it gives and the finding expected.
struct RefusedPair {
  // `what` labels the assertion messages; `first` and `second` are given to findingOf as a.bmp and
  // b.bmp.
  const char* what;
  ByteBuffer first;
  ByteBuffer second;
  Failure failure;
  std::string finding;
};

// Each row is a pair the counter check refuses; the finding names the file, what was found, what
// is needed and the step to take, and the failure is the one the check gives, so the two cannot
// drift apart.
TEST(FindingOf, SaysWhatTheCheckFoundInPlainWords) {
  // The quoted numbers follow the standard 54-byte header. 3711 is 54 plus the 3657 bytes from the
  // pixel start through the red byte of the last single swatch, and 1078 is 54 plus a colour table
  // of 256 four-byte entries. 512, 272, 320 and -34 are written into the width and height fields
  // at bytes 18 and 22.
  const RefusedPair cases[] = {
      {"empty",
       {},
       kPrototype,
       Failure::kFirstNotBitmap,
       "a.bmp is empty: it holds no picture. " + kCopyAgain},
      {"a PNG",
       {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'},
       kPrototype,
       Failure::kFirstNotBitmap,
       "a.bmp is a PNG picture, not a BMP file. " + kGiveBoth},
      {"a TIFF",
       {'M', 'M', 0, '*', 0, 0, 0, 8},
       kPrototype,
       Failure::kFirstNotBitmap,
       "a.bmp is a TIFF picture, not a BMP file. " + kGiveBoth},
      // Two letters of a TIFF's signature are not a TIFF.
      {"MM and more",
       {'M', 'M', 'A', ' ', 'n', 'o', 't', 'e'},
       kPrototype,
       Failure::kFirstNotBitmap,
       "a.bmp does not begin with \"BM\": it is not a BMP file. " + kGiveBoth},
      {"not a bitmap",
       kSheet,
       {'h', 'e', 'l', 'l', 'o'},
       Failure::kSecondNotBitmap,
       "b.bmp does not begin with \"BM\": it is not a BMP file. " + kGiveBoth},
      {"512x272", withField(withField(kSheet, 18, 512), 22, 272), kPrototype,
       Failure::kFirstNotCounter,
       "a.bmp is 512\u00d7272 pixels; a counter is 64\u00d734. " + kKeepSize},
      {"top-down", kSheet, withField(kPrototype, 22, static_cast<std::uint32_t>(-34)),
       Failure::kSecondNotCounter,
       "b.bmp is stored top-down (its height is -34); a counter is stored bottom-up, as paint "
       "programs save a BMP. " +
           kSaveAgain},
      {"only a signature",
       {'B', 'M'},
       kPrototype,
       Failure::kFirstNotCounter,
       "a.bmp ends after 2 bytes, inside its header. " + kCopyAgain},
      {"a sheet 320 wide", withField(kSheet, 18, 320), kPrototype, Failure::kFirstNotCounter,
       "a.bmp is 320\u00d734 pixels; a counter is 64\u00d734. " + kKeepSize},
      {"an unknown header", kPrototype, testing::tellTaleSheet({.infoHeaderSize = 64}),
       Failure::kSecondNotCounter,
       "b.bmp has an information header of 64 bytes, a kind the tool cannot read; it reads those "
       "of 40, 52, 56, 108 and 124. " +
           kSaveAgain},
      {"a compressed sheet", withField(kSheet, 30, 3), kPrototype, Failure::kFirstNotCounter,
       "a.bmp is compressed (compression 3); the swatch sheet must be saved uncompressed. " +
           kSaveSheet},
      {"pixels inside the headers", withField(kSheet, 10, 40), kPrototype,
       Failure::kFirstNotCounter,
       "a.bmp says its pixels begin at byte 40, inside its headers, which end at byte 54: the "
       "file is damaged. " +
           kSaveAgain},
      {"a sheet cut short", cutTo(kSheet, 3000), kPrototype, Failure::kFirstNotCounter,
       "a.bmp ends after 3000 bytes; the swatch sheet's last swatch pixel ends at byte 3711. " +
           kCopyAgain},
      {"a table of 200 entries", kSheet, testing::numberedPrototype({.tableEntries = 200}),
       Failure::kSecondNotCounter,
       "b.bmp has a colour table of 200 entries; a prototype needs all 256. " + kSave256},
      {"a prototype cut short", kSheet, cutTo(kPrototype, 1000), Failure::kSecondNotCounter,
       "b.bmp ends after 1000 bytes, inside its colour table, which ends at byte 1078. " +
           kCopyAgain},
      {"32 bits beside 8", withByte(kSheet, 28, 32), kPrototype, Failure::kNoSwatchSheet,
       "a.bmp has 32 bits per pixel (an alpha channel); the swatch sheet needs 24. " + kSaveSheet},
      {"two prototypes", kPrototype, kPrototype, Failure::kNoSwatchSheet,
       "a.bmp and b.bmp both have 8 bits per pixel, as a prototype has; the swatch sheet needs "
       "24. " +
           kSaveSheet},
      {"4 bits beside 24", kSheet, withByte(kPrototype, 28, 4), Failure::kNoPrototype,
       "b.bmp has 4 bits per pixel (16 colours); the prototype needs 8. " + kGivePrototype},
      {"two sheets", kSheet, kSheet, Failure::kNoPrototype,
       "a.bmp and b.bmp both have 24 bits per pixel, as a swatch sheet has; the prototype needs "
       "8. " +
           kGivePrototype},
  };
  for (const auto& c : cases) {
    // The first case whose failure differs ends the test, with its label in the message.
    ASSERT_EQ(c.failure, checkCounters(c.first, c.second)) << c.what;
    // Named in the order the pair was checked, as findingOf takes them.
    const NamedInput inputs[] = {{"a.bmp", c.first}, {"b.bmp", c.second}};
    EXPECT_EQ(c.finding, findingOf(c.failure, inputs)) << c.what;
  }
}

// A file of the wrong size is told the step for what it was meant as: a prototype to give the
// game's own counter, a sheet to keep its size. Alone or beside the other, in either order.
TEST(FindingOf, GivesEachFileOfTheWrongSizeItsOwnStep) {
  // Each is one pixel over the counter's 64×34: width 65 at byte 18 or height 35 at byte 22, on a
  // prototype or on a sheet.
  const ByteBuffer wide = withField(kPrototype, 18, 65);
  const ByteBuffer high = withField(kPrototype, 22, 35);
  const ByteBuffer wideSheet = withField(kSheet, 18, 65);
  const ByteBuffer highSheet = withField(kSheet, 22, 35);
  const struct {
    const char* what;
    std::vector<ByteBuffer> files;
    std::string step;
  } cases[] = {
      {"a prototype 65 wide, alone", {wide}, kGivePrototype},
      {"a prototype 35 high, alone", {high}, kGivePrototype},
      {"a prototype 65 wide, after the sheet", {kSheet, wide}, kGivePrototype},
      {"a prototype 35 high, before the sheet", {high, kSheet}, kGivePrototype},
      {"a sheet 65 wide, before the prototype", {wideSheet, kPrototype}, kKeepSize},
      {"a sheet 35 high, after the prototype", {kPrototype, highSheet}, kKeepSize},
  };
  for (const auto& c : cases) {
    std::vector<NamedInput> inputs;
    for (const ByteBuffer& file : c.files) inputs.push_back({"f.bmp", file});
    // One file is checked as a prototype alone, two as a pair in the listed order. Every file is
    // named f.bmp, since only the step is compared.
    const std::optional<Failure> failure =
        c.files.size() == 1 ? checkPrototype(c.files[0]) : checkCounters(c.files[0], c.files[1]);
    ASSERT_TRUE(failure.has_value()) << c.what;
    const std::string finding = findingOf(*failure, inputs);
    // The step is matched with its leading space, so it must stand as a sentence of its own; what
    // comes before it depends on the file and the order.
    EXPECT_TRUE(finding.ends_with(" " + c.step)) << c.what << ": " << finding;
  }
}

// Findings that quote an offset or a count take it from the file's own header, so each is
// checked for the classic header and the longest one paint programs write. The steps that follow
// are the table's above.
TEST(FindingOf, QuotesTheFilesOwnOffsetsWhateverTheHeaderSize) {
  // 40 is the classic header and 124 the longest the tool reads; every offset quoted below moves
  // with the header size.
  for (const std::uint32_t header : {40u, 124u}) {
    const ByteBuffer sheet = testing::tellTaleSheet({.infoHeaderSize = header});
    const ByteBuffer prototype = testing::numberedPrototype({.infoHeaderSize = header});
    // The headers end at 14 plus the information header: 54 or 138.
    const std::string headersEnd = std::to_string(14 + header);
    // The 1024-byte colour table then ends at 1078 or 1162.
    const std::string tableEnd = std::to_string(14 + header + 1024);
    // The last swatch byte lies 3657 bytes past the pixel start: at 3711 or 3795, and 100 more
    // with the gap. The gapped sheet thus shows that the offset comes from the file's pixel-data
    // offset, not from the end of its headers.
    const RefusedPair cases[] = {
        {"a sheet cut short", cutTo(sheet, 3000), prototype, Failure::kFirstNotCounter,
         "a.bmp ends after 3000 bytes; the swatch sheet's last swatch pixel ends at byte " +
             std::to_string(14 + header + 3657) + "."},
        {"a sheet cut short, its pixels 100 bytes after its headers",
         cutTo(testing::tellTaleSheet({.infoHeaderSize = header, .gap = 100}), 3000), prototype,
         Failure::kFirstNotCounter,
         "a.bmp ends after 3000 bytes; the swatch sheet's last swatch pixel ends at byte " +
             std::to_string(14 + header + 100 + 3657) + "."},
        {"pixels inside the headers", withField(sheet, 10, 40), prototype,
         Failure::kFirstNotCounter,
         "a.bmp says its pixels begin at byte 40, inside its headers, which end at byte " +
             headersEnd + ": the file is damaged."},
        {"a compressed sheet", withField(sheet, 30, 1), prototype, Failure::kFirstNotCounter,
         "a.bmp is compressed (compression 1); the swatch sheet must be saved uncompressed."},
        {"a prototype cut short", sheet, cutTo(prototype, 1000), Failure::kSecondNotCounter,
         "b.bmp ends after 1000 bytes, inside its colour table, which ends at byte " + tableEnd +
             "."},
        {"a table of 200 entries", sheet,
         testing::numberedPrototype({.infoHeaderSize = header, .tableEntries = 200}),
         Failure::kSecondNotCounter,
         "b.bmp has a colour table of 200 entries; a prototype needs all 256. " + kSave256},
        {"a sheet 0 rows high", withField(sheet, 22, 0), prototype, Failure::kFirstNotCounter,
         "a.bmp is 64\u00d70 pixels; a counter is 64\u00d734."},
        // BI_BITFIELDS stands right after the two-byte depth: it is no part of it.
        {"32 bits with bit fields", withField(withByte(sheet, 28, 32), 30, 3), prototype,
         Failure::kNoSwatchSheet,
         "a.bmp has 32 bits per pixel (an alpha channel); the swatch sheet needs 24."},
        {"neither file 24-bit", withByte(sheet, 28, 32), withByte(prototype, 28, 16),
         Failure::kNoSwatchSheet,
         "a.bmp has 32 bits per pixel (an alpha channel); the swatch sheet needs 24. "
         "b.bmp has 16 bits per pixel; the swatch sheet needs 24."},
    };
    for (const auto& c : cases) {
      ASSERT_EQ(c.failure, checkCounters(c.first, c.second)) << c.what << ", header " << header;
      const NamedInput inputs[] = {{"a.bmp", c.first}, {"b.bmp", c.second}};
      // Only the part up to the expected length is compared; the steps after it are those of the
      // first table.
      EXPECT_EQ(c.finding, beginningOf(findingOf(c.failure, inputs), c.finding))
          << c.what << ", header " << header;
    }
    // 1070 lies inside the colour table for either header, which runs from 54 to 1078 or from 138
    // to 1162. Given alone, the whole text is compared, step included.
    const ByteBuffer cut = cutTo(prototype, 1070);
    const NamedInput alone[] = {{"p.bmp", cut}};
    std::string expected =
        "p.bmp ends after 1070 bytes, inside its colour table, which ends at byte " + tableEnd;
    expected += ". " + kCopyAgain;
    // The failure is passed in directly, not taken from checkPrototype.
    EXPECT_EQ(expected, findingOf(Failure::kFirstNotCounter, alone))
        << "a prototype alone, header " << header;
  }
}

TEST(UnreadFindingOf, SaysWhyThePageReadNoFile) {
  // 256'000'000 is told as 256 MB, so sizes are shown in millions and thousand millions of bytes,
  // with at most one decimal and no ".0": 1'200'000'000 is 1.2 GB, 2'147'483'648 is 2.1 GB,
  // 300'000'000 is 300 MB.
  constexpr std::uint64_t kLargest = 256'000'000;
  const std::string check =
      ", and a counter is a few kilobytes. Check that it is the file you meant; the counterpal "
      "program reads a file of any size.";
  EXPECT_EQ(
      "big.bmp is 1.2 GB, more than this page can hold (it takes files of up to 256 MB)" + check,
      unreadFindingOf("big.bmp", 1'200'000'000, kLargest));
  EXPECT_EQ("b is 2.1 GB, more than this page can hold (it takes files of up to 256 MB)" + check,
            unreadFindingOf("b", 2'147'483'648, kLargest));
  EXPECT_EQ("b is 300 MB, more than this page can hold (it takes files of up to 256 MB)" + check,
            unreadFindingOf("b", 300'000'000, kLargest));
  // Rounded before the unit is chosen.
  EXPECT_EQ("b is 1 GB, more than this page can hold (it takes files of up to 256 MB)" + check,
            unreadFindingOf("b", 999'960'000, kLargest));
  // 999'940'000 is 999.94 million, which rounds to 999.9 and stays in MB; 999'960'000 above rounds
  // to 1000.0 and is told as 1 GB.
  EXPECT_EQ("b is 999.9 MB, more than this page can hold (it takes files of up to 256 MB)" + check,
            unreadFindingOf("b", 999'940'000, kLargest));
  // No size means the browser's read failed; the text quotes no limit and asks for the file again.
  EXPECT_EQ(
      "This browser could not read b to its end (it may have been moved or changed since "
      "you gave it). Give it again.",
      unreadFindingOf("b", std::nullopt, kLargest));
}

TEST(TwoPrototypesFinding, NamesBothAndSaysTheSheetIsMissing) {
  // Both texts end in the same missing-sheet sentence; only the opening tells the same file given
  // twice (`identical` true) from two prototypes.
  const std::string missing =
      ". A swatch sheet is missing: give the sheet you painted (or the swatch_NEW.bmp that "
      "counterpal-extract makes of the prototype) together with one prototype.";
  EXPECT_EQ("a.bmp and a copy.bmp are the same file: one prototype, given twice" + missing,
            twoPrototypesFinding("a.bmp", "a copy.bmp", true));
  EXPECT_EQ("a.bmp and b.bmp are both prototypes (8 bits per pixel)" + missing,
            twoPrototypesFinding("a.bmp", "b.bmp", false));
}

// A lone file is checked with checkPrototype and named p.bmp. A 24-bit sheet alone fails as
// kNoPrototype and is asked for its prototype, where a 4-bit file gets kGivePrototype. The
// 124-byte header with 250 entries shows that the table count is read past a longer header.
TEST(FindingOf, SaysWhyAPrototypeAloneCannotGiveItsSheet) {
  const struct {
    const char* what;
    ByteBuffer prototype;
    Failure failure;
    std::string finding;
  } cases[] = {
      {"a swatch sheet", kSheet, Failure::kNoPrototype,
       "p.bmp is a swatch sheet (24 bits per pixel), not a prototype. Add its prototype, the "
       "game's 8-bit counter.bmp, to make the counter."},
      {"a 4-bit picture", withByte(kPrototype, 28, 4), Failure::kNoPrototype,
       "p.bmp has 4 bits per pixel (16 colours); the prototype needs 8. " + kGivePrototype},
      {"a PNG",
       {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'},
       Failure::kFirstNotBitmap,
       "p.bmp is a PNG picture, not a BMP file. " + kGivePrototype},
      {"cut inside its colour table", cutTo(kPrototype, 1070), Failure::kFirstNotCounter,
       "p.bmp ends after 1070 bytes, inside its colour table, which ends at byte 1078. " +
           kCopyAgain},
      {"a 124-byte header and 250 entries",
       testing::numberedPrototype({.infoHeaderSize = 124, .tableEntries = 250}),
       Failure::kFirstNotCounter,
       "p.bmp has a colour table of 250 entries; a prototype needs all 256. " + kSave256},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(c.failure, checkPrototype(c.prototype)) << c.what;
    const NamedInput inputs[] = {{"p.bmp", c.prototype}};
    EXPECT_EQ(c.finding, findingOf(c.failure, inputs)) << c.what;
  }
}

// The page reads a PNG as the swatch sheet; what it lacks is the prototype, whatever the console
// line says of the PNG.
TEST(SheetWithoutPrototypeFinding, AsksForThePrototype) {
  // With no other file, the text only asks for the prototype beside the sheet.
  EXPECT_EQ(
      "s.png is read as a swatch sheet here, and a prototype is needed beside it. Add its "
      "prototype, the game's 8-bit counter.bmp, to make the counter.",
      sheetWithoutPrototypeFinding("s.png", nullptr));
  const struct {
    const char* what;
    ByteBuffer other;
    std::string is;
  } cases[] = {
      {"a 24-bit sheet", kSheet, "o.bmp has 24 bits per pixel"},
      {"a JPEG", {0xFF, 0xD8, 0xFF, 0xE0}, "o.bmp is a JPEG picture"},
      {"a text", {'h', 'i'}, "o.bmp is no BMP file"},
      {"empty", {}, "o.bmp is empty"},
  };
  // Each other file gets the same sentence around a clause that says what it is: its depth for a
  // 24-bit BMP, a JPEG for bytes FF D8 FF E0, no BMP file for plain text, and empty for no bytes.
  for (const auto& c : cases) {
    const NamedInput other{"o.bmp", c.other};
    EXPECT_EQ("s.png is read as the swatch sheet, but o.bmp is not a prototype: " + c.is +
                  "; the prototype is an 8-bit BMP. Give the game's own 8-bit counter.bmp in "
                  "place of o.bmp.",
              sheetWithoutPrototypeFinding("s.png", &other))
        << c.what;
  }
}

}  // namespace
}  // namespace counterpal
