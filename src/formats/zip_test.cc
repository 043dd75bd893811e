/*
 * Checks the archive writer by reading its output back: the CRC against its known check value,
 * then each file found through the end record, the central directory and its local header.
 */
#include "formats/zip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace counterpal::zip {
namespace {

ByteBuffer bytesOf(const std::string& text) {
  return {text.begin(), text.end()};
}

// Reads a little-endian field of `width` bytes, taking the last byte first so that each earlier
// byte lands lower: bytes 50 4B 03 04 give 0x04034B50. `at` throws past the end, so a wrong offset
// fails the test rather than reading beyond the archive.
std::uint32_t field(const ByteBuffer& bytes, std::size_t at, int width) {
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i)
    value = value << 8 | bytes.at(at + static_cast<std::size_t>(i));
  return value;
}

TEST(Zip, ComputesTheFormatsCrc) {
  // The check value every CRC-32 of this kind gives for these nine digits.
  EXPECT_EQ(0xCBF43926u, crc32(bytesOf("123456789")));
  // No bytes leave the starting 0xFFFFFFFF untouched, and the final XOR turns it back to 0.
  EXPECT_EQ(0u, crc32({}));
}

// Read back as an unzip tool reads it: from the end record to the central directory, and from
// each entry there to its local header and its bytes.
TEST(Zip, HoldsEachFileWhereItsDirectorySaysWithItsCrc) {
  const std::vector<File> files = {{"counter_NEW.bmp", bytesOf(std::string(3254, 'c'))},
                                   {"swatch_NEW.bmp", bytesOf("sheet")},
                                   {"gr\u00fcn.gpl", {}}};
  const ByteBuffer archive = stored(files);
  // Without a comment the end record is 22 bytes, so it begins 22 bytes before the end.
  const std::size_t end = archive.size() - 22;
  ASSERT_EQ(0x06054B50u, field(archive, end, 4));
  ASSERT_EQ(files.size(), field(archive, end + 10, 2));
  std::size_t entry = field(archive, end + 16, 4);
  for (const File& file : files) {
    ASSERT_EQ(0x02014B50u, field(archive, entry, 4)) << file.name;
    EXPECT_EQ(0u, field(archive, entry + 10, 2)) << "stored";
    EXPECT_EQ(crc32(file.bytes), field(archive, entry + 16, 4)) << file.name;
    EXPECT_EQ(file.bytes.size(), field(archive, entry + 24, 4));
    const std::size_t nameLength = field(archive, entry + 28, 2);
    EXPECT_EQ(file.name,
              std::string(archive.begin() + static_cast<std::ptrdiff_t>(entry + 46),
                          archive.begin() + static_cast<std::ptrdiff_t>(entry + 46 + nameLength)));
    EXPECT_EQ(1u << 11, field(archive, entry + 8, 2) & (1u << 11)) << "UTF-8 names";
    const std::size_t local = field(archive, entry + 42, 4);
    ASSERT_EQ(0x04034B50u, field(archive, local, 4));
    // A local header is 30 fixed bytes, then the name (length at 26) and the extra field (length
    // at 28), then the data.
    const std::size_t data =
        local + 30 + field(archive, local + 26, 2) + field(archive, local + 28, 2);
    EXPECT_EQ(file.bytes,
              ByteBuffer(archive.begin() + static_cast<std::ptrdiff_t>(data),
                         archive.begin() + static_cast<std::ptrdiff_t>(data + file.bytes.size())));
    // A central entry is 46 fixed bytes and its name, since no extra field or comment is written.
    entry += 46 + nameLength;
  }
  EXPECT_EQ(end, entry) << "the directory ends where the end record begins";
}

}  // namespace
}  // namespace counterpal::zip
