// Everything that differs between Windows and POSIX systems, and nothing else. Each side lives in
// a file of its own: platform_posix.cc, platform_win32.cc.
//
// Paths are std::filesystem::path throughout: the bytes of the name on POSIX, UTF-16 on Windows,
// so that every name the file system can hold reaches the file calls unchanged.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace counterpal::platform {

using Path = std::filesystem::path;

// The command line: the program path, then the arguments. On Windows taken again from the
// system as UTF-16, since `argv` has lost what the ANSI code page cannot hold.
std::vector<Path> commandLine(int argc, char** argv);

// Where console lines go: standard output, taking UTF-8 text. On Windows a console is written
// in UTF-16, so that names show right whatever its code page.
std::ostream& console();

// A path as text for a console line: on POSIX its bytes unchanged, on Windows UTF-8.
std::string displayName(const Path& path);

// Opens `path` for binary reading; nullptr when it cannot be opened.
std::FILE* openForReading(const Path& path);

// A file made by createNewFile, or why there is none.
struct NewFile {
  std::FILE* stream = nullptr;
  bool nameTaken = false;  // a file of that name exists already: another name may do
};

// Creates `path` for binary writing only if no file of that name exists yet. Where
// `permissionsOf` names a file, the new one takes its permissions (POSIX). A file created but not
// made ready for writing is removed again.
NewFile createNewFile(const Path& path, const Path& permissionsOf);

// The file that `path` finally names, through any symbolic links (POSIX); whether it exists or
// not. Without links, `path` itself.
Path finalTarget(const Path& path);

// True when `path` names no file or a regular one: nothing but a file's bytes would be lost by
// replacing it.
bool isReplaceable(const Path& path);

// Moves `from` over `to` in one step, replacing what `to` held.
bool replaceFile(const Path& from, const Path& to);

// Removes the file `path`; false when it could not.
bool removeFile(const Path& path);

// The length of an open regular file; nothing for a folder, a pipe or a device.
std::optional<std::uint64_t> regularFileSize(std::FILE* file);

// A console closed under the tool (a pipe whose reader left) must not end the run.
void ignoreClosedConsole();

// Holds the console window open after a failure until the user presses a key; only where
// someone can see the prompt and press a key.
void pause(std::ostream& console);

}  // namespace counterpal::platform
