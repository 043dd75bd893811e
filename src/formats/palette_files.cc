/*
 * Reads and writes palette files in four forms: GIMP and JASC text, Photoshop's raw colour table,
 * and plain lists of rrggbb lines. A file's form is chosen by its extension, or failing that by a
 * GIMP or JASC header line; each reader feeds a Collector, which keeps colours and names, stops at
 * the first problem and refuses with no colours at all. `tableOf` tells a whole colour table from
 * colours to choose from, `findingOf` turns a refused Reading into a sentence with the step that
 * mends it, and `keptEntriesNote` lists entries a palette gave that could not be set. Writing
 * dispatches on the same forms, with names kept only in GIMP files.
 */
#include "formats/palette_files.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace counterpal::palette {
namespace {

constexpr std::string_view kGimpHeader = "GIMP Palette";
constexpr std::string_view kJascHeader = "JASC-PAL";
constexpr std::string_view kJascVersion = "0100";
// Three bytes per colour for every entry; the longer form adds a two-byte count and a two-byte
// transparent entry after them.
constexpr std::size_t kPhotoshopSize = 3 * kColours;
constexpr std::size_t kPhotoshopSizeWithCount = kPhotoshopSize + 4;  // count, transparent entry
// A bad line is quoted in the finding up to this many bytes.
constexpr std::size_t kQuotedLine = 40;
constexpr long kLargestValue = 255;
// Numbers are capped here as they are read, so a long run of digits cannot overflow and is still
// refused as larger than 255: "9999999" reads as 100000.
constexpr long kBeyondAnyValue = 100000;  // digits past this only make the number larger

void append(ByteBuffer& out, std::string_view text) {
  out.insert(out.end(), text.begin(), text.end());
}

// Right-aligns the number in `width` columns and never cuts it: 7 in 3 becomes "  7", 1000 stays
// "1000".
std::string padded(int value, std::size_t width) {
  std::string text = std::to_string(value);
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

// Two lower-case digits per channel, red first: (255, 0, 16) gives "ff0010".
std::string hexOf(colour::Rgb colour) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string text;
  for (const std::uint8_t value : {colour.red, colour.green, colour.blue}) {
    text += kDigits[value >> 4];
    text += kDigits[value & 0xF];
  }
  return text;
}

// GIMP's palette format, version 2: a header, then "R G B<tab>name" for each colour.
ByteBuffer gimp(const Colours& colours, std::string_view name,
                std::span<const std::string> entryNames) {
  ByteBuffer out;
  append(out, std::string(kGimpHeader) + "\nName: " + std::string(name) + "\nColumns: 16\n#\n");
  // Every entry of the table is written, one line each; an entry with no name, or past the names
  // given, is named by its number.
  for (std::size_t entry = 0; entry < kColours; ++entry) {
    const colour::Rgb c = colours[entry];
    std::string named = entry < entryNames.size() ? entryNames[entry] : "";
    // A name is the rest of its line: nothing in it may end the line.
    for (char& each : named) {
      // Tab, CR and LF all fall below a space, so each becomes a space.
      if (static_cast<unsigned char>(each) < ' ') each = ' ';
    }
    append(out, padded(c.red, 3) + " " + padded(c.green, 3) + " " + padded(c.blue, 3) + "\t" +
                    (named.empty() ? std::to_string(entry) : named) + "\n");
  }
  return out;
}

ByteBuffer jasc(const Colours& colours) {
  ByteBuffer out;
  // Lines end in CR LF; the count line states every entry of the table, which the reader checks
  // against the colour lines that follow.
  append(out, std::string(kJascHeader) + "\r\n" + std::string(kJascVersion) + "\r\n" +
                  std::to_string(kColours) + "\r\n");
  for (const colour::Rgb c : colours) {
    append(out, std::to_string(c.red) + " " + std::to_string(c.green) + " " +
                    std::to_string(c.blue) + "\r\n");
  }
  return out;
}

ByteBuffer photoshop(const Colours& colours) {
  ByteBuffer out;
  // Raw red, green and blue bytes with no count after them: the shorter form, which the reader
  // takes as every entry being a colour.
  for (const colour::Rgb c : colours) out.insert(out.end(), {c.red, c.green, c.blue});
  return out;
}

ByteBuffer hexList(const Colours& colours) {
  ByteBuffer out;
  for (const colour::Rgb c : colours) append(out, hexOf(c) + "\n");
  return out;
}

// --- Reading --------------------------------------------------------------------------------

bool isBlank(char c) {
  // LF is not blank, since lines are split on it first; CR is, so a CR LF line end is trimmed away
  // with the other blanks.
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The file's lines, without their line ends (LF or CR LF) and without a leading byte-order mark.
std::vector<std::string_view> linesOf(ByteView bytes) {
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<std::string_view> lines;
  // Empty input gives no lines, and a file ending in a line end gives no empty last line, since
  // the loop stops once the text runs out.
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::vector<std::string_view> wordsOf(std::string_view line) {
  std::vector<std::string_view> words;
  line = trimmed(line);
  while (!line.empty()) {
    std::size_t end = 0;
    while (end < line.size() && !isBlank(line[end])) ++end;
    words.push_back(line.substr(0, end));
    line = trimmed(line.substr(end));
  }
  return words;
}

std::optional<long> numberOf(std::string_view word) {
  // Digits only: a sign, a point or an empty word is no number.
  if (word.empty()) return std::nullopt;
  long value = 0;
  for (const char c : word) {
    if (c < '0' || c > '9') return std::nullopt;
    value = std::min(value * 10 + (c - '0'), kBeyondAnyValue);
  }
  return value;
}

// Collects colours line by line, noting the first problem met.
struct Collector {
  Reading reading;
  // Every colour met, including those past `kMostColours` that are not kept.
  std::size_t count = 0;

  bool failed() const { return reading.problem.has_value(); }

  void stated(long statedCount) {
    reading.problem = Problem::kCountMismatch;
    reading.value = statedCount;
    // `found` is the colours actually read, set beside the count the file states.
    reading.found = static_cast<long>(count);
  }

  void badLine(std::size_t index, std::string_view line) {
    reading.problem = Problem::kBadLine;
    reading.line = static_cast<long>(index + 1);
    reading.text = std::string(trimmed(line).substr(0, kQuotedLine));
  }

  // A line whose first three words are red, green and blue; the rest may name the colour, where
  // `named` (a JASC line's rest is no name: some programs put an alpha there).
  void addWords(std::size_t index, std::string_view line, bool named = false) {
    const std::vector<std::string_view> words = wordsOf(line);
    std::array<long, 3> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
      // Fewer than three words leave a channel with no number, which makes a bad line, as does any
      // word that is not all digits.
      const std::optional<long> value = i < words.size() ? numberOf(words[i]) : std::nullopt;
      if (!value) return badLine(index, line);
      values[i] = *value;
    }
    // Checked only once all three are numbers, so the finding names the first value past 255 on
    // that line.
    for (const long value : values) {
      if (value <= kLargestValue) continue;
      reading.problem = Problem::kValueTooLarge;
      reading.line = static_cast<long>(index + 1);
      reading.value = value;
      return;
    }
    std::string_view name;
    if (named && words.size() > values.size()) {
      // The words are views into `line`, so the offset just past blue's last byte finds the rest
      // of the line with its spacing kept: "0 0 255\tdeep  blue" is named "deep  blue".
      const std::string_view afterBlue =
          line.substr(static_cast<std::size_t>(words[2].data() + words[2].size() - line.data()));
      name = trimmed(afterBlue);
    }
    add({static_cast<std::uint8_t>(values[0]), static_cast<std::uint8_t>(values[1]),
         static_cast<std::uint8_t>(values[2])},
        name);
  }

  // Past the most a palette holds only the count goes on, for the refusal.
  void add(colour::Rgb colour, std::string_view name = {}) {
    if (count < kMostColours) {
      reading.colours.push_back(colour);
      reading.names.push_back(nameCut(name));
    }
    ++count;
  }

  Reading finish() {
    // A line problem stands as it is; the count checks below are not made.
    if (failed()) return clearedOf(std::move(reading));
    // An empty reading, or one past `kMostColours`, is refused only here, once every line has been
    // seen.
    if (count == 0) reading.problem = Problem::kNoColours;
    if (count > kMostColours) {
      reading.problem = Problem::kTooManyColours;
      reading.found = static_cast<long>(count);
    }
    return reading.problem ? clearedOf(std::move(reading)) : std::move(reading);
  }

  // A refusal holds no colours.
  static Reading clearedOf(Reading refusal) {
    refusal.colours.clear();
    refusal.names.clear();
    return refusal;
  }

  // At most kLongestName bytes, not ending inside a UTF-8 character.
  static std::string nameCut(std::string_view name) {
    if (name.size() <= kLongestName) return std::string(name);
    std::size_t end = kLongestName;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    return std::string(name.substr(0, end));
  }
};

Reading readGimp(ByteView bytes) {
  const std::vector<std::string_view> lines = linesOf(bytes);
  Collector collector;
  // Without the header as first line the file is not read as GIMP at all.
  if (lines.empty() || trimmed(lines[0]) != kGimpHeader) {
    collector.reading.problem = Problem::kUnknownKind;
    return collector.reading;
  }
  for (std::size_t i = 1; i < lines.size() && !collector.failed(); ++i) {
    const std::string_view line = trimmed(lines[i]);
    // Comment, name and column lines carry no colour; every other non-blank line must be one.
    if (line.empty() || line.starts_with('#') || line.starts_with("Name:") ||
        line.starts_with("Columns:")) {
      continue;
    }
    // Only GIMP lines give names.
    collector.addWords(i, line, true);
  }
  return collector.finish();
}

Reading readJasc(ByteView bytes) {
  const std::vector<std::string_view> lines = linesOf(bytes);
  Collector collector;
  // The header, version and count take the first three lines, so a shorter file is not read as
  // JASC.
  if (lines.size() < 3 || trimmed(lines[0]) != kJascHeader) {
    collector.reading.problem = Problem::kUnknownKind;
    return collector.reading;
  }
  if (trimmed(lines[1]) != kJascVersion) {
    // Index 1 is the file's second line, the version.
    collector.badLine(1, lines[1]);
    return collector.reading;
  }
  const std::optional<long> stated = numberOf(trimmed(lines[2]));
  if (!stated) {
    collector.badLine(2, lines[2]);
    return collector.reading;
  }
  for (std::size_t i = 3; i < lines.size() && !collector.failed(); ++i) {
    if (!trimmed(lines[i]).empty()) collector.addWords(i, lines[i]);
  }
  // Compared only when every line was read: a file stating 16 colours with 15 colour lines is
  // refused with both numbers.
  if (!collector.failed() && collector.count != static_cast<std::size_t>(*stated)) {
    collector.stated(*stated);
  }
  return collector.finish();
}

Reading readPhotoshop(ByteView bytes) {
  Collector collector;
  // Any other length is refused, and the finding gives the length found.
  if (bytes.size() != kPhotoshopSize && bytes.size() != kPhotoshopSizeWithCount) {
    collector.reading.problem = Problem::kPhotoshopShort;
    collector.reading.found = static_cast<long>(bytes.size());
    return collector.reading;
  }
  // The count says how many of the 256 places are colours; the rest are padding.
  std::size_t count = kColours;
  if (bytes.size() == kPhotoshopSizeWithCount) {
    // The count is big-endian in the two bytes after the colours, so bytes 0x00 0x10 read 16
    // colours; the two bytes after the count are not read.
    count = std::size_t{bytes[kPhotoshopSize]} << 8 | bytes[kPhotoshopSize + 1];
  }
  for (std::size_t i = 0; i < std::min(count, kColours); ++i) {
    collector.add({bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]});
  }
  // A count past the table's places cannot be met, so it is refused as a mismatch against the
  // colours read.
  if (count > kColours) collector.stated(static_cast<long>(count));
  return collector.finish();
}

std::optional<int> hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

std::optional<colour::Rgb> hexColour(std::string_view word) {
  // One leading '#' is allowed; the rest must be exactly six hex digits, in either case.
  if (word.starts_with('#')) word.remove_prefix(1);
  if (word.size() != 6) return std::nullopt;
  std::array<std::uint8_t, 3> channels{};
  for (std::size_t i = 0; i < channels.size(); ++i) {
    const std::optional<int> high = hexDigit(word[2 * i]);
    const std::optional<int> low = hexDigit(word[2 * i + 1]);
    if (!high || !low) return std::nullopt;
    channels[i] = static_cast<std::uint8_t>(*high << 4 | *low);
  }
  return colour::Rgb{channels[0], channels[1], channels[2]};
}

Reading readHex(ByteView bytes) {
  const std::vector<std::string_view> lines = linesOf(bytes);
  Collector collector;
  for (std::size_t i = 0; i < lines.size() && !collector.failed(); ++i) {
    const std::string_view line = trimmed(lines[i]);
    if (line.empty()) continue;
    const std::optional<colour::Rgb> colour = hexColour(line);
    if (!colour) {
      // The trimmed line is quoted, and reading stops at it.
      collector.badLine(i, line);
      break;
    }
    collector.add(*colour);
  }
  return collector.finish();
}

std::string lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

Reading refused(Problem problem) {
  Reading reading;
  reading.problem = problem;
  return reading;
}

std::optional<Format> formatByName(std::string_view fileName) {
  // Case does not matter: "Mine.GPL" is a GIMP palette.
  const std::string name = lowered(fileName);
  for (const Format format : {Format::kGimp, Format::kJasc, Format::kPhotoshop, Format::kHex}) {
    if (name.ends_with(extensionOf(format))) return format;
  }
  return std::nullopt;
}

std::optional<Format> formatOf(std::string_view fileName, ByteView bytes) {
  if (const std::optional<Format> format = formatByName(fileName)) return format;
  // Without a known extension only the two text forms can be told, by their first line; a
  // Photoshop table and a hex list have no header and are known only by name.
  const std::vector<std::string_view> lines =
      linesOf(bytes.first(std::min<std::size_t>(bytes.size(), 64)));
  if (lines.empty()) return std::nullopt;
  if (trimmed(lines[0]) == kGimpHeader) return Format::kGimp;
  if (trimmed(lines[0]) == kJascHeader) return Format::kJasc;
  return std::nullopt;
}

std::string colours(long count) {
  // "1 colour", but "0 colours" and "2 colours".
  return std::to_string(count) + (count == 1 ? " colour" : " colours");
}

// "3", "3 and 5", "0, 1, 128-143 and 244-250".
std::string listOf(const std::vector<int>& entries) {
  std::vector<std::string> runs;
  for (std::size_t i = 0; i < entries.size();) {
    std::size_t end = i;
    while (end + 1 < entries.size() && entries[end + 1] == entries[end] + 1) ++end;
    runs.push_back(end == i ? std::to_string(entries[i])
                            : std::to_string(entries[i]) + "\u2013" + std::to_string(entries[end]));
    i = end + 1;
  }
  std::string text;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    // Runs are joined by commas, the last by "and".
    if (i > 0) text += i + 1 == runs.size() ? " and " : ", ";
    text += runs[i];
  }
  return text;
}

}  // namespace

