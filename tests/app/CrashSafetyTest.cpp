// The real game killed with SIGKILL at 200 random moments of one session of
// play (a buy, a coin, kills, a won level and its unlock). After every kill
// the store file opens cleanly and holds every value that a step or flush
// the driver had answered wrote, unless a later command changed it.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "platform/store/SqliteBackend.h"
#include "tests/app/CrashScenario.h"
#include "tests/app/DriverProcess.h"
#include "tests/support/BuildPaths.h"

namespace fl::test {
namespace {

namespace fs = std::filesystem;
using Clock = DriverProcess::Clock;

const std::string kBinary = test::firelineBinary().string();
const std::string kScenes = FIRELINE_SOURCE_DIR "/scenes";
constexpr int kKills = 200;

std::vector<std::string> driveArgs(const fs::path& data) {
  // Offline and the same every run: the probe is refused at once, the
  // daily-rewards day and the seed are fixed.
  return {"--drive", "--data-dir", data.string(), "--scene-dir", kScenes, "--seed", "7",
          "--setting", "crosspromo.probeUrl=http://127.0.0.1:1/", "--setting", "crosspromo.sheetHost=http://127.0.0.1:1",
          "--setting", "dailyRewards.today=19000"};
}

std::string scriptText(const CrashScenario& s) {
  std::string text;
  for (const ScriptCommand& c : s.script) text += c.line + "\n";
  return text;
}

// The store file as the next start of the game opens it.
StoreState openStore(const fs::path& data, std::vector<std::string>& errors) {
  auto backend = store::openSqliteBackend(data / "fireline.db", [&](store::LogLevel level, std::string_view text) {
    if (level == store::LogLevel::Error) errors.emplace_back(text);
  });
  return storeStateOf(backend->loadAll());
}

// Where a kill lands, in terms of the game's own progress rather than the
// wall clock: after `answered` answers, plus a fraction of the time the next
// answer took in the measured run. A slower machine (or four games sharing
// two cores) stretches every interval alike, so the kill still lands between
// the same two answers.
struct KillPoint {
  size_t answered = 0;
  double fraction = 0;  // 0..1 of the measured interval before the next answer
};

struct KilledRun {
  KillPoint at;
  std::vector<std::string> answers;    // every answer written before the kill
  StoreState disk;                     // the store as the next start opens it
  std::vector<std::string> storeErrors;
};

// Answer times measured in one run, from the start of the process: marks[0]
// is the start (0), marks[i] the arrival of answer i.
using AnswerMarks = std::vector<Clock::duration>;

// Runs the whole script into a game in a fresh data folder, waits for the
// kill point's answers, lets the game go on for the drawn part of the next
// interval (scaled by how much slower this run is than the measured one),
// kills it and reads back the store.
void killOnce(KilledRun& run, const std::string& script, const AnswerMarks& marks, const fs::path& data) {
  {
    DriverProcess game(kBinary, driveArgs(data));
    game.send(script);
    // Generous: only a hung game takes this long, and then the test says so.
    constexpr auto kPatience = std::chrono::minutes(2);
    std::string line;
    while (run.answers.size() < run.at.answered && game.readLine(line, Clock::now() + kPatience))
      run.answers.push_back(line);
    ASSERT_EQ(run.answers.size(), run.at.answered) << "the game stopped answering";
    const auto reached = Clock::now() - game.startedAt();
    double slowdown = 1;
    if (run.at.answered > 0 && marks[run.at.answered].count() > 0)
      slowdown = std::max(1.0, static_cast<double>(reached.count()) / static_cast<double>(marks[run.at.answered].count()));
    Clock::duration extra{};
    if (run.at.answered + 1 < marks.size())
      extra = std::chrono::duration_cast<Clock::duration>((marks[run.at.answered + 1] - marks[run.at.answered]) * (run.at.fraction * slowdown));
    const auto deadline = Clock::now() + extra;
    while (Clock::now() < deadline && game.readLine(line, deadline)) run.answers.push_back(line);
    for (std::string& rest : game.killAndDrain()) run.answers.push_back(std::move(rest));
  }
  run.disk = openStore(data, run.storeErrors);
}

class CrashSafety : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kBinary)) << kBinary << " is not built";
    if (!fs::exists(kScenes + "/build.json")) GTEST_SKIP() << "the game's scenes/build.json is not written yet";
    root_ = fs::temp_directory_path() / ("fireline-crash-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    // A killed game closes its stdin pipe under a write.
    oldPipe_ = ::signal(SIGPIPE, SIG_IGN);
  }
  void TearDown() override {
    ::signal(SIGPIPE, oldPipe_);
    fs::remove_all(root_);
  }
  fs::path freshData(const std::string& name) const {
    fs::path p = root_ / name;
    fs::remove_all(p);
    return p;
  }

  fs::path root_;
  void (*oldPipe_)(int) = SIG_DFL;
};

