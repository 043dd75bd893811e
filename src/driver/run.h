// The run sequence: one job from the command line to the exit code.
#pragma once

#include <filesystem>
#include <ostream>
#include <span>

namespace counterpal {

// Transfers the swatch sheet's colours into the prototype counter, both named in `args` after
// the program path, and writes the result as counter_NEW.bmp into the program folder. Progress
// and failure lines go to `console`. Returns the exit code: 0 on success, 1 on any failure.
int run(std::span<const std::filesystem::path> args, std::ostream& console);

}  // namespace counterpal
