// The Windows side of the platform interface: every name in UTF-16, every file call on the
// extended-length form of the full path.
#include "platform_win32.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include "platform.h"
// After windows.h, which it needs.
#include <shellapi.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <streambuf>

namespace counterpal::platform {
namespace {

// Viewers, virus scanners and indexers hold a file open for a moment; a replacement waits for
// them this long before it fails.
constexpr int kReplaceAttempts = 20;
constexpr DWORD kReplaceWaitMilliseconds = 50;

std::wstring utf16(std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  std::wstring wide(
      static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0)),
      L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
  return wide;
}

// A lone surrogate, which no text can hold, becomes U+FFFD: this is for showing a name only.
std::string utf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  std::string text(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, wide.data(), size,
                                                                nullptr, 0, nullptr, nullptr)),
                   '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), static_cast<int>(text.size()),
                      nullptr, nullptr);
  return text;
}

// The name every file call gets: full, and in the form that is not cut at 260 characters.
std::wstring extendedLengthPath(const Path& path) {
  const std::wstring& name = path.native();
  const DWORD needed = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return name;
  std::wstring full(needed, L'\0');
  const DWORD length = GetFullPathNameW(name.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) return name;
  full.resize(length);
  return extendedLengthForm(full);
}

bool isHeldByAnotherProgram(DWORD error, const std::wstring& target) {
  if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) return true;
  if (error != ERROR_ACCESS_DENIED) return false;
  const DWORD attributes = GetFileAttributesW(target.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) == 0;
}

bool standardOutputIsAConsole() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

// Hands UTF-8 text to a console as UTF-16, a line at a time, so that it shows right whatever the
// console's code page.
class ConsoleBuffer : public std::streambuf {
 public:
  explicit ConsoleBuffer(HANDLE console) : console_(console) {}

 protected:
  int overflow(int character) override {
    if (character == traits_type::eof()) return traits_type::not_eof(character);
    pending_.push_back(static_cast<char>(character));
    if (character == '\n') sync();
    return character;
  }

  std::streamsize xsputn(const char* text, std::streamsize count) override {
    pending_.append(text, static_cast<std::size_t>(count));
    return count;
  }

  int sync() override {
    const std::wstring wide = utf16(pending_);
    pending_.clear();
    DWORD written = 0;
    const bool whole =
        wide.empty() || WriteConsoleW(console_, wide.data(), static_cast<DWORD>(wide.size()),
                                      &written, nullptr) != 0;
    return whole ? 0 : -1;
  }

 private:
  HANDLE console_;
  std::string pending_;
};

// Ctrl-C reaches every program on the console: it ends the interpreter's pause, and must not end
// the tool with it, so that the run still ends with its own exit code. Each program gets the
// event on a thread of its own, in no set order, so the tool's may come after the pause has
// ended: the handler stays for the rest of the run.
BOOL WINAPI outlastInterrupt(DWORD event) {
  return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? TRUE : FALSE;
}

// Runs the command interpreter's own "pause" and waits for it. Started from the system folder by
// its full path, with /d: no AutoRun command of the user's and no warning about a network folder
// prints above the prompt, and no cmd.exe of the current folder is run instead.
void runInterpretersPause() {
  std::array<wchar_t, MAX_PATH> systemFolder{};
  const UINT length = GetSystemDirectoryW(systemFolder.data(), MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return;
  const std::wstring folder(systemFolder.data(), length);
  const std::wstring interpreter = folder + L"\\cmd.exe";
  std::wstring commandLine = L"cmd.exe /d /c pause";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (CreateProcessW(interpreter.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                     folder.c_str(), &startup, &started) == 0) {
    return;
  }
  WaitForSingleObject(started.hProcess, INFINITE);
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
}

}  // namespace

decltype(&GetFileAttributesW) queryFileAttributes = GetFileAttributesW;

std::wstring extendedLengthForm(std::wstring_view fullPath) {
  if (fullPath.starts_with(LR"(\\?\)") || fullPath.starts_with(LR"(\\.\)")) {
    return std::wstring(fullPath);
  }
  if (fullPath.starts_with(LR"(\\)")) return LR"(\\?\UNC\)" + std::wstring(fullPath.substr(2));
  return LR"(\\?\)" + std::wstring(fullPath);
}

std::vector<Path> commandLine(int argc, char** argv) {
  int count = 0;
  LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (words == nullptr) return {argv, argv + argc};
  std::vector<Path> arguments(words, words + count);
  LocalFree(words);
  return arguments;
}

std::ostream& console() {
  if (!standardOutputIsAConsole()) return std::cout;
  static ConsoleBuffer buffer(GetStdHandle(STD_OUTPUT_HANDLE));
  static std::ostream stream(&buffer);
  return stream;
}

std::string displayName(const Path& path) {
  return utf8(path.native());
}

std::FILE* openForReading(const Path& path) {
  return _wfopen(extendedLengthPath(path).c_str(), L"rb");
}

// Windows files carry no POSIX permissions to keep.
NewFile createNewFile(const Path& path, const Path& /*permissionsOf*/) {
  const std::wstring name = extendedLengthPath(path);
  const int fd =
      _wopen(name.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (fd < 0) return {nullptr, errno == EEXIST};
  std::FILE* file = _fdopen(fd, "wb");
  if (file == nullptr) {
    _close(fd);
    (void)DeleteFileW(name.c_str());
  }
  return {file, false};
}

// Symbolic links are rare on Windows and need rights to make; they are replaced like files.
Path finalTarget(const Path& path) {
  return path;
}

bool isReplaceable(const Path& path) {
  const DWORD attributes = queryFileAttributes(extendedLengthPath(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return GetLastError() == ERROR_FILE_NOT_FOUND;
  return (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

// Retried only while another program holds the target; the target stays as it was either way.
bool replaceFile(const Path& from, const Path& to) {
  const std::wstring source = extendedLengthPath(from);
  const std::wstring target = extendedLengthPath(to);
  for (int attempt = 1;; ++attempt) {
    if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != 0) return true;
    if (attempt == kReplaceAttempts || !isHeldByAnotherProgram(GetLastError(), target)) {
      return false;
    }
    Sleep(kReplaceWaitMilliseconds);
  }
}

bool removeFile(const Path& path) {
  return DeleteFileW(extendedLengthPath(path).c_str()) != 0;
}

std::optional<std::uint64_t> regularFileSize(std::FILE* file) {
  struct _stat64 status;
  if (_fstat64(_fileno(file), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) {
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(status.st_size);
}

// Writing to a closed console fails quietly on Windows; nothing to arrange.
void ignoreClosedConsole() {}

// The command interpreter's own "pause" prints its prompt and waits for a key: only when standard
// output is a console, where the prompt can be seen (a drop onto the .exe opens one).
void pause(std::ostream& console) {
  if (!standardOutputIsAConsole()) return;
  console.flush();
  SetConsoleCtrlHandler(outlastInterrupt, TRUE);
  runInterpretersPause();
}

}  // namespace counterpal::platform
