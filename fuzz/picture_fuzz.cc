// Feeds arbitrary bytes to the reading of a swatch sheet as the artist saved it (PNG, or BMP of
// any kind), and checks what must hold for every input: pixels of the size read or a refusal in
// plain words, never a read outside the bytes; and a sheet made from them is a 24-bit sheet that
// reads back as the same pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "counter/layout.h"
#include "formats/png.h"

namespace {

using namespace counterpal;

void require(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const picture::Reading reading = picture::decodeSheetPicture(ByteView(data, size));
  if (reading.problem) {
    require(!picture::findingOf("f", reading).empty());
    return 0;
  }
  require(reading.pixels.size() ==
          static_cast<std::size_t>(reading.width) * static_cast<std::size_t>(reading.height));
  const picture::Sheet sheet = picture::sheetOf(reading);
  if (sheet.bytes.empty()) {
    require(!picture::findingOf("f", sheet.reading).empty());
    return 0;
  }
  require(sheet.bytes.size() == layout::kSwatchSheetSize);
  const picture::Reading back = picture::decodeSheetPicture(sheet.bytes);
  require(!back.problem && back.pixels.size() == reading.pixels.size());
  for (std::size_t i = 0; i < back.pixels.size(); ++i) {
    const picture::Rgba a = back.pixels[i];
    const picture::Rgba b = reading.pixels[i];
    require(a.red == b.red && a.green == b.green && a.blue == b.blue);
  }
  return 0;
}
