#include "fileio/replacement_file.h"

#include <string>
#include <utility>

#include "platform.h"

namespace counterpal {
namespace {

// Names tried for the new file before giving up; another run may be writing beside us, and a
// file of the user's that happens to bear one of these names is never touched. Only a name
// already taken moves on to the next: any other failure would meet the next name too.
constexpr int kNamesToTry = 100;

}  // namespace

// A link is followed, so that the file it names is updated and the link stays a link.
ReplacementFile::ReplacementFile(const std::filesystem::path& target)
    : target_(platform::finalTarget(target)) {
  for (int attempt = 0; attempt < kNamesToTry; ++attempt) {
    std::filesystem::path name = target_;
    name += '.';  // appended piece by piece: GCC 12 warns falsely on "." + ... + ".tmp"
    name += std::to_string(attempt);
    name += ".tmp";
    const platform::NewFile created = platform::createNewFile(name, target_);
    if (created.stream != nullptr) {
      stream_ = created.stream;
      temporary_ = std::move(name);
      return;
    }
    if (!created.nameTaken) return;
  }
}

ReplacementFile::~ReplacementFile() {
  discard();
}

bool ReplacementFile::commit() {
  const bool flushed = std::fflush(stream_) == 0;
  const bool closed = std::fclose(stream_) == 0;
  stream_ = nullptr;
  if (flushed && closed && platform::isReplaceable(target_) &&
      platform::replaceFile(temporary_, target_)) {
    temporary_.clear();
    return true;
  }
  discard();
  return false;
}

// Closes before removing: an open file cannot be removed on Windows. Nothing is reported from
// here: the file is being abandoned, and its failures change nothing for the user.
void ReplacementFile::discard() {
  if (stream_ != nullptr) {
    (void)std::fclose(stream_);
    stream_ = nullptr;
  }
  if (!temporary_.empty()) {
    (void)platform::removeFile(temporary_);
    temporary_.clear();
  }
}

}  // namespace counterpal
