#include "driver/program.h"

#include "platform.h"

namespace counterpal {

// Cut in the path's own characters (UTF-16 on Windows), where a backslash is never part of
// another character.
std::filesystem::path programFolder(const std::filesystem::path& programPath) {
  const auto& name = programPath.native();
  const std::size_t lastBackslash = name.rfind(std::filesystem::path::value_type{'\\'});
  if (lastBackslash == std::filesystem::path::string_type::npos) return {};
  return name.substr(0, lastBackslash + 1);
}

std::filesystem::path outputPathFor(const std::filesystem::path& programPath,
                                    std::string_view name) {
  std::filesystem::path path = programFolder(programPath);
  path += name;  // no separator added: the folder ends in one, or is empty
  return path;
}

int finishRun(const std::optional<FailureReport>& failure, std::ostream& console) {
  if (!failure) return 0;
  console << messageOf(failure->failure) << platform::displayName(failure->name) << std::endl;
  platform::pause(console);
  return 1;
}

}  // namespace counterpal
