// Writes the fuzzers' seed corpora. For the counter stages: a valid pair in both orders, a failing
// case for each counter test, and short files; each seed is two length bytes, the first file,
// then the second. For the sheet pictures the page reads: a sheet as each kind of file.
// Usage: make_fuzz_corpus OUTPUT_FOLDER [PICTURE_OUTPUT_FOLDER]
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "counter_files.h"

namespace {

using counter_files::Bytes;

// Takes the file by value, so the caller's copy stays as it was; `at` throws rather than writing
// past the end when the offset is outside the file.
Bytes withByte(Bytes bytes, std::size_t offset, std::uint8_t value) {
  bytes.at(offset) = value;
  return bytes;
}

// `resize` also grows a file, padding it with zero bytes, if the length is past its end.
Bytes cutTo(Bytes bytes, std::size_t length) {
  bytes.resize(length);
  return bytes;
}

// Lays out a seed as the counter fuzzer reads it: the first two bytes, little-endian, are the
// first file's length, and everything after the first file is the second.
Bytes seed(const Bytes& first, const Bytes& second) {
  Bytes out;
  counter_files::put16(out, static_cast<std::uint32_t>(first.size()));
  out.insert(out.end(), first.begin(), first.end());
  out.insert(out.end(), second.begin(), second.end());
  return out;
}

bool writeSeeds(const std::string& folder, const std::vector<Bytes>& seeds) {
  // An error here is passed over; a folder that could not be made shows up as the failed write
  // below.
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  for (std::size_t i = 0; i < seeds.size(); ++i) {
    // Seeds are named by their place in the list, so reordering the list renames the files, and an
    // existing file of the same name is overwritten.
    std::ofstream out(folder + "/seed-" + std::to_string(i), std::ios::binary);
    out.write(reinterpret_cast<const char*>(seeds[i].data()),
              static_cast<std::streamsize>(seeds[i].size()));
    if (!out) {
      std::cerr << "make_fuzz_corpus: cannot write into " << folder << "\n";
      return false;
    }
  }
  return true;
}

std::vector<Bytes> pictureSeeds(const Bytes& sheet) {
  // Row 0 gets alpha 3 and every other row 255, so the pictures have pixels that are not fully
  // opaque.
  const auto pixelAt = [](int column, int row) {
    return counter_files::Rgba{static_cast<std::uint8_t>(column * 4),
                               static_cast<std::uint8_t>(row * 7), 99,
                               static_cast<std::uint8_t>(row == 0 ? 3 : 255)};
  };
  std::array<counter_files::Rgb, 256> table{};
  std::array<counter_files::Rgb, 16> sixteen{};
  // The first 16 entries of the two tables are the same, and the rest of the 256-entry table stays
  // black.
  for (std::size_t n = 0; n < 16; ++n) table[n] = sixteen[n] = {static_cast<std::uint8_t>(n), 9, 1};
  // The index is always 0 to 15, so it names a colour in either table: column 12, row 3 gives (2 +
  // 3) % 16 = 5.
  const auto indexAt = [](int column, int row) {
    return static_cast<std::uint8_t>((column / 5 + row) % 16);
  };
  return {
      sheet,
      counter_files::thirtyTwoBitSheet(pixelAt, false, 40),
      counter_files::thirtyTwoBitSheet(pixelAt, true, 124),
      counter_files::prototypeCounter(table, indexAt, 0, {.infoHeaderSize = 124, .rle8 = true}),
      counter_files::fourBitSheet(sixteen, indexAt),
      counter_files::pngSheet(pixelAt),
      counter_files::pngSheet(pixelAt, 100000),
      counter_files::pngSheet(pixelAt, std::nullopt, true),
  };
}

}  // namespace

int main(int argc, char** argv) {
  // A wrong argument count exits with 2; a failed write exits with 1.
  if (argc != 2 && argc != 3) {
    std::cerr << "usage: make_fuzz_corpus OUTPUT_FOLDER [PICTURE_OUTPUT_FOLDER]\n";
    return 2;
  }
  const Bytes sheet = counter_files::swatchSheet([](int column, int row) {
    return counter_files::Rgb{static_cast<std::uint8_t>(column * 4),
                              static_cast<std::uint8_t>(row * 7), 99};
  });
  std::array<counter_files::Rgb, 256> palette{};
  // Each entry's red is its own index, so no two of the 256 entries are equal.
  for (std::size_t n = 0; n < palette.size(); ++n)
    palette[n] = {static_cast<std::uint8_t>(n), 1, 2};
  const Bytes prototype = counter_files::prototypeCounter(
      palette, [](int column, int row) { return static_cast<std::uint8_t>(column + row); }, 0x11);

  // Apart from the valid pair in both orders, each seed changes one byte, cuts one file or repeats
  // one file.
  const std::vector<Bytes> seeds = {
      seed(sheet, prototype),
      seed(prototype, sheet),
      seed(withByte(sheet, 0, 0), prototype),
      seed(sheet, withByte(prototype, 1, 0)),
      seed(withByte(sheet, 18, 65), prototype),
      seed(sheet, withByte(prototype, 22, 0xDE)),
      seed(sheet, sheet),
      seed(prototype, prototype),
      seed(withByte(sheet, 28, 16), prototype),
      seed(cutTo(sheet, 3710), prototype),
      seed(cutTo(sheet, 3711), prototype),
      seed(sheet, cutTo(prototype, 1057)),
      seed(sheet, cutTo(prototype, 1060)),
      seed(cutTo(prototype, 1078), cutTo(sheet, 3711)),
      seed({}, {}),
      seed({'B', 'M'}, cutTo(prototype, 30)),
  };
  if (!writeSeeds(argv[1], seeds)) return 1;
  if (argc == 3 && !writeSeeds(argv[2], pictureSeeds(sheet))) return 1;
  return 0;
}
