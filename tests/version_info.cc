// Prints what Explorer's Properties show of a program: product name, version and description,
// read back through the system's own calls. Usage: version_info PROGRAM.exe
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <vector>

namespace {

const wchar_t* field(const std::vector<char>& info, const wchar_t* name) {
  wchar_t query[128];
  std::swprintf(query, 128, L"\\StringFileInfo\\040904B0\\%ls", name);
  void* value = nullptr;
  UINT length = 0;
  if (VerQueryValueW(info.data(), query, &value, &length) == 0) return L"(none)";
  return static_cast<const wchar_t*>(value);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  const DWORD size = GetFileVersionInfoSizeW(argv[1], nullptr);
  std::vector<char> info(size);
  if (size == 0 || GetFileVersionInfoW(argv[1], 0, size, info.data()) == 0) {
    std::puts("no version information");
    return 1;
  }
  std::wprintf(L"%ls %ls: %ls\n", field(info, L"ProductName"), field(info, L"FileVersion"),
               field(info, L"FileDescription"));
  return 0;
}