std::string_view extensionOf(Format format) {
  switch (format) {
    case Format::kGimp:
      return ".gpl";
    case Format::kJasc:
      return ".pal";
    case Format::kPhotoshop:
      return ".act";
    case Format::kHex:
      return ".hex";
  }
  return {};  // not reached: every format returns above
}

std::vector<colour::Rgb> coloursInText(std::string_view text) {
  std::vector<colour::Rgb> colours;
  // A word is a run of '#', digits and ASCII letters, so "#ff0000, 0x00ff00" splits into two
  // words, both colours.
  const auto inWord = [](char c) {
    return c == '#' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  };
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && !inWord(text[at])) ++at;
    const std::size_t start = at;
    while (at < text.size() && inWord(text[at])) ++at;
    std::string_view word = text.substr(start, at - start);
    // A 0x prefix is dropped; `hexColour` then takes the word only if six hex digits remain.
    if (word.starts_with("0x") || word.starts_with("0X")) word.remove_prefix(2);
    if (const std::optional<colour::Rgb> colour = hexColour(word)) colours.push_back(*colour);
  }
  return colours;
}

std::vector<std::string> namesOf(const Colours& colours, std::span<const colour::Rgb> choices,
                                 std::span<const std::string> names) {
  // For each entry, the first choice of the same colour that has a name gives it; entries matching
  // none stay unnamed. Only as many choices as there are names are looked at.
  std::vector<std::string> named(colours.size());
  for (std::size_t entry = 0; entry < colours.size(); ++entry) {
    for (std::size_t i = 0; i < choices.size() && i < names.size(); ++i) {
      if (choices[i] == colours[entry] && !names[i].empty()) {
        named[entry] = names[i];
        break;
      }
    }
  }
  return named;
}