// The judge on a made-up session: moments 0..4, a step ending at moment 2
// (script 0), a set (script 1, moment 3), a step ending at moment 4 (script 2).
TEST(CrashJudge, AcceptsOnlyWhatTheGameCouldHaveLeft) {
  CrashScenario s;
  s.moments = {{}, {{"score", "int:1"}}, {{"score", "int:2"}}, {{"score", "int:3"}}, {{"score", "int:3"}, {"level", "int:2"}}};
  s.script = {{"step", true, 2, 2}, {"set", false, 3, -1}, {"step", true, 4, 3}};
  struct Case {
    size_t answered;
    StoreState disk;
    bool fine;
  };
  const Case cases[] = {
      {0, {}, true},                                      // killed before any promise
      {0, {{"score", "int:2"}}, true},                    // the first step had written
      {1, {}, false},                                     // an answered step's value lost
      {1, {{"score", "int:1"}}, false},                   // a stale value from inside that step
      {1, {{"score", "int:2"}}, true},
      {2, {{"score", "int:2"}}, true},                    // the set is not written until the next frame
      {2, {{"score", "int:3"}, {"level", "int:2"}}, true},  // that frame had ended, unanswered
      {3, {{"score", "int:3"}}, false},                   // the last step's level lost
      {3, {{"score", "int:3"}, {"level", "int:2"}, {"x", "int:0"}}, false},  // a value nobody wrote
  };
  for (const Case& c : cases)
    EXPECT_EQ(judgeRecovered(s, c.answered, c.disk).empty(), c.fine)
        << c.answered << " answered, score " << (c.disk.count("score") ? c.disk.at("score") : "absent");
}

TEST_F(CrashSafety, EveryAnsweredStepOrFlushSurvivesAKillAtAnyMoment) {
  const fs::path recordData = freshData("record");
  const CrashScenario session = recordScenario(kBinary, driveArgs(recordData));
  const std::string script = scriptText(session);

  // When each answer arrives with one game running alone; kill moments are
  // drawn over that run and replayed as progress (see KillPoint).
  AnswerMarks marks{Clock::duration{}};
  {
    DriverProcess game(kBinary, driveArgs(freshData("timing")));
    ASSERT_TRUE(game.send(script));
    std::string line;
    for (size_t i = 0; i < session.script.size(); ++i) {
      ASSERT_TRUE(game.readLine(line, Clock::now() + std::chrono::minutes(2))) << "no answer to " << session.script[i].line;
      marks.push_back(Clock::now() - game.startedAt());
    }
  }

  // The kill moments are drawn in order from one seed, as progress: an
  // interval between two answers (the boot before the first among them) and
  // a point inside it. Drawn over the wall clock instead, a machine whose
  // boot happened to be slow in the measured run put most kills in the boot.
  // Four games run at a time to keep the test short, each in its own folder.
  std::mt19937_64 rng(20240607);
  std::uniform_int_distribution<size_t> interval(0, marks.size() - 1);
  std::uniform_real_distribution<double> within(0, 1);
  std::vector<KilledRun> runs(kKills);
  for (KilledRun& run : runs) {
    run.at.answered = interval(rng);
    run.at.fraction = within(rng);
  }
  std::atomic<int> next{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < 4; ++w)
    workers.emplace_back([&, w] {
      for (int i = next++; i < kKills; i = next++)
        killOnce(runs[static_cast<size_t>(i)], script, marks, freshData("kill" + std::to_string(w)));
    });
  for (std::thread& t : workers) t.join();
  if (HasFatalFailure()) return;

  int beforeFirstAnswer = 0, midScript = 0, afterScript = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    const KilledRun& run = runs[static_cast<size_t>(kill)];
    const std::vector<std::string>& answers = run.answers;
    ASSERT_LE(answers.size(), session.script.size());
    // The replay is the recorded game: every step answered at the same frame.
    for (size_t i = 0; i < answers.size(); ++i) {
      const auto a = nlohmann::json::parse(answers[i]);
      ASSERT_TRUE(a.value("ok", false)) << session.script[i].line << " -> " << answers[i];
      if (session.script[i].frameAfter >= 0) {
        ASSERT_EQ(a.at("frame"), session.script[i].frameAfter) << session.script[i].line;
      }
    }
    (answers.empty() ? beforeFirstAnswer : answers.size() < session.script.size() ? midScript : afterScript)++;
    EXPECT_TRUE(run.storeErrors.empty()) << "the store did not open cleanly: " << run.storeErrors.front();
    const std::string wrong = judgeRecovered(session, answers.size(), run.disk);
    ASSERT_TRUE(wrong.empty()) << "killed after " << answers.size() << " of " << session.script.size()
                               << " answers: " << wrong;
  }
  // Kills must have landed inside the session, not only around it.
  EXPECT_GT(midScript, kKills / 4) << beforeFirstAnswer << " before the first answer, " << afterScript << " after the script";
  RecordProperty("kills_before_first_answer", beforeFirstAnswer);
  RecordProperty("kills_mid_script", midScript);
  RecordProperty("kills_after_script", afterScript);
}

}  // namespace
}  // namespace fl::test
