// Where the game's read-only data (build.json and the scene files) is found
// when --scene-dir is not given: beside the binary's own prefix first, so an
// installed or moved copy plays its own scenes, then the source tree it was
// built from, so a build folder runs without installing.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fl::app {

// PREFIX/share/fireline for PREFIX/bin/fireline.
std::filesystem::path installedDataDir(const std::filesystem::path& executable);

// The folders looked in, in order: the installed data's scenes, then the
// source tree's.
std::vector<std::filesystem::path> sceneDirCandidates(const std::filesystem::path& executable,
                                                      const std::filesystem::path& sourceDir);

// The first candidate that holds build.json; nullopt when none does.
std::optional<std::filesystem::path> findSceneDir(const std::vector<std::filesystem::path>& candidates);

// The running program's own file (it follows /proc/self/exe, so a symlink on
// PATH leads to the real prefix); argv0 when that cannot be read.
std::filesystem::path runningExecutable(const char* argv0);

}  // namespace fl::app
