// Recordings: a session of the game recorded headless through the driver is
// replayed to the same state, a changed input is caught at the first check
// after it, and files that are not what a recorder wrote are refused with
// one line that says where and why.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/cli/GameRun.h"
#include "app/driver/DriverSession.h"
#include "app/replay/Recorder.h"
#include "app/replay/Replayer.h"
#include "platform/engine/SceneManager.h"
#include "tests/support/RecordedRun.h"
#include "tests/support/ScratchFiles.h"

namespace fl::app {
namespace {

using test::EndState;
using test::endState;
using test::gameOptions;
using test::replay;
using test::Replayed;

// Records sessions of a real game, replays them and compares the end states, then works on
// recordings built line by line in memory to pin down the text format. The recorded session is
// driven by JSON commands, and the same file is replayed twice, as written and with one input
// changed. The small recording of validRecording is the base of the parser tests: each refusal
// case is that text with one edit, so the line numbers in the expected messages depend on its
// layout. The last test drops a recorder without finishing it and checks what is left in the file.
std::filesystem::path tempFile(const std::string& name) { return test::scratchFile("fl-recording", name); }
using test::readWholeFile;
using test::writeWholeFile;

// Level 1 from the level selection, through the driver: the briefing
// accepted, a turn, a walk forward with a held key, and the fire button held.
const char* const kLevelOneSession[] = {
    R"({"cmd":"load","scene":"LevelSelection"})",
    R"({"cmd":"advance","seconds":0.5})",
    R"({"cmd":"press","path":"LevelSelection/Levels/Level1"})",
    R"({"cmd":"advance","seconds":0.3})",
    R"({"cmd":"press","path":"LevelSelection/StartMission/Play"})",
    R"({"cmd":"wait","active":"UI/MissionPanel/Accept","frames":1200})",
    R"({"cmd":"press","path":"UI/MissionPanel/Accept"})",
    R"({"cmd":"advance","seconds":0.5})",
    R"({"cmd":"axis","name":"Mouse X","value":1})",
    R"({"cmd":"step","frames":20})",
    R"({"cmd":"axis","name":"Mouse X","value":0})",
    R"({"cmd":"axis","name":"Vertical","value":1})",
    R"({"cmd":"advance","seconds":1})",
    R"({"cmd":"axis","name":"Vertical","value":0})",
    R"({"cmd":"call","type":"TouchButton","op":"setHeld","args":[true],"index":0})",
    R"({"cmd":"advance","seconds":2})",
    R"({"cmd":"call","type":"TouchButton","op":"setHeld","args":[false],"index":0})",
    R"({"cmd":"store.set","key":"recorded","kind":"int","value":1})",
    R"({"cmd":"step","frames":7})",
};

// Plays the level session with a recorder attached and gives back the state a replay has to reach.
// Checks are EXPECT rather than ASSERT because an ASSERT cannot be used in a function that returns
// a value.
EndState recordSession(const std::filesystem::path& file) {
  GameRun game(gameOptions(11), {});
  // Set before the recorder starts, because the header takes its copy of the store entries at that
  // point; set later, the value would be missing from the header.
  game.engine().store().setInt("score", 250);  // a store the run did not start empty
  std::string why;
  // The recorder starts before boot, so the recording covers the game from its first frame. The
  // seed 11 and the step of 1/60 must be the ones the game and the session use, or the header
  // would describe another run.
  auto recorder = Recorder::start(game.engine(), file,
                                  {gameVersion(), 11, 1.0 / 60, {}, game.engine().store().entries()}, why);
  EXPECT_TRUE(recorder) << why;
  EXPECT_TRUE(game.boot(why)) << why;
  DriverSession session(game.engine(), 1.0 / 60);
  // Hands the commands the session reports to the recorder. The lambda holds the recorder by
  // reference, which works because the recorder is declared first and so outlives the session.
  session.onActed([&](const Json& c) { recorder->acted(c); });
  for (const char* line : kLevelOneSession) {
    const Json a = Json::parse(session.handleLine(line));
    EXPECT_TRUE(a.at("ok")) << line << " -> " << a.dump();
    // A reply need not hold this member, hence the default. Without the check, a wait that ran out
    // of frames could let the session go on with the panel still closed.
    EXPECT_FALSE(a.value("timedOut", false)) << line;
  }
  EXPECT_TRUE(recorder->finish(why)) << why;
  return endState(game.engine());
}

TEST(Recordings, ALevelOneSessionReplaysToTheSameStateAndAChangedInputIsCaught) {
  const auto file = tempFile("level1.jsonl");
  const EndState recorded = recordSession(file);
  // The advance and step commands ask for 285 frames at 1/60 of a second, so this bound also needs
  // frames spent elsewhere, such as in the wait for the briefing.
  EXPECT_GT(recorded.frame, 500u);
  EXPECT_GE(recorded.stage, 1) << "the walk answered the tutorial's first prompt";

  const Replayed again = replay(file);
  EXPECT_EQ(again.difference, "");
  // One check for each full interval and one more for a last partial one: with an interval of 60,
  // 600 frames give 10 checks and 610 give 11.
  EXPECT_EQ(again.checks, recorded.frame / kCheckEvery + (recorded.frame % kCheckEvery != 0));
  EXPECT_EQ(again.end, recorded) << "coins, kills, stage, the player and the frame";
  // The amount put in the store before recording, so the comparison above is not between two runs
  // that both start from nothing.
  EXPECT_EQ(again.end.coins, 250);

  // One byte of one input: the turn is stronger than recorded.
  const std::string text = readWholeFile(file);
  // Gives the offset of the value's digit and the frame it belongs to; the edit needs the first,
  // the expected check the second.
  const test::AxisInput turn = test::findAxisInput(text, "Mouse X", "1");
  ASSERT_NE(turn.at, std::string::npos) << "the turn is kept as an input";
  std::string edited = text;
  // One digit for another keeps the line valid, so the file still parses and only the replayed
  // state can give the change away.
  edited[turn.at] = '2';
  writeWholeFile(file, edited);
  const Replayed changed = replay(file);
  // Rounds the input's frame up to a multiple of the interval. With 60, frame 61 gives 120 / 60 *
  // 60 = 120, while frame 60 gives 119 / 60 * 60 = 60, since a check covers its own frame.
  const uint64_t firstCheck = (turn.frame + kCheckEvery - 1) / kCheckEvery * kCheckEvery;
  EXPECT_EQ(changed.difference.rfind("frame " + std::to_string(firstCheck) + " ", 0), 0u) << changed.difference;
  EXPECT_NE(changed.difference.find("objects (names, positions, rotations, activity)"), std::string::npos)
      << changed.difference;
  EXPECT_LT(changed.end.frame, recorded.frame) << "the replay stops at the first difference";
}

// A small recording with one of each kind of line, as a recorder writes it.
std::string validRecording() {
  RecordingHeader h{gameVersion(), 7, 1.0 / 60, {{"quality", "low"}}, {{"score", store::Kind::Int, 5}}};
  RecordedFrame f;
  f.frame = 2;
  f.commands.push_back(Json{{"cmd", "press"}, {"path", "UI/Play"}});
  f.input.down = {119};
  f.input.axes = {{"Mouse X", 0.5f}};
  f.input.pointers = {{1, PointerPhase::Down, {10, 20}}};
  f.drags = {{"UI/Stick", {3, 4}, 1}};
  StateDigest d;
  // Six different values, so that parts read back in the wrong order would show.
  d.parts = {1, 2, 3, 4, 5, 6};
  d.scene = "Menu";
  d.objects = 9;
  // Starts with no names, so appending the frame first writes a line that gives "Mouse X" the
  // number 0.
  AxisNumbers axes;
  std::string text = headerLine(h);
  appendFrameLines(f, axes, text);
  return text + checkLine({60, d}) + endLine(61);
}

// Samples a value from each kind of line. The floats compared, 0.5 and 20, are exact in binary, so
// equality holds without a tolerance.
TEST(Recordings, AValidFileReadsBackAsWritten) {
  const Recording r = parseRecording(validRecording());
  EXPECT_EQ(r.header.seed, 7u);
  EXPECT_EQ(r.header.settings.at(0).second, "low");
  EXPECT_EQ(r.header.store.at(0).key, "score");
  ASSERT_EQ(r.frames.size(), 1u);
  EXPECT_EQ(r.frames[0].commands.at(0).at("path"), "UI/Play");
  EXPECT_EQ(r.frames[0].input.axes.at(0), (std::pair<std::string, float>{"Mouse X", 0.5f}));
  EXPECT_EQ(r.frames[0].drags.at(0).path, "UI/Stick");
  EXPECT_EQ(r.frames[0].input.pointers.at(0).position.y, 20.0f);
  ASSERT_EQ(r.checks.size(), 1u);
  EXPECT_EQ(r.checks[0].digest.parts[5], 6u);
  // The count comes from the end line and may lie past the last check, here 61 against 60.
  EXPECT_EQ(r.frameCount, 61u);
}

// The numbering lives in the AxisNumbers passed to both calls; a fresh one for the second frame
// would name "Mouse X" again, which the parser refuses.
TEST(Recordings, EachAxisNameIsNumberedOnceAndReadBackByItsNumber) {
  AxisNumbers axes;
  RecordedFrame look, walk;
  look.frame = 1, walk.frame = 2;
  look.input.axes = {{"Mouse X", 0.25f}};
  walk.input.axes = {{"Mouse X", -1.5f}, {"Vertical", 1}};
  std::string lines;
  appendFrameLines(look, axes, lines);
  appendFrameLines(walk, axes, lines);
  // "Mouse X" gets 0 and "Vertical" gets 1, in order of first use. The second frame's list is two
  // pairs: axis 0 at -1.5 and axis 1 at 1.
  EXPECT_EQ(lines, "{\"axis\":\"Mouse X\"}\n{\"f\":1,\"axes\":[0,0.25]}\n"
                   "{\"axis\":\"Vertical\"}\n{\"f\":2,\"axes\":[0,-1.5,1,1]}\n");
  // The end frame may not come before the last recorded one, so 2 is the smallest that fits these
  // lines.
  const Recording r = parseRecording(headerLine({gameVersion(), 1, 1.0 / 60, {}, {}}) + lines + endLine(2));
  ASSERT_EQ(r.frames.size(), 2u);
  EXPECT_EQ(r.frames[1].input.axes, walk.input.axes);
}

// Replaces the first `from` after `after` in the text.
std::string edit(std::string text, const std::string& from, const std::string& to, size_t after = 0) {
  // A pattern that is not found fails the test and leaves the text as it was. Otherwise a change
  // of the writer's format would quietly turn a case into a test of the valid file.
  const size_t at = text.find(from, after);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(Recordings, FilesARecorderDidNotWriteAreRefusedWithOneLineSayingWhereAndWhy) {
  const std::string good = validRecording();
  // The offset just past the header, so a case can put another first line in front of the intact
  // rest.
  const size_t secondLine = good.find('\n') + 1;
  struct Case {
    const char* what;
    std::string text;
    const char* message;
  };
  // Each message names the line where reading stops. A file cut inside a line reports that
  // unfinished line, 6; one cut between lines reports the last whole line, 5. The damaged bytes
  // carry an explicit length of 6 because they hold a zero byte that would otherwise end the
  // string. The key code 4294967296 is 2 to the power 32, one more than 32 bits can hold.
  const Case cases[] = {
      {"empty", "", "the file is empty"},
      {"another kind of file", "{\"name\": \"MainMenu\", \"objects\": []}\n" + good.substr(secondLine),
       "line 1: this is not a fireline recording"},
      {"another format", edit(good, "\"format\":3", "\"format\":2"),
       "line 1: the recording's format 2 is not the one this build reads (3)"},
      {"another build", edit(good, "\"game\":\"" + gameVersion(), "\"game\":\"0.0.1"),
       "line 1: the recording was made by fireline 0.0.1; this is fireline"},
      {"cut in a line", good.substr(0, good.size() - 5), "line 6: the last line has no end: the file is cut short"},
      {"cut at a line", good.substr(0, good.rfind("{\"end\"")), "line 5: there is no end line: the file is cut short"},
      {"damaged bytes", edit(good, "{\"f\":2,\"down\"", std::string("{\"f\0\xff\xfe", 6) + "\"down\""),
       "line 4: not a JSON object: the file is damaged"},
      {"a line that is no object", edit(good, "{\"f\":2,\"cmd\"", "[2,{\"f\":2,\"cmd\""), "line 2: not a JSON object"},
      {"an edited check", edit(good, "\"parts\":[\"0000000000000001\"", "\"parts\":[\"0000000000000007\""),
       "line 5: the check does not match its parts: the line was edited"},
      {"an edited scene in a check", edit(good, "\"scene\":\"Menu\"", "\"scene\":\"Shop\""),
       "line 5: the check does not match its parts: the line was edited"},
      {"frames out of order", edit(good, "{\"f\":60,\"check\"", "{\"f\":1,\"check\""),
       "line 5: a check for frame 1 is out of order"},
      {"a command after its frame's input",
       edit(good, "{\"f\":60,\"check\"", "{\"f\":2,\"cmd\":{\"cmd\":\"scene\"}}\n{\"f\":60,\"check\""),
       "line 5: a command for frame 2 is out of order"},
      {"an unknown member", edit(good, "{\"f\":2,\"down\"", "{\"f\":2,\"keys\":[1],\"down\""),
       "line 4: unexpected member \"keys\""},
      {"a frame as text", edit(good, "{\"f\":2,\"down\"", "{\"f\":\"2\",\"down\""),
       "line 4: \"f\" must be a whole number from 0"},
      {"frame zero", edit(good, "{\"f\":2,\"cmd\"", "{\"f\":0,\"cmd\""), "line 2: frames count from 1"},
      {"an axis value as text", edit(good, "\"axes\":[0,0.5]", "\"axes\":[0,\"half\"]"),
       "line 4: an axis value must be a number"},
      {"an axis no line named", edit(good, "\"axes\":[0,0.5]", "\"axes\":[1,0.5]"),
       "line 4: axis number 1 has no name: no \"axis\" line before gave it one"},
      {"an axis named twice", edit(good, "{\"axis\":\"Mouse X\"}\n", "{\"axis\":\"Mouse X\"}\n{\"axis\":\"Mouse X\"}\n"),
       "line 4: the axis \"Mouse X\" has a number already"},
      {"an axis without its value", edit(good, "\"axes\":[0,0.5]", "\"axes\":[0,0.5,0]"),
       "line 4: \"axes\" must hold pairs of an axis number and a value"},
      {"an axis name that is no text", edit(good, "{\"axis\":\"Mouse X\"}", "{\"axis\":7}"),
       "line 3: \"axis\" must be a string"},
      {"a pointer phase", edit(good, "\"down\",10", "\"hover\",10"), "line 4: a pointer phase must be"},
      {"a key code out of range", edit(good, "\"down\":[119]", "\"down\":[4294967296]"),
       "line 4: \"down\" must be a 32-bit whole number"},
      {"a store kind", edit(good, "[\"score\",\"int\",5]", "[\"score\",\"long\",5]"),
       "line 1: a store kind must be \"int\", \"float\" or \"string\""},
      {"a frame time", edit(good, "\"frameTime\":0.016666666666666666", "\"frameTime\":5"),
       "line 1: \"frameTime\" must be from 0.0001 to 1 second"},
      {"a line after the end", good + "{\"end\":61}\n", "line 7: lines follow the end line"},
      {"an end before its frames", edit(good, "{\"end\":61}", "{\"end\":10}"), "line 6: the end comes before frame 60"},
      {"a line of nothing known", edit(good, "{\"end\":61}", "{\"f\":61,\"jump\":true}\n{\"end\":61}"),
       "line 6: a line with \"f\" must have"},
  };
  for (const Case& c : cases) {
    try {
      (void)parseRecording(c.text);
      ADD_FAILURE() << c.what << ": read without complaint";
    } catch (const RecordingError& e) {
      const std::string message = e.what();
      EXPECT_EQ(message.find('\n'), std::string::npos) << c.what;
      // Compares the start only: the table may leave out the end of a message, such as the running
      // version after "this is fireline".
      EXPECT_EQ(message.rfind(c.message, 0), 0u) << c.what << ": " << message;
    }
  }
}

TEST(Recordings, ReadingAFileNamesIt) {
  const auto missing = tempFile("missing.jsonl");
  // An earlier run may have left a file of this name; removing one that does not exist is no
  // error.
  std::filesystem::remove(missing);
  // The inner handler checks the text and throws again, so the outer macro still sees the type,
  // and also fails when nothing is thrown.
  EXPECT_THROW(
      {
        try {
          (void)readRecording(missing);
        } catch (const RecordingError& e) {
          EXPECT_EQ(std::string(e.what()), "the recording " + missing.string() + " cannot be read");
          throw;
        }
      },
      RecordingError);
  const auto cut = tempFile("cut.jsonl");
  writeWholeFile(cut, validRecording().substr(0, 40));
  try {
    (void)readRecording(cut);
    ADD_FAILURE() << "a cut file was read";
  } catch (const RecordingError& e) {
    EXPECT_EQ(std::string(e.what()), "the recording " + cut.string() +
                                         " cannot be replayed: line 1: the last line has no end: the file is cut short");
  }
}

// A recorder dropped without finish (an error unwinding past it) still
// leaves whole every check it handed to its writer, and the lines before.
TEST(Recordings, ARunCutShortKeepsEveryCheckItReached) {
  const auto file = tempFile("unfinished.jsonl");
  {
    // Declared before the recorder, so at the end of the block the recorder is destroyed first,
    // while the engine it was started with still exists.
    GameRun game(gameOptions(5), {});
    std::string why;
    auto recorder = Recorder::start(game.engine(), file, {gameVersion(), 5, 1.0 / 60, {}, {}}, why);
    ASSERT_TRUE(recorder) << why;
    ASSERT_TRUE(game.boot(why)) << why;
    // 130 frames pass the checks at 60 and 120 and stop ten frames into the next interval.
    for (int f = 0; f < 130; ++f) {
      // A value that changes with each frame gives the recorder inputs after frame 120 as well,
      // which must not appear behind the last check.
      game.engine().input().setAxis("Mouse X", 0.01f * static_cast<float>(f));
      game.engine().runFrame(1.0 / 60);
    }
  }
  const std::string text = readWholeFile(file);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n') << "the last line is whole";
  size_t checks = 0, lines = 0;
  // The quotes belong to the pattern, so only the member name is counted.
  for (size_t at = text.find("\"check\""); at != std::string::npos; at = text.find("\"check\"", at + 1)) ++checks;
  for (char c : text) lines += c == '\n';
  EXPECT_EQ(checks, 2u) << "after frames 60 and 120";
  // Starting at size - 2 skips the final line break, so the break found on the right is the one
  // before the last line, and one past it is where that line starts. Both sides are equal only if
  // the check of frame 120 begins the last line.
  EXPECT_EQ(text.rfind("{\"f\":120,\"check\"", text.size() - 2), text.rfind('\n', text.size() - 2) + 1)
      << "the check after frame 120 is the last line: the ten frames after it were not handed over";
  try {
    (void)parseRecording(text);
    ADD_FAILURE() << "a recording with no end line was read";
  } catch (const RecordingError& e) {
    // The number is that of the last whole line, which is why the line breaks were counted above.
    EXPECT_EQ(std::string(e.what()), "line " + std::to_string(lines) + ": there is no end line: the file is cut short");
  }
}

}  // namespace
}  // namespace fl::app
