// The driver and recordings in the window: a socket client plays the real
// window to level 1's briefing and takes a screenshot; a session of level 1
// played with the window's own input (held keys, mouse look, fire) is
// recorded and replayed headless to the same state.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/cli/Options.h"
#include "app/driver/DriverSession.h"
#include "app/replay/Recorder.h"
#include "app/window/input/InputBridge.h"
#include "platform/engine/SceneManager.h"
#include "tests/support/FirelineProcess.h"
#include "tests/support/RecordedRun.h"
#include "tests/support/ScratchFiles.h"
#include "tests/window/WindowHarness.h"
#include "tests/window/XvfbDisplay.h"

namespace fl::window::test {
namespace {

using app::Json;

// Both tests share this process's folder, so their files need different names.
std::filesystem::path scratch(const std::string& name) { return fl::test::scratchFile("fl-window-driver", name); }

TEST(WindowDriver, ASocketClientPlaysToTheBriefingAndTakesAScreenshot) {
  FL_NEED_DISPLAY();
  const auto socket = scratch("window.sock");
  const auto shot = scratch("briefing.png");
  // A picture left by an earlier process with the same pid would otherwise satisfy the size check
  // below.
  std::filesystem::remove(shot);
  // The system libraries of the window keep a few allocations to the end
  // (see SanitizerSettings.cpp); the child has no list of them.
  fl::test::FirelineProcess game({"--window", "--data-dir", scratch("data").string(), "--drive-listen", socket.string()},
                                 {"ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"});
  ASSERT_EQ(game.listening(), socket.string());
  fl::test::DriverClient c(socket.string());
  ASSERT_TRUE(c.connected());
  // A wait can be answered and still have run out of frames, so timedOut is checked apart from ok.
  // Answers without that field pass.
  auto ok = [&](const std::string& line) {
    const Json a = c.ask(line);
    EXPECT_EQ(a.value("ok", false), true) << line << " -> " << a.dump();
    EXPECT_FALSE(a.value("timedOut", false)) << line;
    return a;
  };
  // Each press follows a wait for its object to become active, because scenes and panels take a
  // varying number of frames to appear.
  ok(R"({"cmd":"load","scene":"LevelSelection"})");
  ok(R"({"cmd":"wait","active":"LevelSelection/Levels/Level1","frames":600})");
  ok(R"({"cmd":"press","path":"LevelSelection/Levels/Level1"})");
  ok(R"({"cmd":"wait","active":"LevelSelection/StartMission/Play","frames":600})");
  ok(R"({"cmd":"press","path":"LevelSelection/StartMission/Play"})");
  const Json briefing = ok(R"({"cmd":"wait","active":"UI/MissionPanel/Accept","frames":1800})");
  EXPECT_GT(briefing.at("frames").get<int>(), 0) << "the loading screen took window frames";
  EXPECT_EQ(ok(R"({"cmd":"scene"})").at("scene"), "GamePlay");
  ok(R"({"cmd":"wait","inactive":"UI/PleaseWait","frames":600})");  // the cover over the briefing has faded
  ok(R"({"cmd":"screenshot","file":")" + shot.string() + R"("})");
  EXPECT_GT(std::filesystem::file_size(shot), 10'000u) << "a picture of the briefing, not a blank one";
  // Under a file, no folder can be made.
  const Json badShot = c.ask(R"({"cmd":"screenshot","file":")" + (shot / "x.png").string() + R"("})");
  EXPECT_EQ(badShot.at("ok"), false);
  EXPECT_EQ(ok(R"({"cmd":"quit"})").at("ok"), true);
  EXPECT_EQ(game.exitCode(), 0);
}

// SDL events as the window gets them from a player.
class Player {
 public:
  // Keeps a reference, so the harness must outlive the player.
  explicit Player(WindowHarness& h) : h_(h) {}
  // Only queues the event; it takes effect when the window next runs a frame, so callers follow it
  // with h.frames().
  void key(SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = id();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = k;
    SDL_PushEvent(&e);
  }
  // Takes a point in the game's screen coordinates and maps it to the window's, where SDL reports
  // the mouse.
  void button(Uint8 which, bool down, Vec2 screen) {
    const Vec2 w = h_.window().screenMap().toWindow(screen);
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = id();
    e.button.button = which;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<int>(w.x);
    e.button.y = static_cast<int>(w.y);
    SDL_PushEvent(&e);
  }
  // Sets only the relative motion, not a pointer position.
  void look(int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = id();
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    SDL_PushEvent(&e);
  }

 private:
  Uint32 id() const { return SDL_GetWindowID(h_.window().sdlWindow()); }
  WindowHarness& h_;
};

// Plays level 1 in the window while recording it, and returns the state it ended in. Menus are
// worked by driver commands, the level itself by SDL events. Both must reach the recorder, or the
// replay would drift from the run.
fl::test::EndState recordInTheWindow(const std::filesystem::path& file) {
  EngineConfig config = fl::test::gameScenes();
  config.seed = 23;
  // Declared before the window because onAction captures it by reference. It stays null until the
  // engine exists, so no window action may happen before it is made below.
  std::unique_ptr<app::DriverSession> driver;
  WindowOptions options;
  options.onAction = [&](const std::string& line) { driver->handleLine(line); };
  WindowHarness h(std::move(config), options);
  Engine& engine = h.engine();
  std::string why;
  // Starts before any scene is loaded, so the recording covers the run from its first frame. The
  // header carries the seed, the frame time and the store's entries, from which the replay sets up
  // its own engine; the seed must be the one in config.
  auto recorder = app::Recorder::start(engine, file, {app::gameVersion(), 23, 1.0 / 60, {}, engine.store().entries()}, why);
  EXPECT_TRUE(recorder) << why;
  EXPECT_TRUE(engine.scenes().loadBuildList());
  EXPECT_TRUE(engine.scenes().loadNow(engine.scenes().firstScene()));
  // The driver's waits run frames of the real window through this callback, so drawing and input
  // go on while a command waits.
  driver = std::make_unique<app::DriverSession>(engine, 1.0 / 60, app::DriverFrontEnd{[&] {
                                                  h.frames(1);
                                                  return true;
                                                }, {}});
  // Passes commands the driver has acted on to the recorder, including those that come from the
  // window through onAction.
  driver->onActed([&](const Json& c) { recorder->acted(c); });
  auto ok = [&](const std::string& line) {
    const Json a = Json::parse(driver->handleLine(line));
    EXPECT_EQ(a.value("ok", false), true) << line << " -> " << a.dump();
    EXPECT_FALSE(a.value("timedOut", false)) << line;
  };
  ok(R"({"cmd":"load","scene":"LevelSelection"})");
  ok(R"({"cmd":"wait","active":"LevelSelection/Levels/Level1","frames":600})");
  ok(R"({"cmd":"press","path":"LevelSelection/Levels/Level1"})");
  ok(R"({"cmd":"wait","active":"LevelSelection/StartMission/Play","frames":600})");
  ok(R"({"cmd":"press","path":"LevelSelection/StartMission/Play"})");
  ok(R"({"cmd":"wait","active":"UI/MissionPanel/Accept","frames":1800})");
  ok(R"({"cmd":"press","path":"UI/MissionPanel/Accept"})");
  h.frames(30);

  Player p(h);
  // SDLK_w is 119, the number the test looks for in the recording's list of held keys.
  p.key(SDLK_w, true);  // walk forward, held
  h.frames(50);
  p.key(SDLK_SPACE, true);  // a jump, a touch control of its own
  h.frames(4);
  p.key(SDLK_SPACE, false);
  h.frames(20);
  p.key(SDLK_w, false);
  p.button(SDL_BUTTON_RIGHT, true, {640, 360});  // look about with the right button held
  // Each look gets a frame of its own. Across, the 25 looks add up to 375; up and down they cycle
  // through -1, 0 and 1 and end at a sum of -1.
  for (int i = 0; i < 25; ++i) {
    p.look(15, i % 3 - 1);
    h.frames(1);
  }
  p.button(SDL_BUTTON_RIGHT, false, {640, 360});
  // Down and up fall in separate frames, so the window sees the key held for one frame.
  p.key(SDLK_q, true);  // the next gun, a tapped control
  h.frames(1);
  p.key(SDLK_q, false);
  h.frames(5);
  p.key(SDLK_l, true);  // the pointer locked: a click anywhere fires
  h.frames(1);
  p.key(SDLK_l, false);
  p.button(SDL_BUTTON_LEFT, true, {640, 360});  // fire, held
  // The queued click counts only after a frame has run, so firing() is asked after it.
  h.frames(1);
  EXPECT_TRUE(h.window().input().firing());
  h.frames(80);
  p.button(SDL_BUTTON_LEFT, false, {640, 360});
  h.frames(40);
  // The recording is closed before endState asks its questions, and no frame runs between them, so
  // the frame number matches the recording's end.
  EXPECT_TRUE(recorder->finish(why)) << why;
  return fl::test::endState(engine);
}

TEST(WindowRecording, LevelOnePlayedInTheWindowReplaysHeadlessToTheSameStateAndAChangedLookIsCaught) {
  FL_NEED_DISPLAY();
  const auto file = scratch("window-level1.jsonl");
  const fl::test::EndState recorded = recordInTheWindow(file);
  const std::string text = fl::test::readWholeFile(file);
  EXPECT_NE(text.find(R"("down":[119])"), std::string::npos) << "the held key is kept";
  const std::string held = R"("op":"setHeld","args":[true])";
  const size_t firstHeld = text.find(held);
  EXPECT_NE(firstHeld, std::string::npos) << "the jump control held is kept";
  EXPECT_NE(text.find(held, firstHeld + 1), std::string::npos) << "and the fire control held";
  EXPECT_NE(text.find(R"("op":"press","args":[])"), std::string::npos) << "the tapped gun change is kept";
  // 15 units of motion are recorded as 1.5. This must be an assertion that stops the test, as
  // look.at is used as an index below.
  const fl::test::AxisInput look = fl::test::findAxisInput(text, "Mouse X", "1.5");
  ASSERT_NE(look.at, std::string::npos) << "the mouse look is kept";

  const fl::test::Replayed again = fl::test::replay(file);
  EXPECT_EQ(again.difference, "");
  // An empty difference alone would also come from a replay that compared nothing.
  EXPECT_GT(again.checks, 5u);
  EXPECT_EQ(again.end, recorded) << "coins, kills, stage, the player and the frame";

  // One byte of one look: a wider turn than the player made.
  std::string edited = text;
  // Turns 1.5 into 2.5. The length stays the same, so the rest of the recording is untouched.
  edited[look.at] = '2';
  std::ofstream(file, std::ios::binary | std::ios::trunc) << edited;
  // The first check at or after the changed look: its frame rounded up to a multiple of
  // kCheckEvery. With a step of 60, frame 130 would give 189 / 60 * 60 = 180, and frame 120 would
  // stay 120.
  const uint64_t firstCheck = (look.frame + app::kCheckEvery - 1) / app::kCheckEvery * app::kCheckEvery;
  const fl::test::Replayed changed = fl::test::replay(file);
  // rfind from position 0 tests how the text starts. The space after the number keeps frame 18
  // from matching frame 180.
  EXPECT_EQ(changed.difference.rfind("frame " + std::to_string(firstCheck) + " ", 0), 0u) << changed.difference;
}

}  // namespace
}  // namespace fl::window::test
