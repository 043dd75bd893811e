/*
 * Decides what the page opens from the dropped files and returns an Opening. An Opening is a
 * counter to recolour, a question, palette choices, or a refusal with its finding and console
 * lines. open first sets aside palette files that hold choices rather than a whole colour table,
 * then passes the rest to openCounter. openCounter handles a palette beside a prototype, PNGs,
 * pairs of 8-bit BMPs and sheets of other depths before running what the console program would
 * run. Refusals carry the lines the console would print. paletteOn applies a palette dropped on a
 * counter already open.
 */
#include "formats/opening.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "counter/check.h"
#include "counter/file_kind.h"
#include "counter/layout.h"
#include "counter/transfer.h"
#include "formats/palette_files.h"
#include "formats/picture.h"
#include "formats/png.h"
#include "outputs.h"

namespace counterpal::opening {
namespace {

// This marks no match from firstWhere; it is the largest size_t, never a valid index.
constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

ByteBuffer copyOf(ByteView bytes) {
  return {bytes.begin(), bytes.end()};
}

// A BMP's bits per pixel, from the lowest byte the counter check reads; 0 for no BMP.
int bitsOf(ByteView file) {
  // A file too short to hold the two-byte field counts as no BMP, instead of being read past its
  // end.
  if (!isBitmap(file) || file.size() < layout::kBitCountOffset + 2) return 0;
  return static_cast<int>(layout::littleEndianField(file, layout::kBitCountOffset, 2));
}

// Gives the index of the first file that passes test, or kNotFound.
std::size_t firstWhere(std::span<const NamedInput> files, auto&& test) {
  for (std::size_t at = 0; at < files.size(); ++at) {
    if (test(files[at])) return at;
  }
  return kNotFound;
}

// The console program the count of files calls for, on them as given.
Transfer consoleRun(std::span<const NamedInput> files) {
  // Two files go to counterpal's transfer in the order given, and transferOf reports which one it
  // took as the prototype in run.prototypeInput. One file goes to extraction.
  if (files.size() == 2) return transferOf(copyOf(files[0].bytes), copyOf(files[1].bytes));
  if (files.size() == 1) return extractionOf(files[0].bytes);
  // Any other count, zero included, fails as the console programs do on a wrong argument count.
  Transfer wrongCount;
  wrongCount.failure = Failure::kArgumentCount;
  return wrongCount;
}

// What the console program prints for a run: its progress, or its failure line.
ProgressLines linesOf(const Transfer& run) {
  // A failure gives the single message line the console prints for it.
  if (run.failure) return {std::string(messageOf(*run.failure))};
  return run.progress;
}

Opening refusal(std::string finding, ProgressLines lines = {}) {
  Opening opening;
  opening.finding = std::move(finding);
  opening.lines = std::move(lines);
  return opening;
}

Opening refusalOf(const Transfer& run, std::span<const NamedInput> files) {
  // A wrong count gets the page's own sentence. Any other failure is phrased by findingOf with the
  // files' names.
  const std::string finding =
      run.failure == Failure::kArgumentCount
          ? "Give two files, the swatch sheet and the prototype, or one prototype alone."
          : findingOf(*run.failure, files);
  return refusal(finding, linesOf(run));
}

std::vector<colour::Rgb> pixelsOf(ByteView sheet) {
  std::vector<colour::Rgb> pixels;
  // Alpha is dropped; only red, green and blue are kept for each decoded pixel.
  for (const picture::Rgba pixel : picture::decodeBmp(sheet).pixels) {
    pixels.push_back({pixel.red, pixel.green, pixel.blue});
  }
  return pixels;
}

// A counter to recolour from a run that passed: the prototype `prototype` (as given), its colours
// before, the colours to start from and the sheet shown.
Opening counterOf(const Transfer& run, ByteView prototype, const std::string& prototypeName,
                  ByteView shownSheet) {
  Opening opening;
  opening.outcome = Outcome::kCounter;
  opening.lines = run.progress;
  // before and table start out equal. Callers then overwrite table with the colours a sheet or
  // palette sets.
  opening.before = colourTableOf(prototype, run.prototypeLayout);
  opening.table = opening.before;
  opening.sheetPixels = pixelsOf(shownSheet);
  // Pixels are given only when the page can draw the prototype. Otherwise unshown explains why,
  // and the colours and downloads still work.
  if (const auto entries = picture::entriesOf(prototype)) {
    opening.entries = *entries;
  } else {
    opening.unshown = "The page shows the pixels of an 8-bit counter of 64\u00d734 pixels, and " +
                      prototypeName +
                      " is not one it can draw; its colours and the downloads are right all "
                      "the same.";
  }
  return opening;
}

Opening pair(std::span<const NamedInput> files, const Transfer& run, ByteView sheet) {
  // transferOf decides which of the two files is the prototype; the other is the sheet, so otherAt
  // is 1 minus it. For example, a prototype at 1 gives otherAt 0.
  const auto prototypeAt = static_cast<std::size_t>(run.prototypeInput);
  const NamedInput& prototype = files[prototypeAt];
  Opening opening = counterOf(run, prototype.bytes, std::string(prototype.name), sheet);
  opening.start = Start::kPair;
  opening.prototypeAt = prototypeAt;
  opening.otherAt = 1 - prototypeAt;
  // The table shown is the output counter's: the prototype's colours with the sheet's swatch
  // colours carried in.
  opening.table = colourTableOf(run.output, run.prototypeLayout);
  opening.sheet = copyOf(sheet);
  return opening;
}

std::string nextStepsFor(std::string_view prototypeName) {
  return "Next: download swatch_NEW.bmp, paint over its swatches in your paint program, save it "
         "as a 24-bit BMP and give it here together with " +
         std::string(prototypeName) +
         ". Or recolour the counter right here: click a colour below, change it, and download "
         "counter_NEW.bmp.";
}

Opening prototypeAlone(const NamedInput& prototype, const Transfer& run, std::size_t at) {
  // For a prototype alone, the sheet shown is the extracted sheet in run.output.
  Opening opening = counterOf(run, prototype.bytes, std::string(prototype.name), run.output);
  opening.start = Start::kPrototypeAlone;
  opening.prototypeAt = at;
  opening.note = nextStepsFor(prototype.name);
  return opening;
}

// A sheet saved as PNG or as a BMP of other than 24 bits: the 24-bit sheet of its pixels takes
// its place, and is the sheet offered, so that counterpal gives the same counter from it.
Opening savedSheet(std::span<const NamedInput> files, std::size_t sheetAt) {
  const NamedInput& saved = files[sheetAt];
  picture::Sheet read = picture::sheetOf(picture::decodeSheetPicture(saved.bytes));
  // Empty bytes mean the picture could not be made into a sheet. The console lines still describe
  // the files as given.
  if (read.bytes.empty()) {
    return refusal(picture::findingOf(saved.name, read.reading), linesOf(consoleRun(files)));
  }
  std::vector<NamedInput> given(files.begin(), files.end());
  // The 24-bit sheet replaces the saved file in a copy. The run, the pair and the offered sheet
  // then all use the converted bytes.
  given[sheetAt].bytes = read.bytes;
  const Transfer run = consoleRun(given);
  if (run.failure) return refusalOf(run, given);
  Opening opening = pair(given, run, read.bytes);
  opening.kind = read.reading.kind;
  opening.note = "Read " + std::string(saved.name) + ", " + read.reading.kind +
                 ", as a 24-bit swatch sheet: swatch_NEW.bmp is that sheet, and counterpal gives "
                 "this counter from it.";
  return opening;
}

Choices choicesOf(const NamedInput& file, const palette::Reading& reading) {
  return {std::string(file.name), reading.colours, reading.names};
}

// "The 8 colours of a.gpl and the 32 colours of b.gpl are your choices".
std::string choicesSentence(std::span<const Choices> palettes) {
  std::string sentence;
  for (std::size_t i = 0; i < palettes.size(); ++i) {
    const std::size_t count = palettes[i].colours.size();
    // Nothing goes before the first palette, " and " before the last, and a comma between the
    // others. Example with three: "The 8 colours of a, the 2 colours of b and the 1 colour of c
    // are your choices".
    if (i > 0) sentence += i + 1 == palettes.size() ? " and " : ", ";
    sentence += (i == 0 ? "The " : "the ") + std::to_string(count) +
                (count == 1 ? " colour" : " colours") + " of " + palettes[i].from;
  }
  // The singular verb is used only for a single palette holding a single colour.
  const bool one = palettes.size() == 1 && palettes[0].colours.size() == 1;
  return sentence + (one ? " is your choice" : " are your choices");
}

constexpr std::string_view kClickOrFit =
    ": select a part of the counter and click one, or fit it to them.";

// These are the entries the sheet's swatches set, one per swatch, in allSwatches order.
std::vector<int> carriedEntries() {
  std::vector<int> entries;
  for (const layout::Swatch& swatch : layout::allSwatches()) entries.push_back(swatch.entry);
  return entries;
}

// A palette file of a whole colour table beside a prototype: it sets the entries the sheet
// carries, as a sheet painted with it would.
Opening paletteBeside(std::span<const NamedInput> files, std::size_t paletteAt) {
  // There are exactly two files here, so the prototype sits at the other index, 1 minus paletteAt.
  const std::size_t prototypeAt = 1 - paletteAt;
  const NamedInput& prototype = files[prototypeAt];
  const NamedInput& file = files[paletteAt];
  // The prototype is checked alone, as the extract program would check it, and a refusal names
  // only that file.
  const Transfer run = extractionOf(prototype.bytes);
  if (run.failure) return refusalOf(run, std::span(&prototype, 1));
  const palette::Reading reading = palette::read(file.name, file.bytes);
  if (reading.problem) return refusal(palette::findingOf(file.name, reading));
  // This is dereferenced without a check: open passes on only those palette files that read
  // without a problem and hold a whole table.
  const palette::Colours table = *palette::tableOf(reading);
  Opening opening = prototypeAlone(prototype, run, prototypeAt);
  opening.start = Start::kPalette;
  opening.otherAt = paletteAt;
  // Only the carried entries take the palette's colours; every other entry keeps the prototype's
  // colour.
  opening.table = withCarriedColours(opening.before, table);
  opening.note = palette::keptEntriesNote(file.name, table, opening.before, carriedEntries());
  // counterpal's lines for the sheet painted with the palette: the same for any colours.
  opening.lines = transferOf(copyOf(run.output), copyOf(prototype.bytes)).progress;
  return opening;
}

// A palette file of a whole colour table alone: it needs its prototype.
Opening wholeTableAlone(const NamedInput& file) {
  return refusal(std::string(file.name) +
                 " is a palette file of a whole colour table: give it together with its "
                 "prototype, the game's 8-bit counter.bmp, or drop it on a counter you are "
                 "recolouring here.");
}

// Two 8-bit BMPs: either could be a sheet saved with a colour table.
Opening twoEightBitFiles(std::span<const NamedInput> files, Answer answer) {
  // std::equal over both ranges also compares their lengths, so files of different sizes are never
  // identical.
  const bool identical = std::equal(files[0].bytes.begin(), files[0].bytes.end(),
                                    files[1].bytes.begin(), files[1].bytes.end());
  if (identical || answer == Answer::kBothPrototypes) {
    Opening refused = refusal(twoPrototypesFinding(files[0].name, files[1].name, identical),
                              linesOf(consoleRun(files)));
    // When the files are identical, only the first is listed as openable alone, since the second
    // is the same counter.
    for (std::size_t at = 0; at < (identical ? 1 : files.size()); ++at) {
      if (!extractionOf(files[at].bytes).failure) refused.alone.push_back(at);
    }
    return refused;
  }
  if (answer == Answer::kFirstIsTheSheet) return savedSheet(files, 0);
  if (answer == Answer::kSecondIsTheSheet) return savedSheet(files, 1);
  // With no answer that picks a file yet, the page asks which file is the sheet and gives no
  // finding or lines.
  Opening opening;
  opening.outcome = Outcome::kQuestion;
  opening.note = "Both " + std::string(files[0].name) + " and " + std::string(files[1].name) +
                 " are 8-bit BMPs. The prototype is the game's counter; which one is the swatch "
                 "sheet you painted?";
  return opening;
}

// The files given, none of them a palette of choices, opened as the console programs would.
Opening openCounter(std::span<const NamedInput> files, Answer answer) {
  // Counts other than one or two are refused through consoleRun's argument-count failure.
  if (files.size() != 1 && files.size() != 2) return refusalOf(consoleRun(files), files);
  const auto isPalette = [](const NamedInput& file) {
    return palette::isPaletteFileName(file.name);
  };
  const std::size_t paletteAt = firstWhere(files, isPalette);
  // A palette beside a non-palette file is applied as a whole colour table for that prototype. Two
  // palette files fall through to the checks below.
  if (files.size() == 2 && paletteAt != kNotFound && !isPalette(files[1 - paletteAt])) {
    return paletteBeside(files, paletteAt);
  }
  // A lone palette reaching this point holds a whole table, so it is refused for lacking its
  // prototype.
  if (files.size() == 1 && paletteAt == 0) return wholeTableAlone(files[0]);

  // The page reads a PNG as a sheet, so what a PNG without an 8-bit BMP beside it lacks is the
  // prototype, whatever the console says of the PNG.
  const auto isEightBit = [](const NamedInput& file) {
    return bitsOf(file.bytes) == layout::kPrototypeBits;
  };
  const std::size_t pngAt = firstWhere(files, [](const NamedInput& file) {
    return file_kind::kindOf(file.bytes) == file_kind::Kind::kPng;
  });
  const std::size_t eightBitAt = firstWhere(files, isEightBit);
  // A PNG with no 8-bit BMP is refused with a finding that names the missing prototype, while the
  // lines stay the console's.
  if (pngAt != kNotFound && eightBitAt == kNotFound) {
    const NamedInput* other = files.size() == 2 ? &files[1 - pngAt] : nullptr;
    return refusal(sheetWithoutPrototypeFinding(files[pngAt].name, other),
                   linesOf(consoleRun(files)));
  }
  if (files.size() == 2 && eightBitAt != kNotFound) {
    const std::size_t otherAt = 1 - eightBitAt;
    // The second file is neither 8-bit nor of kSwatchBits, such as a PNG or another depth, so it
    // is first converted to a 24-bit sheet.
    if (isEightBit(files[otherAt])) return twoEightBitFiles(files, answer);
    if (bitsOf(files[otherAt].bytes) != layout::kSwatchBits) return savedSheet(files, otherAt);
  }

  const Transfer run = consoleRun(files);
  if (run.failure) return refusalOf(run, files);
  if (files.size() == 1) return prototypeAlone(files[0], run, 0);
  // The sheet shown is whichever file transferOf did not take as the prototype.
  return pair(files, run, files[1 - static_cast<std::size_t>(run.prototypeInput)].bytes);
}

}  // namespace

Opening open(std::span<const NamedInput> files, Answer answer) {
  std::vector<Choices> choices;
  std::vector<std::size_t> others;
  std::vector<NamedInput> counterFiles;
  // A palette file that fails to read stops the whole opening with its finding, and one without a
  // whole table becomes choices. Every other file, whole-table palettes included, goes to
  // openCounter with its original index kept in others.
  for (std::size_t at = 0; at < files.size(); ++at) {
    const NamedInput& file = files[at];
    if (palette::isPaletteFileName(file.name)) {
      const palette::Reading reading = palette::read(file.name, file.bytes);
      if (reading.problem) return refusal(palette::findingOf(file.name, reading));
      if (!palette::tableOf(reading)) {
        choices.push_back(choicesOf(file, reading));
        continue;
      }
    }
    others.push_back(at);
    counterFiles.push_back(file);
  }
  // With only choices there is nothing to recolour yet, so the note asks for the prototype.
  if (!choices.empty() && counterFiles.empty()) {
    Opening opening;
    opening.outcome = Outcome::kChoices;
    opening.note = choicesSentence(choices) +
                   ". Now give the prototype, the game's 8-bit counter.bmp, to recolour with them.";
    opening.choices = std::move(choices);
    return opening;
  }
  Opening opening = openCounter(counterFiles, answer);
  // Indices inside the Opening, such as prototypeAt, count within counterFiles; others maps them
  // back to the files as given.
  opening.counterFiles = std::move(others);
  if (!choices.empty()) {
    // The choices sentence replaces the note only when a counter opened; any other outcome keeps
    // its own note and finding.
    if (opening.outcome == Outcome::kCounter)
      opening.note = choicesSentence(choices) + std::string(kClickOrFit);
    opening.choices = std::move(choices);
  }
  return opening;
}

// The same three cases as open: an unreadable palette gives a finding, one without a whole table
// gives choices, and a whole table sets the carried entries of current.
Palette paletteOn(const NamedInput& file, const ColourTable& current) {
  const palette::Reading reading = palette::read(file.name, file.bytes);
  if (reading.problem) return {palette::findingOf(file.name, reading), {}, {}, {}};
  const std::optional<palette::Colours> whole = palette::tableOf(reading);
  if (!whole) {
    Palette choices{{}, {choicesOf(file, reading)}, {}, {}};
    choices.note = choicesSentence(choices.choices) + std::string(kClickOrFit);
    return choices;
  }
  return {{},
          {},
          withCarriedColours(current, *whole),
          palette::keptEntriesNote(file.name, *whole, current, carriedEntries())};
}

}  // namespace counterpal::opening
