// The real executable as a QA script runs it: command lines on stdin,
// answers only on stdout, the store saved in the data folder, exit codes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/BuildPaths.h"
#include "tests/support/CaseName.h"
#include "tests/support/ScratchFiles.h"

namespace {

namespace fs = std::filesystem;
using fl::test::linesOfFile;
using Json = nlohmann::ordered_json;

// Runs the built program through the shell and judges it from outside, by exit code, stdout and
// stderr. A launch writes the input to a file, redirects the three streams into the test's scratch
// folder and returns what was printed as lines; drive runs then have their stdout parsed as JSON,
// one answer to a line. Launches within one test share the folder, which is how a second process
// can find what the first one saved.
const fs::path kBinary = fl::test::firelineBinary();
const fs::path kFixtureScenes = fs::path(FIRELINE_SOURCE_DIR) / "tests" / "fixtures" / "driver";
const fs::path kGameScenes = fs::path(FIRELINE_SOURCE_DIR) / "scenes";

// The exit code stays -1 when the process did not end by a normal exit, so it matches none of the
// codes the tests expect.
struct Outcome {
  int exitCode = -1;
  std::vector<std::string> out;  // stdout lines
  std::vector<std::string> err;  // stderr lines
};

// Single quotes keep the shell from expanding anything inside them, but a single quote cannot be
// escaped there. Each one therefore closes the quoting, adds an escaped quote and opens it again:
// it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

class FirelineBinary : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kBinary)) << kBinary << " is not built";
    static int counter = 0;
    // The process id keeps test programs running side by side apart, and the counter separates the
    // cases within one process. Removing the folder first clears what an earlier process with the
    // same id may have left.
    dir_ = fs::temp_directory_path() /
           ("fireline-binary-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  Outcome launch(const std::vector<std::string>& args, const std::vector<std::string>& input = {}) {
    {
      // The inner block closes this stream, and so flushes it, before the shell opens the file for
      // reading. With no input the file is empty and the program meets the end of its input at
      // once.
      std::ofstream in(dir_ / "stdin");
      for (const auto& l : input) in << l << '\n';
    }
    std::string cmd = shellQuoted(kBinary.string());
    for (const auto& a : args) cmd += " " + shellQuoted(a);
    cmd += " < " + shellQuoted((dir_ / "stdin").string()) + " > " + shellQuoted((dir_ / "stdout").string()) + " 2> " +
           shellQuoted((dir_ / "stderr").string());
    // Blocks until the program has ended, so both output files are complete when they are read
    // below. The result is a wait status, from which the exit code has to be extracted.
    int status = std::system(cmd.c_str());
    Outcome r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = linesOfFile(dir_ / "stdout");
    r.err = linesOfFile(dir_ / "stderr");
    return r;
  }

  // SetUp creates only the scratch folder, not "data" inside it, so the program has to make its
  // own data folder.
  std::vector<std::string> driveArgs(const fs::path& scenes) const {
    return {"--drive", "--data-dir", (dir_ / "data").string(), "--scene-dir", scenes.string()};
  }

  // Json::parse throws on a line that is not JSON, so a stray message on stdout fails the test
  // that calls this.
  static std::vector<Json> answers(const Outcome& r) {
    std::vector<Json> out;
    for (const auto& l : r.out) out.push_back(Json::parse(l));  // stdout holds answers only
    return out;
  }

  fs::path dir_;
};

