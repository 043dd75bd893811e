// The Windows side of the platform interface.
#include "platform.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cstdlib>

namespace counterpal::platform {

// Windows files carry no POSIX permissions to keep.
std::FILE* createNewFile(const std::string& path, const std::string& /*permissionsOf*/) {
  const int fd =
      _open(path.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (fd < 0) return nullptr;
  std::FILE* file = _fdopen(fd, "wb");
  if (file == nullptr) _close(fd);
  return file;
}

// Symbolic links are rare on Windows and need rights to make; they are replaced like files.
std::string finalTarget(const std::string& path) {
  return path;
}

bool isReplaceable(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return GetLastError() == ERROR_FILE_NOT_FOUND;
  return (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

bool replaceFile(const std::string& from, const std::string& to) {
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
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

namespace {

// Ctrl-C reaches every program on the console: it ends the interpreter's pause, and must not end
// the tool with it, so that the run still ends with its own exit code.
BOOL WINAPI outlastInterrupt(DWORD event) {
  return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? TRUE : FALSE;
}

}  // namespace

// The command interpreter's own "pause" prints its prompt and waits for a key: only when standard
// output is a console, where the prompt can be seen (a drop onto the .exe opens one).
void pause(std::ostream& /*console*/) {
  DWORD mode = 0;
  if (GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) == 0) return;
  SetConsoleCtrlHandler(outlastInterrupt, TRUE);
  (void)std::system("pause");
  SetConsoleCtrlHandler(outlastInterrupt, FALSE);
}

}  // namespace counterpal::platform
