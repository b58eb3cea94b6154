// `fireline --headless --autoplay N` as a person runs it: event lines on
// standard output, nothing on standard error, exit code 0 once every level
// asked for is won, and the progress saved in the data folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tests/support/BuildPaths.h"
#include "tests/support/ScratchFiles.h"

namespace {

namespace fs = std::filesystem;
using fl::test::linesOfFile;

const fs::path kBinary = fl::test::firelineBinary();

TEST(AutoplayBinary, PlaysLevelOneAndSavesTheUnlockInItsDataFolder) {
  ASSERT_TRUE(fs::exists(kBinary)) << kBinary << " is not built";
  const fs::path dir = fs::temp_directory_path() / ("fireline-autoplay-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string common = " --data-dir '" + (dir / "data").string() + "' --setting crosspromo.probeUrl=http://127.0.0.1:9/";
  const std::string run = "'" + kBinary.string() + "' --headless --autoplay 1" + common + " > '" + (dir / "out").string() +
                          "' 2> '" + (dir / "err").string() + "'";
  const int status = std::system(run.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::vector<std::string> out = linesOfFile(dir / "out");
  EXPECT_TRUE(linesOfFile(dir / "err").empty());
  ASSERT_GE(out.size(), 3u);
  EXPECT_EQ(out.front(), "[0.0s] scene Splash");
  EXPECT_NE(out.back().find("] autopilot: won levels 1 to 1, "), std::string::npos) << out.back();

  // The next run of the game finds level 2 open.
  { std::ofstream(dir / "in") << R"({"cmd": "store.get", "key": "levelUnlock", "kind": "int"})" << '\n'; }
  const std::string ask = "'" + kBinary.string() + "' --drive" + common + " < '" + (dir / "in").string() + "' > '" +
                          (dir / "answer").string() + "'";
  ASSERT_EQ(std::system(ask.c_str()), 0);
  const std::vector<std::string> answer = linesOfFile(dir / "answer");
  ASSERT_EQ(answer.size(), 1u);
  EXPECT_EQ(answer[0], R"({"ok":true,"value":2,"exists":true})");
  fs::remove_all(dir);
}

// The whole game once through, under LeakSanitizer in the sanitizer builds:
// a leak makes the run exit with its own code and a report on stderr. Error
// lines of the log go to stderr too, so the run must also log none.
TEST(AutoplayBinary, WinsAllTenLevelsAndLeaksNothing) {
  ASSERT_TRUE(fs::exists(kBinary)) << kBinary << " is not built";
  const fs::path dir = fs::temp_directory_path() / ("fireline-autoplay10-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
#if defined(__SANITIZE_ADDRESS__)
  const std::string env = "ASAN_OPTIONS=detect_leaks=1:exitcode=23 ";
#else
  const std::string env;
  std::cerr << "not a sanitizer build: the run is checked, leaks are not\n";
#endif
  const std::string run = env + "'" + kBinary.string() + "' --headless --autoplay 10 --log-level error --data-dir '" +
                          (dir / "data").string() + "' --setting crosspromo.probeUrl=http://127.0.0.1:9/ > '" +
                          (dir / "out").string() + "' 2> '" + (dir / "err").string() + "'";
  const int status = std::system(run.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  const std::vector<std::string> err = linesOfFile(dir / "err");
  EXPECT_EQ(WEXITSTATUS(status), 0) << (err.empty() ? "" : err.front());
  EXPECT_TRUE(err.empty()) << err.size() << " lines on stderr, the first: " << err.front();
  const std::vector<std::string> out = linesOfFile(dir / "out");
  ASSERT_FALSE(out.empty());
  EXPECT_NE(out.back().find("] autopilot: won levels 1 to 10, "), std::string::npos) << out.back();
  fs::remove_all(dir);
}

}  // namespace
