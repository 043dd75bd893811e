// What the page opens from the files an artist gives it, taking them as the console programs
// would: a counter to recolour, a question only the artist can answer, colours to choose from,
// or a refusal that says what was found and what to do. Each file goes through the reader the
// console programs or the page use for what it is: counters through the counter check, a sheet
// saved another way through the picture readers, a palette through the palette reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bytes.h"
#include "colour/colour.h"
#include "counter/findings.h"
#include "counter/swatch.h"
#include "counter/table.h"

namespace counterpal::opening {

// A palette of colours to choose from, as its file names them.
struct Choices {
  std::string from;  // the file's name
  std::vector<colour::Rgb> colours;
  std::vector<std::string> names;  // one a colour; empty where the file names none
};

// The artist's answer to the question the page asked of the same two files.
enum class Answer { kNone, kFirstIsTheSheet, kSecondIsTheSheet, kBothPrototypes };

enum class Outcome {
  kRefused,   // `finding` says why; `lines` what counterpal prints for the files, if it reads them
  kQuestion,  // two 8-bit BMPs: `note` asks which one is the swatch sheet
  kChoices,   // palettes of choices alone: `note` says what to give next
  kCounter,   // a counter to recolour
};

// How the counter to recolour came.
enum class Start {
  kPair,            // a sheet and a prototype: the new counter, as counterpal makes it
  kPrototypeAlone,  // the prototype's own colours, and the sheet counterpal-extract makes
  kPalette,         // a whole colour table in a palette file, laid into the prototype
};

struct Opening {
  Outcome outcome = Outcome::kRefused;
  std::string finding;
  std::string note;
  ProgressLines lines;
  std::vector<Choices> choices;
  // Refused: the files given that are each a prototype to recolour alone (two prototypes given
  // together), to offer beside the refusal.
  std::vector<std::size_t> alone;
  // The files given that the counter or the refusal is of: all but the palettes of choices, which
  // are `choices`. `prototypeAt`, `otherAt` and `alone` are places among these.
  std::vector<std::size_t> counterFiles;
  // A counter to recolour:
  Start start = Start::kPair;
  std::size_t prototypeAt = 0;  // which file is the prototype
  std::size_t otherAt = 0;      // the sheet or palette file beside it (kPair, kPalette)
  std::string kind;             // kPair: what the sheet was read as when not a 24-bit BMP ("a PNG")
  ByteBuffer sheet;             // the 24-bit sheet the downloads repaint; empty: a blank one
  std::vector<colour::Rgb> sheetPixels;  // the sheet shown, row by row from the top left
  std::vector<std::uint8_t> entries;     // each pixel's palette entry; empty when not shown
  std::string unshown;                   // why the pixels are not shown, when they are not
  ColourTable before{};                  // the prototype's own colours
  ColourTable table{};                   // the colours to start from
};

// The files in the order given, with the artist's answer to an earlier question. Palettes of
// choices among them, any number, come out first, side by side; the other files are opened as
// the console programs would take them.
Opening open(std::span<const NamedInput> files, Answer answer = Answer::kNone);

// A palette file given while a counter whose colours are `current` is recoloured: why it is no
// palette, colours to choose from (with a note saying so), or a whole colour table laid into the
// entries the sheet carries, with a note of the entries it could not set.
struct Palette {
  std::string finding;
  std::vector<Choices> choices;
  std::optional<ColourTable> table;
  std::string note;
};
Palette paletteOn(const NamedInput& file, const ColourTable& current);

}  // namespace counterpal::opening