ByteBuffer write(Format format, const Colours& colours, std::string_view name,
                 std::span<const std::string> entryNames) {
  switch (format) {
    case Format::kGimp:
      return gimp(colours, name, entryNames);
    case Format::kJasc:
      return jasc(colours);
    case Format::kPhotoshop:
      return photoshop(colours);
    case Format::kHex:
      return hexList(colours);
  }
  return {};  // not reached: every format returns above
}

bool isPaletteFileName(std::string_view fileName) {
  return formatByName(fileName).has_value();
}

std::optional<Colours> tableOf(const Reading& reading) {
  // Only a reading with no problem and exactly one colour per entry is a whole table; fewer
  // colours are choices.
  if (reading.problem || reading.colours.size() != kColours) return std::nullopt;
  Colours table;
  std::copy(reading.colours.begin(), reading.colours.end(), table.begin());
  return table;
}

Reading read(std::string_view fileName, ByteView bytes) {
  const std::optional<Format> format = formatOf(fileName, bytes);
  if (!format) return refused(Problem::kUnknownKind);
  switch (*format) {
    case Format::kGimp:
      return readGimp(bytes);
    case Format::kJasc:
      return readJasc(bytes);
    case Format::kPhotoshop:
      return readPhotoshop(bytes);
    case Format::kHex:
      return readHex(bytes);
  }
  return refused(Problem::kUnknownKind);  // not reached
}

