#include "formats/zip.h"

#include <array>
#include <cstdint>

namespace counterpal::zip {
namespace {

constexpr std::uint32_t kLocalHeader = 0x04034B50;
constexpr std::uint32_t kCentralHeader = 0x02014B50;
constexpr std::uint32_t kEndOfCentral = 0x06054B50;
constexpr std::uint16_t kVersion = 20;         // 2.0: what stored files need to be read
constexpr std::uint16_t kUtf8Names = 1 << 11;  // general purpose flag: names are UTF-8
constexpr std::uint16_t kStored = 0;           // no compression
constexpr std::uint16_t kDate = (2000 - 1980) << 9 | 1 << 5 | 1;  // 1 January 2000, MS-DOS form
constexpr std::uint16_t kTime = 0;

void put16(ByteBuffer& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(ByteBuffer& out, std::uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

void putBytes(ByteBuffer& out, ByteView bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}

ByteView bytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// What the local and the central header share: from the version needed to the name's length.
void putCommon(ByteBuffer& out, const File& file, std::uint32_t crc) {
  put16(out, kVersion);
  put16(out, kUtf8Names);
  put16(out, kStored);
  put16(out, kTime);
  put16(out, kDate);
  put32(out, crc);
  put32(out, static_cast<std::uint32_t>(file.bytes.size()));  // compressed: stored as it is
  put32(out, static_cast<std::uint32_t>(file.bytes.size()));
  put16(out, static_cast<std::uint32_t>(file.name.size()));
  put16(out, 0);  // no extra field
}

constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320 ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

}  // namespace

std::uint32_t crc32(ByteView bytes) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (const std::uint8_t byte : bytes) crc = kCrcTable[(crc ^ byte) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFF;
}

ByteBuffer stored(const std::vector<File>& files) {
  ByteBuffer out;
  ByteBuffer central;
  for (const File& file : files) {
    const std::uint32_t crc = crc32(file.bytes);
    const auto offset = static_cast<std::uint32_t>(out.size());
    put32(out, kLocalHeader);
    putCommon(out, file, crc);
    putBytes(out, bytesOf(file.name));
    putBytes(out, file.bytes);

    put32(central, kCentralHeader);
    put16(central, kVersion);  // made by: MS-DOS attributes, version 2.0
    putCommon(central, file, crc);
    put16(central, 0);  // no comment
    put16(central, 0);  // disk 0
    put16(central, 0);  // internal attributes
    put32(central, 0);  // external attributes
    put32(central, offset);
    putBytes(central, bytesOf(file.name));
  }
  const auto centralStart = static_cast<std::uint32_t>(out.size());
  putBytes(out, central);
  put32(out, kEndOfCentral);
  put16(out, 0);  // this disk
  put16(out, 0);  // the disk the central directory starts on
  put16(out, static_cast<std::uint32_t>(files.size()));
  put16(out, static_cast<std::uint32_t>(files.size()));
  put32(out, static_cast<std::uint32_t>(central.size()));
  put32(out, centralStart);
  put16(out, 0);  // no comment
  return out;
}

}  // namespace counterpal::zip
