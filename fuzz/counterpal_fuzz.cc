// Feeds arbitrary pairs of files through the counter stages as the tool runs them, and checks
// what must hold for every input: a refusal is one of the counter check's own and has a finding
// in plain words (so has the first file given alone), and an accepted pair changes the prototype in
// the three palette stretches only, the same in either order.
//
// Input: two little-endian bytes giving the first file's length, then the first file, then the
// second (the rest). The length is cut to what is there.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "counter/check.h"
#include "counter/findings.h"
#include "counter/layout.h"
#include "counter/splice.h"
#include "counter/swatch.h"

namespace {

using namespace counterpal;

void require(bool holds) {
  if (!holds) std::abort();
}

bool isCheckFailure(Failure failure) {
  return failure >= Failure::kFirstNotBitmap && failure <= Failure::kNoPrototype;
}

bool inAStretch(const layout::PrototypeLayout& where, std::size_t offset) {
  const auto covers = [&where, offset](int firstEntry, int entries) {
    return offset >= where.entryOffset(firstEntry) &&
           offset < where.entryOffset(firstEntry + entries);
  };
  return covers(layout::kLeftGrid.firstEntry, layout::kLeftGrid.entries()) ||
         covers(layout::kRightGrid.firstEntry, layout::kRightGrid.entries()) ||
         covers(layout::kFirstSingleEntry, static_cast<int>(layout::kSingleSwatches.size()));
}

struct Spliced {
  ByteBuffer prototype;
  layout::PrototypeLayout where;  // the colour table's place, as the prototype's header gives it
};

// The stages of a run from the counter check to the spliced prototype; empty when refused.
std::optional<Spliced> transfer(const ByteBuffer& first, const ByteBuffer& second) {
  const std::optional<Failure> failure = checkCounters(first, second);
  if (failure) {
    require(isCheckFailure(*failure));
    // Every refusal can be explained, from the same bytes, without reading past them.
    const NamedInput inputs[] = {{"first", first}, {"second", second}};
    require(!findingOf(*failure, inputs).empty());
    require(!sheetWithoutPrototypeFinding("sheet", &inputs[1]).empty());
    return std::nullopt;
  }
  ProgressLines progress;
  Roles roles = assignRoles(first, second);
  const SwatchRuns runs = readSwatches(roles.swatchSheet, roles.swatchSheetLayout, progress);
  splicePalette(roles.prototype, roles.prototypeLayout, runs, progress);
  return Spliced{std::move(roles.prototype), roles.prototypeLayout};
}

void checkSplicedPrototype(const ByteBuffer& prototype, const Spliced& spliced) {
  const ByteBuffer& result = spliced.prototype;
  require(spliced.where.paletteStart >= layout::kHeaderSize);
  require(result.size() == std::max(prototype.size(), spliced.where.paletteEnd()));
  for (std::size_t i = 0; i < result.size(); ++i) {
    if (inAStretch(spliced.where, i)) {
      require((i - spliced.where.paletteStart) % layout::kPaletteEntrySize != 3 || result[i] == 0);
    } else {
      require(result[i] == prototype[i]);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t firstLength =
      std::min(std::size_t{data[0]} | std::size_t{data[1]} << 8, size - 2);
  const ByteBuffer first(data + 2, data + 2 + firstLength);
  const ByteBuffer second(data + 2 + firstLength, data + size);

  // The first file alone, as counterpal-extract takes it: a refusal is explained too.
  if (const std::optional<Failure> failure = checkPrototype(first)) {
    const NamedInput alone[] = {{"alone", first}};
    require(!findingOf(*failure, alone).empty());
  }

  const std::optional<Spliced> result = transfer(first, second);
  if (!result) return 0;
  const bool firstIsPrototype = first[layout::kBitCountOffset] == layout::kPrototypeBits;
  checkSplicedPrototype(firstIsPrototype ? first : second, *result);
  const std::optional<Spliced> swapped = transfer(second, first);
  require(swapped && swapped->prototype == result->prototype);
  return 0;
}
