// Feeds arbitrary bytes to the palette file readers, and checks what must hold for every input:
// the reading gives 1 to 1024 colours, each with a name (perhaps empty) of at most 64 bytes, or a
// refusal with a finding in plain words, never a read outside the bytes; and a whole colour table
// read comes back the same through every format's writer.
//
// Input: one byte choosing the file's name (and so the reader it asks for), then the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "formats/palette_files.h"

namespace {

using namespace counterpal;

void require(bool holds) {
  if (!holds) std::abort();
}

constexpr std::string_view kNames[] = {"f.gpl", "f.pal", "f.act", "f.hex", "f.txt", "F.GPL"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string_view name = kNames[data[0] % std::size(kNames)];
  const ByteView file(data + 1, size - 1);

  const palette::Reading reading = palette::read(name, file);
  if (reading.problem) {
    require(!palette::findingOf(name, reading).empty() && reading.colours.empty());
    return 0;
  }
  require(!reading.colours.empty() && reading.colours.size() <= palette::kMostColours);
  require(reading.names.size() == reading.colours.size());
  for (const std::string& colourName : reading.names) {
    require(colourName.size() <= palette::kLongestName);
  }
  const std::optional<palette::Colours> table = palette::tableOf(reading);
  if (!table) return 0;
  for (const auto format : {palette::Format::kGimp, palette::Format::kJasc,
                            palette::Format::kPhotoshop, palette::Format::kHex}) {
    const std::string written = "back" + std::string(palette::extensionOf(format));
    const palette::Reading back = palette::read(written, palette::write(format, *table, "fuzz"));
    require(!back.problem && palette::tableOf(back) == table);
  }
  return 0;
}
