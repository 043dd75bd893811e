// The POSIX side of the platform interface.
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <iostream>

#include "platform.h"

namespace counterpal::platform {
namespace {

// As the kernel allows when it follows a path's links itself.
constexpr int kMostLinksFollowed = 40;

// The text of the symbolic link `path`; nothing when it is none.
std::optional<std::string> linkText(const std::string& path) {
  std::array<char, PATH_MAX> text{};
  const ssize_t length = readlink(path.c_str(), text.data(), text.size());
  if (length < 0 || static_cast<std::size_t>(length) == text.size()) return std::nullopt;
  return std::string(text.data(), static_cast<std::size_t>(length));
}

}  // namespace

std::vector<Path> commandLine(int argc, char** argv) {
  return {argv, argv + argc};
}

std::ostream& console() {
  return std::cout;
}

std::string displayName(const Path& path) {
  return path.native();
}

std::FILE* openForReading(const Path& path) {
  return std::fopen(path.c_str(), "rb");
}

NewFile createNewFile(const Path& path, const Path& permissionsOf) {
  const int fd = open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) return {nullptr, errno == EEXIST};
  // The earlier file's permissions were the user's choice; the umask must not undo them.
  struct stat earlier;
  if (stat(permissionsOf.c_str(), &earlier) == 0 && S_ISREG(earlier.st_mode)) {
    (void)fchmod(fd, earlier.st_mode & 07777);
  }
  std::FILE* file = fdopen(fd, "wb");
  if (file == nullptr) {
    close(fd);
    (void)unlink(path.c_str());
  }
  return {file, false};
}

// A link's text counts from the folder the link is in.
Path finalTarget(const Path& path) {
  std::string target = path.native();
  for (int link = 0; link < kMostLinksFollowed; ++link) {
    const std::optional<std::string> text = linkText(target);
    if (!text) return target;
    const std::size_t folderEnd = target.rfind('/');
    const bool relativeToFolder = !text->starts_with('/') && folderEnd != std::string::npos;
    target = relativeToFolder ? target.substr(0, folderEnd + 1) + *text : *text;
  }
  return target;  // a loop: still a link, which isReplaceable refuses
}

bool isReplaceable(const Path& path) {
  struct stat status;
  if (lstat(path.c_str(), &status) != 0) return errno == ENOENT;
  return S_ISREG(status.st_mode);
}

bool replaceFile(const Path& from, const Path& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool removeFile(const Path& path) {
  return std::remove(path.c_str()) == 0;
}

std::optional<std::uint64_t> regularFileSize(std::FILE* file) {
  struct stat status;
  if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(status.st_size);
}

// Without this, SIGPIPE would end the tool at the first line written to a closed pipe; ignored,
// the write fails instead, and the console stream quietly drops the rest. A standard stream
// started closed is pointed at /dev/null, so that no file the tool opens can take its number and
// receive console lines.
void ignoreClosedConsole() {
  (void)std::signal(SIGPIPE, SIG_IGN);
  for (const int standardStream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (fcntl(standardStream, F_GETFD) == -1 && errno == EBADF) {
      const int nullDevice = open("/dev/null", O_RDWR);
      if (nullDevice >= 0 && nullDevice != standardStream) close(nullDevice);
    }
  }
}

// POSIX shells have no "pause" command, so this stands in for it: a prompt and one key, read
// without echo. Ctrl-C is read as a key too, so the wait always ends in the tool's own hands.
// Without a terminal to see the prompt on and press a key on, there is nothing to wait for: a
// prompt written into a log would only seem to hang.
void pause(std::ostream& console) {
  termios saved{};
  if (isatty(STDOUT_FILENO) == 0 || isatty(STDIN_FILENO) == 0 ||
      tcgetattr(STDIN_FILENO, &saved) != 0) {
    return;
  }
  console << "Press any key to continue . . ." << std::flush;

  termios raw = saved;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  char key = 0;
  while (read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
  }
  tcflush(STDIN_FILENO, TCIFLUSH);  // the rest of a multi-byte key must not reach the shell
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  console << std::endl;
}

}  // namespace counterpal::platform
