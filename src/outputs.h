// What the programs leave behind, shared by the console programs and the page: the names of the
// files they write, and the line that announces a swatch sheet.
#pragma once

#include <string_view>

namespace counterpal {

inline constexpr std::string_view kOutputName = "counter_NEW.bmp";
inline constexpr std::string_view kExtractOutputName = "swatch_NEW.bmp";
// Followed by the sheet's path.
inline constexpr std::string_view kSheetWritten = "Swatch sheet written: ";

}  // namespace counterpal