// The steps that mend a palette the page refuses.
constexpr std::string_view kExportAgain = "Export the palette again from your paint program.";
constexpr std::string_view kMendOrExport =
    "Mend that line, or export the palette again from your paint program.";

std::string findingOf(std::string_view fileName, const Reading& reading) {
  const std::string name(fileName);
  // No problem gives an empty finding.
  if (!reading.problem) return {};
  switch (*reading.problem) {
    case Problem::kUnknownKind:
      return name + " is not a palette file this page reads: a GIMP palette (.gpl), a JASC " +
             "palette (.pal), a Photoshop colour table (.act) or a list of rrggbb lines (.hex). " +
             "Export the palette from your paint program as one of these.";
    case Problem::kBadLine:
      return name + " has a line that is no colour: line " + std::to_string(reading.line) + ", \"" +
             reading.text + "\"; a colour is red, green and blue. " + std::string(kMendOrExport);
    case Problem::kValueTooLarge:
      return name + " has the value " + std::to_string(reading.value) + " on line " +
             std::to_string(reading.line) + "; red, green and blue go from 0 to 255. " +
             std::string(kMendOrExport);
    case Problem::kCountMismatch:
      return name + " says it holds " + colours(reading.value) + " but has " +
             std::to_string(reading.found) + ". " + std::string(kExportAgain);
    case Problem::kPhotoshopShort:
      return name + " is " + std::to_string(reading.found) +
             " bytes long; a Photoshop colour table is 768 bytes, or 772 with its count. " +
             std::string(kExportAgain);
    case Problem::kNoColours:
      return name + " holds no colour. " + std::string(kExportAgain);
    case Problem::kTooManyColours:
      return name + " holds " + colours(reading.found) + "; a palette to choose from holds " +
             "at most " + std::to_string(kMostColours) + ", and a whole colour table 256. " +
             "Export a smaller palette from your paint program.";
  }
  return {};  // not reached: every problem returns above
}

