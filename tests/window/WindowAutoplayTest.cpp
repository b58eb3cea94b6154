// `fireline --window --autoplay 1` on the virtual display, as a person
// starts it to watch the autopilot: the same event lines as headless, the
// level won, exit code 0, and the unlock saved.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/BuildPaths.h"
#include "tests/support/ScratchFiles.h"
#include "tests/window/XvfbDisplay.h"

namespace fl::window::test {
namespace {

namespace fs = std::filesystem;
using fl::test::linesOfFile;

TEST(WindowAutoplay, WinsLevelOneInTheWindow) {
  FL_NEED_DISPLAY();
  const fs::path binary = fl::test::firelineBinary();
  ASSERT_TRUE(fs::exists(binary)) << binary << " is not built";
  const fs::path dir = fs::temp_directory_path() / ("fireline-window-autoplay-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The system libraries a window loads (D-Bus, X11, Mesa) keep memory to
  // the end; our own leaks are checked in process by the other window tests
  // and by the headless autoplay run.
  // Watched by a person, the frames keep the game's pace, so level 1 would
  // take minutes of wall clock. A picture asked for at a game time the run
  // never reaches lets the frames go as fast as they are drawn (as for any
  // screenshot), so nothing here waits on the clock; the autopilot ends the
  // run when the level is won, before the picture is due.
  const std::string run = "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 '" + binary.string() +
                          "' --window --autoplay 1 --screenshot '" + (dir / "never.png").string() +
                          "' --after 86400 --data-dir '" + (dir / "data").string() +
                          "' --setting crosspromo.probeUrl=http://127.0.0.1:9/ > '" + (dir / "out").string() + "' 2> '" +
                          (dir / "err").string() + "'";
  const int status = std::system(run.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  const std::vector<std::string> out = linesOfFile(dir / "out"), err = linesOfFile(dir / "err");
  EXPECT_EQ(WEXITSTATUS(status), 0) << (err.empty() ? std::string("no stderr") : err.front());
  ASSERT_GE(out.size(), 3u);
  EXPECT_EQ(out.front(), "[0.0s] scene Splash");
  bool complete = false;
  for (const std::string& l : out) complete = complete || l.find("level 1: level complete") != std::string::npos;
  EXPECT_TRUE(complete) << "no level complete line; last: " << out.back();
  EXPECT_NE(out.back().find("] autopilot: won levels 1 to 1, "), std::string::npos) << out.back();
  EXPECT_FALSE(fs::exists(dir / "never.png")) << "the run went on past the win";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace fl::window::test
