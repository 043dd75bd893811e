/*
 * Tests whole-file reading and writing, and ReplacementFile, against real files in a temporary
 * folder. FileTest gives each test its own folder named after the test, cleared before and removed
 * after. Its helpers write a file, read one back and list the folder's names in sorted order. The
 * tests cover byte-exact reads of empty, awkward and large files, a missing file, a folder on
 * POSIX, a committed and an abandoned replacement, temporary names already taken, and a missing
 * folder.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fileio/replacement_file.h"
#include "fileio/whole_file.h"

namespace counterpal {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed with everything in it.
class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("counterpal-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // The folder is also removed before use, so files left by a run that never reached TearDown
    // cannot change the results.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path path(const std::string& name) const { return folder_ / name; }

  void put(const std::string& name, const ByteBuffer& bytes) const {
    std::ofstream(path(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }

  ByteBuffer contentsOf(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    return ByteBuffer(std::istreambuf_iterator<char>(in), {});
  }

  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder_))
      found.push_back(entry.path().filename().string());
    // directory_iterator gives no order, so sorting keeps comparisons with the expected lists
    // stable.
    std::sort(found.begin(), found.end());
    return found;
  }

  fs::path folder_;
};

// Bytes that text-mode I/O would turn, drop or stop at, then every byte value.
ByteBuffer awkwardBytes() {
  ByteBuffer bytes = {0x0D, 0x0A, 0x0A, 0x1A, 0x00, 0xFF, 0x20, 0x09, 0x1A};
  for (int value = 0; value < 256; ++value) bytes.push_back(static_cast<std::uint8_t>(value));
  return bytes;
}

TEST_F(FileTest, ReadTakesEveryByteUnchanged) {
  // The cases are empty, every byte value, and 200000 bytes of 0x1A, which is more than one 64 KiB
  // tail block.
  const ByteBuffer lengths[] = {{}, awkwardBytes(), ByteBuffer(200000, 0x1A)};
  for (const ByteBuffer& expected : lengths) {
    put("in.bin", expected);
    const InputFile in = openForReading(path("in.bin"));
    ASSERT_TRUE(in);
    // The buffer starts non-empty to show that readWholeFile clears it rather than appending.
    ByteBuffer buffer = {1, 2, 3};
    EXPECT_TRUE(readWholeFile(in.get(), buffer));
    EXPECT_EQ(expected, buffer);
  }
}

TEST_F(FileTest, OpenFailsForAMissingFile) {
  EXPECT_FALSE(openForReading(path("missing")));
}

#ifndef _WIN32
TEST_F(FileTest, ReadOfAFolderFails) {
  const InputFile in = openForReading(folder_);
  ASSERT_TRUE(in) << "POSIX opens a folder for reading; the read is what fails";
  ByteBuffer buffer;
  EXPECT_FALSE(readWholeFile(in.get(), buffer));
}
#endif

TEST_F(FileTest, CommittedFileReplacesTheTargetWithExactlyTheBuffer) {
  put("out.bmp", {9, 9, 9, 9, 9, 9, 9, 9});
  ReplacementFile output(path("out.bmp"));
  ASSERT_TRUE(output.isOpen());
  ASSERT_TRUE(writeWholeBuffer(awkwardBytes(), output.stream()));
  // Before commit the new bytes sit only under the temporary name, so out.bmp still holds its
  // eight 9s.
  EXPECT_EQ(ByteBuffer(8, 9), contentsOf("out.bmp")) << "the target is untouched until commit";
  ASSERT_TRUE(output.commit());
  EXPECT_EQ(awkwardBytes(), contentsOf("out.bmp"));
  // Only out.bmp remains because the temporary was moved over it.
  EXPECT_EQ(std::vector<std::string>{"out.bmp"}, names());
}

TEST_F(FileTest, UncommittedFileLeavesNothingBehind) {
  put("out.bmp", {1, 2, 3});
  {
    ReplacementFile output(path("out.bmp"));
    ASSERT_TRUE(output.isOpen());
    ASSERT_TRUE(writeWholeBuffer(awkwardBytes(), output.stream()));
  }
  EXPECT_EQ((ByteBuffer{1, 2, 3}), contentsOf("out.bmp"));
  EXPECT_EQ(std::vector<std::string>{"out.bmp"}, names());

  { ReplacementFile absent(path("new.bmp")); }
  EXPECT_EQ(std::vector<std::string>{"out.bmp"}, names()) << "no target is created";
}

TEST_F(FileTest, NeverTakesOverAFileOfTheUsers) {
  // With .0.tmp and .1.tmp taken, the constructor must use another name and leave both files'
  // bytes as they were.
  put("out.bmp.0.tmp", {7});
  put("out.bmp.1.tmp", {8});
  ReplacementFile output(path("out.bmp"));
  ASSERT_TRUE(output.isOpen());
  ASSERT_TRUE(writeWholeBuffer(ByteBuffer{5}, output.stream()));
  ASSERT_TRUE(output.commit());
  EXPECT_EQ(ByteBuffer{7}, contentsOf("out.bmp.0.tmp"));
  EXPECT_EQ(ByteBuffer{8}, contentsOf("out.bmp.1.tmp"));
  EXPECT_EQ(ByteBuffer{5}, contentsOf("out.bmp"));
  EXPECT_EQ((std::vector<std::string>{"out.bmp", "out.bmp.0.tmp", "out.bmp.1.tmp"}), names());
}

TEST_F(FileTest, NoNewFileInAFolderThatIsNotThere) {
  // No new file can be created in a missing folder, so isOpen reports false.
  ReplacementFile output(path("no-such-folder/out.bmp"));
  EXPECT_FALSE(output.isOpen());
}

}  // namespace
}  // namespace counterpal
