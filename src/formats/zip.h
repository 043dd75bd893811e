// A .zip of whole files, stored without compression, as every unzip tool and every system's file
// manager opens it: so that everything of a version is one download.
#pragma once

#include <string>
#include <vector>

#include "bytes.h"

namespace counterpal::zip {

struct File {
  std::string name;  // UTF-8, a plain name: no folders
  ByteBuffer bytes;
};

// The archive holding `files` in the order given, each with its CRC-32, dated 1 January 2000
// (a date the format can hold; the files' own dates are not known here).
ByteBuffer stored(const std::vector<File>& files);

// The CRC-32 of the zip format (and PNG's): polynomial 0xEDB88320, reflected.
std::uint32_t crc32(ByteView bytes);

}  // namespace counterpal::zip
