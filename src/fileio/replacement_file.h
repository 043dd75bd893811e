// An output file that never leaves a half-written or emptied file behind.
#pragma once

#include <cstdio>
#include <filesystem>

namespace counterpal {

// A new file beside `target` that takes the target's place only when committed. Until then the
// target keeps its bytes (or stays absent), and a file that is never committed is removed. A
// symbolic link is followed to the file it names, which is replaced in its own folder; the new
// file takes the earlier one's permissions. Other names for the earlier file (hard links) keep
// its bytes.
class ReplacementFile {
 public:
  explicit ReplacementFile(const std::filesystem::path& target);
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // False when no new file could be created beside the target.
  bool isOpen() const { return stream_ != nullptr; }
  std::FILE* stream() const { return stream_; }

  // Flushes and closes the new file, then moves it over the target. False if any step fails, or
  // the target is not a regular file (a folder, a device); the target is then left as it was.
  [[nodiscard]] bool commit();

 private:
  void discard();

  std::filesystem::path target_;
  std::filesystem::path temporary_;
  std::FILE* stream_ = nullptr;
};

}  // namespace counterpal
