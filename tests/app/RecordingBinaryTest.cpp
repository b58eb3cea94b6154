// --record and --replay through the real executable: exit codes, the
// summary line, and the command lines they refuse.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/FirelineProcess.h"

namespace fl::test {
namespace {

// Runs the built executable as a child process, writes recordings into a directory named after the
// test's process id, and compares exit codes and output lines. The first test makes one real
// recording, replays it, then derives two bad files from its text: half of it, and a copy with
// another seed. The second feeds a table of refused command lines to the same executable. Across
// both, exit code 0 means success, 2 a refused command line, 5 a replay that differs and 6 an
// unreadable recording.
std::filesystem::path scratch(const std::string& name) {
  const auto dir = std::filesystem::temp_directory_path() / ("fl-record-bin-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  return dir / name;
}

TEST(RecordingBinary, AHeadlessRunRecordedReplaysAndADamagedFileIsRefused) {
  const auto file = scratch("run.jsonl");
  {
    FirelineProcess run({"--headless", "--frames", "200", "--seed", "9", "--record", file.string(), "--data-dir",
                         scratch("data").string()});
    EXPECT_EQ(run.exitCode(), 0);
  }
  {
    FirelineProcess replay({"--replay", file.string()});
    const std::string summary = replay.out().next();
    // Checks fall on every 60th frame and on the last: 60, 120, 180 and 200 make the 4 expected
    // here.
    EXPECT_EQ(summary.rfind("replay: 200 frames, 4 checks of the state match the recording; scene \"", 0), 0u) << summary;
    EXPECT_EQ(replay.exitCode(), 0);
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  {
    const auto cut = scratch("cut.jsonl");
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the replay opens the file.
    std::ofstream(cut, std::ios::binary) << all.substr(0, all.size() / 2);
    FirelineProcess replay({"--replay", cut.string()});
    const std::string error = replay.err().next();
    EXPECT_EQ(error.rfind("fireline: the recording " + cut.string() + " cannot be replayed: line ", 0), 0u) << error;
    EXPECT_EQ(replay.err().next(), "") << "one line";
    EXPECT_EQ(replay.exitCode(), 6);
  }
  {
    // Another seed: the run is not the one the digests were taken of.
    std::string edited = all;
    const size_t seed = edited.find("\"seed\":9,");
    ASSERT_NE(seed, std::string::npos);
    // The text before the digit is 7 characters long, so this turns 9 into 8 and leaves the JSON
    // valid; the first check, at frame 60, then fails.
    edited[seed + 7] = '8';
    const auto changed = scratch("changed.jsonl");
    std::ofstream(changed, std::ios::binary) << edited;
    FirelineProcess replay({"--replay", changed.string()});
    const std::string error = replay.err().next();
    EXPECT_EQ(error.rfind("fireline: the replay differs at frame 60 ", 0), 0u) << error;
    EXPECT_NE(error.find("random generator"), std::string::npos) << error;
    EXPECT_EQ(replay.exitCode(), 5);
  }
}

TEST(RecordingBinary, CommandLinesThatCannotGoTogetherAreRefused) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  const Case cases[] = {
      {{"--replay", "a", "--record", "b"}, "options --record and --replay cannot be combined"},
      {{"--replay", "a", "--drive"}, "option --replay applies to --headless and --window runs only"},
      {{"--replay", "a", "--seed", "3"}, "option --seed cannot go with --replay"},
      {{"--replay", "a", "--setting", "ads.loadDelay=0"}, "option --setting cannot go with --replay"},
      {{"--replay", "a", "--fixed-dt", "0.02"}, "option --fixed-dt cannot go with --replay"},
      {{"--drive-listen-any"}, "options --drive-listen-any and --drive-listen ADDRESS go together"},
      {{"--drive-listen", ""}, "option --drive-listen needs an address"},
      {{"--record", ""}, "option --record needs a file"},
      {{"--autoplay", "1", "--drive-listen", "0"}, "option --drive-listen cannot go with --autoplay"},
  };
  for (const Case& c : cases) {
    FirelineProcess run(c.args);
    const std::string error = run.err().next();
    // A search anywhere in the line, since the table holds only the part of the message that
    // matters.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_EQ(run.exitCode(), 2) << error;
  }
}

}  // namespace
}  // namespace fl::test
