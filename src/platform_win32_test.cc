/*
 * Tests the path rewriting, and that the check before a replacement hands the system the
 * extended-length form, by swapping the attribute query for a recorder.
 */
#include "platform_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "platform.h"

namespace counterpal::platform {
namespace {

TEST(ExtendedLengthForm, IsTheFormThatPassesTwoHundredSixtyCharacters) {
  const struct {
    const wchar_t* full;
    const wchar_t* expected;
  } cases[] = {
      {LR"(C:\games\counter_NEW.bmp)", LR"(\\?\C:\games\counter_NEW.bmp)"},
      {LR"(Z:\tmp\Цвета\色\🎨.bmp)", LR"(\\?\Z:\tmp\Цвета\色\🎨.bmp)"},
      {LR"(\\server\share\counters\a.bmp)", LR"(\\?\UNC\server\share\counters\a.bmp)"},
      {LR"(\\?\C:\already\long.bmp)", LR"(\\?\C:\already\long.bmp)"},
      {LR"(\\?\UNC\server\share\a.bmp)", LR"(\\?\UNC\server\share\a.bmp)"},
      {LR"(\\.\NUL)", LR"(\\.\NUL)"},
  };
  for (const auto& c : cases) EXPECT_EQ(std::wstring(c.expected), extendedLengthForm(c.full));
}

TEST(FileCalls, TheCheckBeforeAReplacementAsksForTheExtendedLengthForm) {
  // Static, so that a lambda without captures, which converts to the function pointer the query
  // needs, can still record into it.
  static std::wstring asked;
  const auto systemQuery = queryFileAttributes;
  queryFileAttributes = [](LPCWSTR path) -> DWORD {
    asked = path;
    return INVALID_FILE_ATTRIBUTES;
  };
  (void)isReplaceable(L"C:\\games\\counter_NEW.bmp");
  // Put back before checking, so that later tests reach the system query again.
  queryFileAttributes = systemQuery;
  EXPECT_EQ(LR"(\\?\C:\games\counter_NEW.bmp)", asked);
}

}  // namespace
}  // namespace counterpal::platform
