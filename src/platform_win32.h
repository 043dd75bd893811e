// What the Windows side of the platform interface computes without the system, for its tests.
#pragma once

#include <string>
#include <string_view>

namespace counterpal::platform {

// The extended-length form of a full path, which the file calls take past 260 characters:
// \\?\C:\... for a drive, \\?\UNC\server\share\... for a network path; a path already in
// that form, or naming a device (\\.\), unchanged.
std::wstring extendedLengthForm(std::wstring_view fullPath);

}  // namespace counterpal::platform
