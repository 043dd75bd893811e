// counterpal-extract: a swatch sheet to start painting from, holding a prototype's own colours.
#pragma once

#include <filesystem>
#include <ostream>
#include <span>

namespace counterpal {

// Reads the prototype counter named in `args` after the program path and writes its swatch
// sheet as swatch_NEW.bmp into the program folder, the way counterpal writes counter_NEW.bmp.
// Returns the exit code: 0 on success, 1 on any failure.
int runExtract(std::span<const std::filesystem::path> args, std::ostream& console);

}  // namespace counterpal
