// What a file another program saved is, by its first bytes: the findings name a picture that is
// no BMP, and the page picks the reader of a saved sheet by it.
#pragma once

#include <string_view>

#include "bytes.h"

namespace counterpal::file_kind {

enum class Kind { kOther, kBmp, kPng, kJpeg, kGif, kTiff, kWebp };
Kind kindOf(ByteView file);
std::string_view nameOf(Kind kind);  // "PNG", "JPEG", ...; "BMP"; empty for kOther

}  // namespace counterpal::file_kind
