// What the colour tests share: a colour as text, for their messages.
#pragma once

#include <string>

#include "colour/colour.h"

namespace counterpal::colour::testing {

inline std::string text(Rgb colour) {
  return std::to_string(colour.red) + "," + std::to_string(colour.green) + "," +
         std::to_string(colour.blue);
}

}  // namespace counterpal::colour::testing
