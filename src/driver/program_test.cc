#include "driver/program.h"

#include <gtest/gtest.h>

namespace counterpal {
namespace {

using std::filesystem::path;

// Compared as the path's own characters: a path's == would take '/' and '\' alike on Windows.
path::string_type folderOf(const path& programPath) {
  return programFolder(programPath).native();
}

path::string_type native(const path& expected) {
  return expected.native();
}

TEST(ProgramFolder, IsEverythingUpToTheLastBackslash) {
  EXPECT_EQ(native("D:\\games\\tools\\"), folderOf("D:\\games\\tools\\tool.exe"));
  EXPECT_EQ(native("..\\tool\\"), folderOf("..\\tool\\counterpal"));
  EXPECT_EQ(native("\\"), folderOf("\\counterpal"));
  EXPECT_EQ(native("a/b\\"), folderOf("a/b\\c/counterpal"));
  EXPECT_EQ(native(""), folderOf("counterpal.exe"));
  EXPECT_EQ(native(""), folderOf("./build/counterpal")) << "a forward slash is no separator";
  EXPECT_EQ(native(""), folderOf(""));
  // In code page 932 the second byte of ソ is 0x5C, a backslash; in the path's own characters
  // it is part of no separator.
  EXPECT_EQ(native(u8"C:\\\u8272\\"),
            folderOf(u8"C:\\\u8272\\\u8272\u5909\u3048\u30bd\u30d5\u30c8.exe"));
}

TEST(OutputPathFor, PutsTheNameRightAfterTheProgramFolder) {
  EXPECT_EQ(native("D:\\games\\counter_NEW.bmp"),
            outputPathFor("D:\\games\\tool.exe", "counter_NEW.bmp").native());
  EXPECT_EQ(native("counter_NEW.bmp"),
            outputPathFor("build/counterpal", "counter_NEW.bmp").native());
}

}  // namespace
}  // namespace counterpal