std::string keptEntriesNote(std::string_view fileName, const Colours& given, const Colours& current,
                            const std::vector<int>& changeable) {
  // Lists entries the palette gives differently from `current` that are not in `changeable`, so
  // they keep their current colour; entries given as they already are, or that can be set, go
  // unnamed.
  std::vector<int> kept;
  for (int entry = 0; entry < static_cast<int>(kColours); ++entry) {
    const auto at = static_cast<std::size_t>(entry);
    if (given[at] == current[at]) continue;
    if (std::find(changeable.begin(), changeable.end(), entry) != changeable.end()) continue;
    kept.push_back(entry);
  }
  // Nothing kept, nothing to say: the note is empty.
  if (kept.empty()) return {};
  // A single entry turns every varying word of the sentence singular: "entry 5 differs ... was
  // left ... carry it".
  const bool one = kept.size() == 1;
  return std::string("In ") + std::string(fileName) + (one ? ", entry " : ", entries ") +
         listOf(kept) + (one ? " differs" : " differ") + " from the prototype's and " +
         (one ? "was" : "were") + " left as the prototype has " + (one ? "it" : "them") +
         ": the swatch sheet does not carry " + (one ? "it" : "them") +
         ", so counterpal could not make such a counter.";
}

}  // namespace counterpal::palette