TEST_F(FirelineBinary, DriveAnswersEveryLineAndSavesTheStoreOnQuit) {
  Outcome r = launch(driveArgs(kFixtureScenes), {
                                             R"({"cmd": "scene"})",
                                             "",
                                             R"({"cmd": "advance", "seconds": 3.1})",
                                             R"({"cmd": "load", "scene": "MainMenu"})",
                                             R"({"cmd": "step"})",
                                             R"({"cmd": "object", "path": "Menu/Play"})",
                                             "not json",
                                             R"({"cmd": "store.set", "key": "level", "kind": "int", "value": 3})",
                                             R"({"cmd": "quit"})",
                                             R"({"cmd": "scene"})",
                                         });
  EXPECT_EQ(r.exitCode, 0);
  // The text after << is evaluated only when the check fails, so front() is not reached on an
  // empty list.
  EXPECT_TRUE(r.err.empty()) << r.err.front();
  std::vector<Json> a = answers(r);
  // Ten lines go in; the blank one and the one after quit get no answer, which leaves 8. The
  // indexes below therefore skip the blank line: a[1] answers the advance, a[5] the line that is
  // not JSON.
  ASSERT_EQ(a.size(), 8u) << "one answer per non-blank line, none after quit";
  EXPECT_EQ(a[0].at("scene"), "Splash");
  EXPECT_EQ(a[0].at("frame"), 0);
  // 3.1 s at 60 frames a second is 186 frames. The load that follows runs no frame itself, so the
  // single step after it gives 187.
  EXPECT_EQ(a[1].at("frame"), 186);
  EXPECT_EQ(a[2], Json({{"ok", true}}));
  EXPECT_EQ(a[3].at("frame"), 187);
  EXPECT_EQ(a[4].at("value").at("components"), Json::parse(R"(["Image", "Button"])"));
  EXPECT_EQ(a[5].at("ok"), false);
  EXPECT_EQ(a[6], Json({{"ok", true}}));
  EXPECT_EQ(a[7], Json({{"ok", true}}));
  EXPECT_TRUE(fs::exists(dir_ / "data" / "fireline.db"));

  // A new process finds what the last one saved; end of input ends it cleanly.
  Outcome again = launch(driveArgs(kFixtureScenes), {R"({"cmd": "store.get", "key": "level", "kind": "int"})"});
  EXPECT_EQ(again.exitCode, 0);
  ASSERT_EQ(again.out.size(), 1u);
  // ordered_json compares objects with their keys in order, so this pins the order of the fields
  // as well as their values.
  EXPECT_EQ(Json::parse(again.out[0]), Json({{"ok", true}, {"value", 3}, {"exists", true}}));
}

TEST_F(FirelineBinary, TheGameSplashGivesWayToTheMainMenuAfterThreeSeconds) {
  if (!fs::exists(kGameScenes / "build.json")) GTEST_SKIP() << "the game's scenes/build.json is not written yet";
  Outcome r = launch(driveArgs(kGameScenes),
              {R"({"cmd": "scene"})", R"({"cmd": "advance", "seconds": 3.1})", R"({"cmd": "scene"})", R"({"cmd": "quit"})"});
  EXPECT_EQ(r.exitCode, 0);
  std::vector<Json> a = answers(r);
  ASSERT_EQ(a.size(), 4u);
  EXPECT_EQ(a[2].at("scene"), "MainMenu");
  // Without this check the test would also pass if the game had started on the main menu.
  EXPECT_NE(a[0].at("scene"), "MainMenu");
}

TEST_F(FirelineBinary, HeadlessRunsTheFramesAndPrintsOneSummaryLine) {
  Outcome r = launch({"--headless", "--frames", "30", "--data-dir", (dir_ / "data").string(), "--scene-dir",
               kFixtureScenes.string()});
  EXPECT_EQ(r.exitCode, 0);
  ASSERT_EQ(r.out.size(), 1u);
  // rfind with position 0 finds a match only at the start, so this is a prefix test. 30 frames of
  // 1/60 s make the 0.50 s.
  EXPECT_EQ(r.out[0].rfind("headless: 30 frames, 0.50 s of game time", 0), 0u) << r.out[0];
  EXPECT_NE(r.out[0].find("scene \"Splash\""), std::string::npos) << r.out[0];
}

// One refused command line, with its exit code and the start of its stderr line. The words DATA
// and EMPTY in the arguments stand for folders that do not exist yet when the table is built.
struct ExitCase {
  std::vector<std::string> args;
  int code;
  const char* errPrefix;
  friend void PrintTo(const ExitCase& c, std::ostream* os) {
    for (const auto& a : c.args) *os << a << " ";
  }
};

class FirelineExit : public FirelineBinary, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(FirelineExit, RefusalsGiveOneStderrLineAndTheirExitCode) {
  std::vector<std::string> args = GetParam().args;
  // EMPTY becomes the scratch folder itself, which holds no scene list, so that run gets past the
  // command line and fails at boot. This is why its code is 3, where the malformed command lines
  // give 2.
  for (auto& a : args)
    if (a == "DATA") a = (dir_ / "data").string();
    else if (a == "EMPTY") a = dir_.string();
  Outcome r = launch(args, {R"({"cmd": "scene"})"});
  EXPECT_EQ(r.exitCode, GetParam().code);
  EXPECT_TRUE(r.out.empty()) << r.out.front();
  ASSERT_EQ(r.err.size(), 1u);
  EXPECT_EQ(r.err[0].rfind(GetParam().errPrefix, 0), 0u) << r.err[0];
}

