/*
 * Turns the binary's path into a short ordered list of scene folders and picks from it by looking
 * on disk; making the list touches no file.
 */
#include "app/cli/DataFolder.h"

#include <system_error>

namespace fl::app {

std::filesystem::path installedDataDir(const std::filesystem::path& executable) {
  return executable.parent_path().parent_path() / "share" / "fireline";
}

std::vector<std::filesystem::path> sceneDirCandidates(const std::filesystem::path& executable,
                                                      const std::filesystem::path& sourceDir) {
  return {installedDataDir(executable) / "scenes", sourceDir / "scenes"};
}

std::optional<std::filesystem::path> findSceneDir(const std::vector<std::filesystem::path>& candidates) {
  for (const auto& dir : candidates) {
    std::error_code ec;
    // With ec passed in, a folder that cannot be read counts as no match and the search moves on
    // to the next, where the other overload would throw.
    if (std::filesystem::is_regular_file(dir / "build.json", ec)) return dir;
  }
  return std::nullopt;
}

std::filesystem::path runningExecutable(const char* argv0) {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) return self;
  std::filesystem::path given = argv0 ? argv0 : "fireline";
  std::filesystem::path absolute = std::filesystem::absolute(given, ec);
  return ec ? given : absolute;
}

}  // namespace fl::app
