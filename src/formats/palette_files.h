// A counter's colour table as the palette files paint programs load: written exactly, read
// leniently (comments, names, either line end), and refused, with what was found, when a file is
// not one of them. A file of 256 colours is a whole colour table; one of any other number, up to
// 1024, is the artist's own palette: colours to choose from.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bytes.h"
#include "colour/colour.h"
#include "counter/table.h"

namespace counterpal::palette {

inline constexpr auto kColours = static_cast<std::size_t>(layout::kPaletteEntries);
using Colours = ColourTable;
// The most colours a palette of choices holds: far more than artists share (8 to 64, often).
inline constexpr std::size_t kMostColours = 1024;
// A colour's name is cut to this many bytes, at a character's start.
inline constexpr std::size_t kLongestName = 64;

enum class Format {
  kGimp,       // .gpl: GIMP, Krita, Aseprite, Inkscape
  kJasc,       // .pal: Paint Shop Pro's text palette; Aseprite and many others
  kPhotoshop,  // .act: 768 bytes of red, green, blue, or 772 with the count
  kHex,        // .hex: one rrggbb line per colour, as palette sites publish them
};

// The file's bytes; `name` is the palette's name in a GIMP palette, `entryNames` (where given
// and not empty) its colours' names there, in place of their entry numbers.
ByteBuffer write(Format format, const Colours& colours, std::string_view name,
                 std::span<const std::string> entryNames = {});

// The colours of a list of hex values as palette sites and editors copy them to the clipboard:
// "#1f3a70", "1f3a70" or "0x1f3a70", one a line or among commas, spaces and other words, in the
// order written. A word that is no such colour is passed over.
std::vector<colour::Rgb> coloursInText(std::string_view text);

// The name each entry's colour has among named choices (the first of equal colours), "" where
// none has it: a colour taken from a named choice keeps its name.
std::vector<std::string> namesOf(const Colours& colours, std::span<const colour::Rgb> choices,
                                 std::span<const std::string> names);
std::string_view extensionOf(Format format);  // ".gpl", ".pal", ".act", ".hex"

// Why a file gives no colour table, in the order the reading meets it.
enum class Problem {
  kUnknownKind,     // neither its name nor its first line says which palette it is
  kBadLine,         // a line that is no colour (line, text)
  kValueTooLarge,   // a red, green or blue above 255 (line, value)
  kCountMismatch,   // a count stated (JASC, or an .act's) that differs from the colours
                    // (count, found)
  kPhotoshopShort,  // an .act of another length than 768 or 772 bytes (found)
  kNoColours,       // not one colour
  kTooManyColours,  // more than kMostColours (found)
};

struct Reading {
  std::vector<colour::Rgb> colours;  // in the file's order
  std::vector<std::string> names;    // one a colour: the name the file gives it, or empty
  std::optional<Problem> problem;
  long line = 0;     // kBadLine, kValueTooLarge: counted from 1
  long value = 0;    // kValueTooLarge: the value; kCountMismatch: the count stated
  long found = 0;    // kCountMismatch, kTooManyColours: colours found; kPhotoshopShort: bytes
  std::string text;  // kBadLine: the line, cut to 40 characters
};

// Whether a file's name says it is a palette file (.gpl, .pal, .act, .hex, in any case).
bool isPaletteFileName(std::string_view fileName);

// The colours as a whole colour table, when there are exactly 256 of them.
std::optional<Colours> tableOf(const Reading& reading);

// Reads a palette file of any of the formats above, by its name's extension, or else by its first
// line: 1 to kMostColours colours, or why not. Names are taken from a GIMP palette, where each
// colour's line may end in one. Never reads outside `bytes`.
Reading read(std::string_view fileName, ByteView bytes);

// The refusal in plain words, naming the file: what was found and what a palette needs.
std::string findingOf(std::string_view fileName, const Reading& reading);

// Which entries of `given` other than those in `changeable` differ from `current`, as a sentence
// naming the file and saying why they were left as they are; empty when none differ.
std::string keptEntriesNote(std::string_view fileName, const Colours& given, const Colours& current,
                            const std::vector<int>& changeable);

}  // namespace counterpal::palette
