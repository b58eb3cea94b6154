// Where a binary without --scene-dir finds its scenes: beside its prefix
// first, then the source tree.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "app/cli/DataFolder.h"

namespace fl::app {
namespace {

namespace fs = std::filesystem;

// Covers the search for scenes in three stages: pure path arithmetic on made-up install paths, the
// choice among real folders built under the temp directory, and the lookup of the running
// executable that such a search starts from. In the arithmetic, /opt/game/bin/fireline drops its
// bin folder and gains share/fireline.
TEST(DataFolder, AnInstalledBinaryLooksInItsPrefixsShareFolderFirst) {
  EXPECT_EQ(installedDataDir("/opt/game/bin/fireline"), fs::path("/opt/game/share/fireline"));
  EXPECT_EQ(sceneDirCandidates("/opt/game/bin/fireline", "/src/fireline"),
            (std::vector<fs::path>{"/opt/game/share/fireline/scenes", "/src/fireline/scenes"}));
}

TEST(DataFolder, TheFirstCandidateHoldingABuildListWins) {
  const fs::path root = fs::temp_directory_path() / ("fireline-datafolder-" + std::to_string(::getpid()));
  // A leftover tree under the same process id would change which candidates hold a build.json, so
  // it goes first.
  fs::remove_all(root);
  const fs::path empty = root / "empty", first = root / "first", second = root / "second";
  for (const fs::path& d : {empty, first, second}) fs::create_directories(d);
  std::ofstream(first / "build.json") << "{}";
  std::ofstream(second / "build.json") << "{}";
  fs::create_directories(empty / "build.json" / "not-a-file");  // a folder of that name is no build list

  EXPECT_EQ(findSceneDir({empty, first, second}), first);
  // With the order swapped second wins, so position decides, and a missing folder is passed over
  // without an error.
  EXPECT_EQ(findSceneDir({root / "missing", second, first}), second);
  EXPECT_EQ(findSceneDir({empty, root / "missing"}), std::nullopt);
  fs::remove_all(root);
}

TEST(DataFolder, TheRunningExecutableIsThisTestsOwnFile) {
  const fs::path self = runningExecutable("ignored");
  EXPECT_TRUE(self.is_absolute());
  EXPECT_EQ(self.filename(), "test_app");
}

}  // namespace
}  // namespace fl::app