INSTANTIATE_TEST_SUITE_P(
    Table, FirelineExit,
    ::testing::Values(ExitCase{{"--bogus"}, 2, "fireline: unknown option '--bogus' (see fireline --help)"},
                      ExitCase{{"--drive", "--seed", "x"}, 2, "fireline: --seed needs a whole number"},
                      ExitCase{{"--drive", "--screenshot", "x.png"},
                               2,
                               "fireline: option --screenshot applies to --window runs only"},
                      ExitCase{{"--drive", "--setting", "nokey.x=1"}, 2,
                               "fireline: --setting: unknown setting 'nokey.x'; did you mean "},
                      ExitCase{{"--drive", "--setting", "web.connectTimeout=abc"}, 2,
                               "fireline: --setting: setting web.connectTimeout takes a number"},
                      ExitCase{{"--drive", "--data-dir", "DATA", "--scene-dir", "EMPTY"}, 3, "fireline: "}),
    [](const auto& p) {
      // The name is made from the table's arguments, so it contains the words DATA and EMPTY and
      // not a path that changes from run to run.
      std::string line;
      for (const auto& a : p.param.args) line += a + " ";
      return fl::test::caseName(line);
    });

TEST_F(FirelineBinary, LogLevelCopiesLogLinesToStderr) {
  Outcome r = launch({"--drive", "--log-level", "error", "--data-dir", (dir_ / "data").string(), "--scene-dir", dir_.string()});
  EXPECT_EQ(r.exitCode, 3);
  // The same failure without --log-level prints just the "fireline: " line. The option adds the
  // log's copy of the error in front of it.
  ASSERT_EQ(r.err.size(), 2u);
  EXPECT_EQ(r.err[0].rfind("[error] ", 0), 0u) << r.err[0];
  EXPECT_EQ(r.err[1].rfind("fireline: ", 0), 0u) << r.err[1];
}

// A data folder that cannot exist: play goes on from memory, and the player
// is told once, on stderr, without asking for the log.
TEST_F(FirelineBinary, ASessionThatCannotSaveSaysSo) {
  // /proc is the kernel's own file system and refuses new folders even to root, so the case also
  // holds where tests run as root.
  const std::string unusable = "/proc/fireline-no-such-folder";
  Outcome headless = launch({"--headless", "--frames", "3", "--data-dir", unusable, "--scene-dir", kFixtureScenes.string()});
  EXPECT_EQ(headless.exitCode, 0);
  ASSERT_EQ(headless.err.size(), 1u);
  EXPECT_EQ(headless.err[0].rfind("fireline: Progress will not be saved: cannot create the folder of " + unusable, 0), 0u)
      << headless.err[0];
  ASSERT_EQ(headless.out.size(), 1u);
  EXPECT_NE(headless.out[0].find(", 1 error lines"), std::string::npos) << headless.out[0];

  Outcome drive = launch({"--drive", "--data-dir", unusable, "--scene-dir", kFixtureScenes.string()},
                         {R"({"cmd": "store.set", "key": "level", "kind": "int", "value": 3})", R"({"cmd": "store.flush"})"});
  EXPECT_EQ(drive.exitCode, 0);
  std::vector<Json> a = answers(drive);
  ASSERT_EQ(a.size(), 2u);
  // Only the explicit flush reports the failure to the script; the process still exits with 0 when
  // its input ends.
  EXPECT_EQ(a[1].at("ok"), false);
  EXPECT_EQ(a[1].at("error").get<std::string>().rfind("store.flush: nothing is saved this session: cannot create", 0), 0u)
      << a[1];
}

TEST_F(FirelineBinary, HelpAndVersionGoToStdout) {
  Outcome help = launch({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.out.at(0), "Usage: fireline [MODE] [OPTIONS]");
  Outcome version = launch({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  ASSERT_EQ(version.out.size(), 1u);
  // "fireline 0.1.0 (commit 0123456789ab)": the version, and the commit
  // the binary was built from (12 hex digits, "-modified" after them when
  // the tree had changes; "unknown" outside a git checkout).
  const std::string& line = version.out[0];
  // In the example above, open is 14 and close is 35, so the version is the 5 characters from 9
  // and the commit the 35 - 14 - 9 = 12 characters from 23.
  const size_t open = line.find(" (commit "), close = line.size() - 1;
  ASSERT_NE(open, std::string::npos) << line;
  EXPECT_EQ(line.substr(0, 9), "fireline ");
  EXPECT_EQ(line.substr(9, open - 9).find_first_not_of("0123456789."), std::string::npos) << line;
  EXPECT_EQ(line[close], ')') << line;
  std::string commit = line.substr(open + 9, close - open - 9);
  // "-modified" is 9 characters long; with it cut off, one check serves both forms of the commit.
  if (commit.ends_with("-modified")) commit.resize(commit.size() - 9);
  EXPECT_TRUE(commit == "unknown" ||
              (commit.size() == 12 && commit.find_first_not_of("0123456789abcdef") == std::string::npos))
      << line;
}

}  // namespace
