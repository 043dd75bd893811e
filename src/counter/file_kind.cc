/*
 * Tells a file's kind by matching its first bytes against kSignatures in table order, where the
 * first match wins. nameOf gives the name from the first row of a kind, and an empty name for
 * kOther, which no row holds.
 */
#include "counter/file_kind.h"

#include <cstdint>

namespace counterpal::file_kind {
namespace {

struct Signature {
  std::string_view bytes;
  Kind kind;
  std::string_view name;
};

// The second TIFF row gives its length because its literal holds a zero byte, where a string_view
// built from the bare literal would stop.
constexpr Signature kSignatures[] = {
    {"BM", Kind::kBmp, "BMP"},
    {std::string_view("\x89PNG\r\n\x1A\n", 8), Kind::kPng, "PNG"},
    {"\xFF\xD8\xFF", Kind::kJpeg, "JPEG"},
    {"GIF8", Kind::kGif, "GIF"},
    {"II*", Kind::kTiff, "TIFF"},
    {std::string_view("MM\x00*", 4), Kind::kTiff, "TIFF"},
    {"RIFF", Kind::kWebp, "WebP"},
};

bool beginsWith(ByteView file, std::string_view signature) {
  if (file.size() < signature.size()) return false;
  for (std::size_t i = 0; i < signature.size(); ++i) {
    if (file[i] != static_cast<std::uint8_t>(signature[i])) return false;
  }
  return true;
}

}  // namespace

Kind kindOf(ByteView file) {
  for (const Signature& signature : kSignatures) {
    if (beginsWith(file, signature.bytes)) return signature.kind;
  }
  return Kind::kOther;
}

std::string_view nameOf(Kind kind) {
  for (const Signature& signature : kSignatures) {
    if (signature.kind == kind) return signature.name;
  }
  return {};
}

}  // namespace counterpal::file_kind
