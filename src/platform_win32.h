// What the Windows side of the platform interface computes without the system, and where its
// tests can look at what it hands to the system.
#pragma once

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>
#include <string_view>

namespace counterpal::platform {

// The extended-length form of a full path, which the file calls take past 260 characters:
// \\?\C:\... for a drive, \\?\UNC\server\share\... for a network path; a path already in
// that form, or naming a device (\\.\), unchanged.
std::wstring extendedLengthForm(std::wstring_view fullPath);

// The system's file attribute query, through which the check before a replacement asks. A test
// may put a recorder in its place, to see which form of the path the check hands on: Wine takes
// a plain path past 260 characters, so only the path itself shows a slip there.
extern decltype(&GetFileAttributesW) queryFileAttributes;

}  // namespace counterpal::platform
