// Time moves only through step and advance; scene switches asked for by
// load happen at the end of the next frame.
#include "tests/app/DriverFixture.h"
#include "tests/support/CaseName.h"

namespace fl::test {
namespace {

using app::Json;

// Drives the clock commands and compares three views of time: the frame count, scaled time and
// unscaled time. Most tests start from frame 0 with Arena loaded, ask for frames through step or
// advance, then read the answer or the engine itself. The rest pin the state that scene reports,
// the delayed scene switch, and how idle and quit answer. The helper lists an answer's keys in
// iteration order, so the tests fix the order of the fields as well as their names.
std::vector<std::string> keysOf(const Json& j) {
  std::vector<std::string> keys;
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  return keys;
}

TEST_F(DriverTest, NoFrameRunsUntilAsked) {
  Json a = okAsk(R"({"cmd": "scene"})");
  EXPECT_EQ(a.at("frame"), 0);
  EXPECT_EQ(a.at("time"), 0.0);
  EXPECT_EQ(t->time().frame, 0u);
}

TEST_F(DriverTest, StepRunsFramesAndAnswersTheClock) {
  Json a = okAsk(R"({"cmd": "step"})");
  EXPECT_EQ(keysOf(a), (std::vector<std::string>{"ok", "frame", "time", "unscaledTime"}));
  EXPECT_EQ(a.at("frame"), 1);
  EXPECT_DOUBLE_EQ(a.at("time").get<double>(), TestEngine::kFrame);
  // Zero frames is a valid request that leaves the clock at 1, and 4.0 is accepted as a whole
  // number, which brings it to 5.
  a = okAsk(R"({"cmd": "step", "frames": 0})");
  EXPECT_EQ(a.at("frame"), 1);
  a = okAsk(R"({"cmd": "step", "frames": 4.0})");
  EXPECT_EQ(a.at("frame"), 5);
  EXPECT_EQ(t->time().frame, 5u);
}

TEST_F(DriverTest, ScaledTimeFollowsTheTimeScaleAndUnscaledTimeTheFrames) {
  // At half scale, 60 frames add 1 second of unscaled time but only 0.5 of scaled time; the small
  // tolerance absorbs the rounding of 60 additions.
  t->time().setTimeScale(0.5);
  Json a = okAsk(R"({"cmd": "step", "frames": 60})");
  EXPECT_NEAR(a.at("time").get<double>(), 0.5, 1e-9);
  EXPECT_NEAR(a.at("unscaledTime").get<double>(), 1.0, 1e-9);
  EXPECT_EQ(okAsk(R"({"cmd": "scene"})").at("timeScale"), 0.5);
}

struct AdvanceCase {
  double seconds;
  uint64_t frames;
  friend void PrintTo(const AdvanceCase& c, std::ostream* os) { *os << c.seconds << " s"; }
};

class DriverAdvance : public DriverTest, public ::testing::WithParamInterface<AdvanceCase> {};

TEST_P(DriverAdvance, RunsTheCeilingOfSecondsOverTheFrameTime) {
  Json a = okAsk(R"({"cmd": "advance", "seconds": )" + std::to_string(GetParam().seconds) + "}");
  EXPECT_EQ(a.at("frame"), GetParam().frames);
}

// At 60 frames a second, 0.5001 s is 30.006 frames and rounds up to 31, while 3.1 s is 186 frames
// on paper, so a quotient a hair above 186 must not turn into 187.
INSTANTIATE_TEST_SUITE_P(Table, DriverAdvance,
                         ::testing::Values(AdvanceCase{0, 0}, AdvanceCase{0.001, 1}, AdvanceCase{1.0, 60},
                                           AdvanceCase{3.0, 180}, AdvanceCase{3.1, 186}, AdvanceCase{0.5001, 31}),
                         [](const auto& p) { return fl::test::caseName(p.param.seconds) + "s"; });

TEST_F(DriverTest, SceneAnswersTheRunState) {
  Json a = okAsk(R"({"cmd": "scene"})");
  EXPECT_EQ(keysOf(a), (std::vector<std::string>{"ok", "scene", "frame", "time", "unscaledTime", "timeScale", "audioPaused",
                                                 "quitRequested", "activityIndicator", "screenSleep"}));
  EXPECT_EQ(a.at("scene"), "Arena");
  EXPECT_EQ(a.at("audioPaused"), false);
  EXPECT_EQ(a.at("activityIndicator"), false);
  EXPECT_EQ(a.at("screenSleep"), -2);
  // The services are changed directly, with no command or frame in between, so the second answer
  // must be read live and not from a stored copy.
  t->services().audioPaused = true;
  t->services().startIndicator();
  t->services().screenSleep = -1;
  a = okAsk(R"({"cmd": "scene"})");
  EXPECT_EQ(a.at("audioPaused"), true);
  EXPECT_EQ(a.at("activityIndicator"), true);
  EXPECT_EQ(a.at("screenSleep"), -1);
}

TEST_F(DriverTest, AfterTheGameAsksToQuitTheDriverKeepsAnswering) {
  okAsk(R"({"cmd": "call", "type": "DriverTarget", "op": "quitGame"})");
  EXPECT_EQ(okAsk(R"({"cmd": "step"})").at("frame"), 1);
  EXPECT_EQ(okAsk(R"({"cmd": "scene"})").at("quitRequested"), true);
  // Two separate flags: the game's wish to quit shows as quitRequested in the scene answer, while
  // quitAsked is set by the driver's own quit command.
  EXPECT_FALSE(session.quitAsked());
}

TEST_F(DriverTest, LoadSwitchesAtTheEndOfTheNextFrameAndTheLastAskWins) {
  // Three requests are made before any frame; were the first kept or the requests toggled, the
  // wrong scene would show after the step.
  okAsk(R"({"cmd": "load", "scene": "Yard"})");
  okAsk(R"({"cmd": "load", "scene": "Arena"})");
  okAsk(R"({"cmd": "load", "scene": "Yard"})");
  EXPECT_EQ(okAsk(R"({"cmd": "scene"})").at("scene"), "Arena") << "not before a frame";
  okAsk(R"({"cmd": "step"})");
  EXPECT_EQ(okAsk(R"({"cmd": "scene"})").at("scene"), "Yard");
  // The name alone could change without the objects, so the test also looks for one object from
  // each scene.
  EXPECT_NE(t->findByPath("Fence"), nullptr);
  EXPECT_EQ(t->findByPath("Gate"), nullptr);
  // The first scene by its name, too.
  okAsk(R"({"cmd": "load", "scene": "Arena"})");
  okAsk(R"({"cmd": "step"})");
  EXPECT_EQ(okAsk(R"({"cmd": "scene"})").at("scene"), "Arena");
}

TEST_F(DriverTest, IdleWithoutWebTrafficAnswersAtOnceAndMakesNoWebClient) {
  // A timeout of zero must still succeed, since there is nothing to wait for.
  okAsk(R"({"cmd": "idle", "timeout": 0})");
  okAsk(R"({"cmd": "idle"})");
  EXPECT_FALSE(t->hasWeb());
  EXPECT_EQ(t->time().frame, 0u);
}

TEST_F(DriverTest, QuitAnswersOkAndAsksTheCallerToEnd) {
  EXPECT_EQ(ask(R"({"cmd": "quit"})"), Json({{"ok", true}}));
  EXPECT_TRUE(session.quitAsked());
}

}  // namespace
}  // namespace fl::test
