// Why the counter check refused a file, in plain words: which file, what was found there, what is
// needed, and the step that mends it. The console programs print only their failure line; the page
// shows this beside it. Built from the counter check's own tests, so that the two never tell
// different stories.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "bytes.h"
#include "failure.h"

namespace counterpal {

// An input as the user named it.
struct NamedInput {
  std::string_view name;
  ByteView bytes;
};

// For a failure of the counter check: two inputs, in the order given, for a failure of
// checkCounters; one for a failure of checkPrototype. Empty for any other failure, and for a
// failure these inputs do not give.
std::string findingOf(Failure failure, std::span<const NamedInput> inputs);

// A swatch sheet the page read from a saved picture (a PNG), given alone (`other` null) or beside
// a file that is no 8-bit BMP: what the other is, and that the prototype is missing.
std::string sheetWithoutPrototypeFinding(std::string_view sheetName, const NamedInput* other);

// Two 8-bit counters and no sheet: the same file given twice (`identical`), or two prototypes, as
// the artist answered when asked which one is the sheet.
std::string twoPrototypesFinding(std::string_view first, std::string_view second, bool identical);

// Why a file given to the page was not read: larger than `largest` bytes (its size given), or a
// read the browser could not finish (size nothing).
std::string unreadFindingOf(std::string_view name, std::optional<std::uint64_t> size,
                            std::uint64_t largest);

}  // namespace counterpal
