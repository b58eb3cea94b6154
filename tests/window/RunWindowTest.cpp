// runWindow end to end: the screenshot after game time, the drive script
// fed through the real automation driver, and refused options.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <unistd.h>

#include <stb_image.h>

#include "app/driver/DriverSession.h"
#include "app/window/GameWindow.h"
#include "app/window/Window.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Widgets.h"
#include "platform/store/Store.h"
#include "tests/window/XvfbDisplay.h"

namespace fl::window::test {
namespace {

namespace fs = std::filesystem;

// Two scenes, each one full-screen image of its own colour.
void addColourScene(Engine& e, const std::string& name, Color c) {
  // The colour is captured by value because the builder runs when the scene is loaded, after this
  // function has returned.
  e.scenes().addSceneBuilder(name, [c](Engine& en) {
    GameObject& o = en.createObject("Fill");
    o.setPosition({640, 360, 0});
    auto& img = o.addComponent<Image>();
    img.size = {1280, 720};
    img.color = c;
    img.sprite.name = "white";
  });
}

// A picture that could not be read keeps these zeros, so a test should check the size before it
// trusts the colour: black alone could also mean no picture.
struct PngPixel {
  int width = 0, height = 0;
  unsigned char rgb[3] = {};
};

// Decodes the whole PNG from memory as three channels and picks its middle pixel. A missing or
// broken file makes the decoder return null, and the zeroed result then fails the caller's size
// checks.
PngPixel centreOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  PngPixel out;
  int n = 0;
  unsigned char* d = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                           static_cast<int>(bytes.size()), &out.width, &out.height, &n, 3);
  if (!d) return out;
  // Rows are packed without padding, three bytes a pixel. At 1280x720 this is (360 * 1280 + 640) *
  // 3 = 1384320, the red byte of the pixel at column 640, row 360.
  const size_t i = (static_cast<size_t>(out.height / 2) * out.width + out.width / 2) * 3;
  std::copy(d + i, d + i + 3, out.rgb);
  stbi_image_free(d);
  return out;
}

// Each test gets a new engine with Red active and its own options, which it adjusts before calling
// runWindow. What runWindow has to say about a refusal lands in err. The directory carries the
// process id, so test binaries running side by side don't share files.
class RunWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    FL_NEED_DISPLAY();
    dir = fs::temp_directory_path() / ("fl-window-run-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    addColourScene(engine, "Red", {1, 0, 0, 1});
    addColourScene(engine, "Green", {0, 1, 0, 1});
    engine.scenes().loadNow("Red");
    // A fixed step ties game time to the frame count, 60 frames to a second, so the tests can
    // expect exact frame numbers however slowly the machine draws.
    options.fixedDt = 1.0 / 60;
    options.audio = false;
  }
  void TearDown() override {
    // With an error code, remove_all reports a failed clean-up instead of throwing, so leftovers
    // cannot fail a test.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  Engine engine;
  WindowOptions options;
  fs::path dir;
  std::ostringstream err;
};

TEST_F(RunWindow, WritesTheScreenshotAfterTheGameTimeAndEnds) {
  options.screenshotPath = dir / "shot.png";
  options.screenshotAfterSeconds = 0.5;
  ASSERT_EQ(runWindow(engine, options, err), window_exit::Clean) << err.str();
  // Half a second is 30 steps of 1/60. The tolerance allows one frame more, because the summed
  // steps may land just short of 0.5, and a little for rounding.
  EXPECT_NEAR(engine.time().unscaledTime, 0.5, 1.0 / 60 + 1e-9) << "ends at the first frame past the time";
  const PngPixel p = centreOf(options.screenshotPath);
  EXPECT_EQ(p.width, 1280);
  EXPECT_EQ(p.height, 720);
  EXPECT_EQ(p.rgb[0], 255);
  EXPECT_EQ(p.rgb[1], 0);
}

TEST_F(RunWindow, DriveScriptRunsDriverCommandsBetweenFramesAndWaitsInWindowFrames) {
  // The stream is a temporary, so the file is closed and complete at the end of this statement,
  // before runWindow reads it. The comment and the empty line must be passed over, and the load of
  // Red after quit must never run.
  std::ofstream(dir / "script.jsonl") << "# go green after ten frames\n"
                                         "{\"cmd\":\"step\",\"frames\":10}\n"
                                         "{\"cmd\":\"load\",\"scene\":\"Green\"}\n"
                                         "\n"
                                         "{\"cmd\":\"advance\",\"seconds\":0.25}\n"
                                         "{\"cmd\":\"quit\"}\n"
                                         "{\"cmd\":\"load\",\"scene\":\"Red\"}\n";
  app::DriverSession driver(engine, 1.0 / 60);
  std::vector<std::string> answers;
  options.driveScript = dir / "script.jsonl";
  // Records the driver's answer to each line handed over. Step, advance and quit leave no answer
  // here, since the window deals with them itself.
  options.driveCommand = [&](const std::string& line) { answers.push_back(driver.handleLine(line)); };
  std::vector<uint64_t> hookFrames;
  options.perFrameHook = [&](Engine& en, double) { hookFrames.push_back(en.time().frame); };
  ASSERT_EQ(runWindow(engine, options, err), window_exit::Clean) << err.str();
  ASSERT_EQ(answers.size(), 1u) << "only the load goes to the driver; quit ends the script";
  EXPECT_NE(answers[0].find("\"ok\":true"), std::string::npos) << answers[0];
  EXPECT_EQ(engine.scenes().activeScene(), "Green");
  // Ten frames, then 0.25 s (15 frames), then the quit before the next frame.
  EXPECT_EQ(engine.time().frame, 25u);
  EXPECT_EQ(hookFrames.size(), 25u);
}

// The cases share one options object, so each must undo the previous fault first; otherwise a
// refusal could come from the wrong cause.
TEST_F(RunWindow, RefusesWhatItCannotRun) {
  options.driveScript = dir / "missing.jsonl";
  EXPECT_EQ(runWindow(engine, options, err), window_exit::BadOptions);
  EXPECT_NE(err.str().find("missing.jsonl"), std::string::npos) << err.str();

  std::ofstream(dir / "needs.jsonl") << "{\"cmd\":\"load\",\"scene\":\"Green\"}\n";
  options.driveScript = dir / "needs.jsonl";
  EXPECT_EQ(runWindow(engine, options, err), window_exit::BadOptions) << "driver lines without a driver";

  options.driveScript.clear();
  options.fixedDt = 0;
  EXPECT_EQ(runWindow(engine, options, err), window_exit::BadOptions);
  options.fixedDt = 1.0 / 60;
  // A size the window cannot take ends with NoWindow, while the faults above end with BadOptions.
  options.width = 4;
  EXPECT_EQ(runWindow(engine, options, err), window_exit::NoWindow);
  EXPECT_EQ(engine.time().frame, 0u) << "nothing ran";
}

TEST_F(RunWindow, FrameRateReportMeasuresWhereItsScriptLeads) {
  app::DriverSession driver(engine, 1.0 / 60);
  int refused = 0;
  options.driveCommand = [&](const std::string& line) {
    // Adds one for each answer that does not say ok, so zero afterwards means the driver accepted
    // every line it got.
    refused += driver.handleLine(line).find("\"ok\":true") == std::string::npos;
  };
  FpsReportOptions report;
  report.frames = 10;
  // Without warm-up frames, the engine's count is just the script's 2 plus the 10 measured.
  report.warmup = 0;
  report.driveLines = {R"({"cmd":"load","scene":"Green"})", R"({"cmd":"step","frames":2})"};
  std::ostringstream out;
  ASSERT_EQ(runFpsReport(engine, options, report, out), window_exit::Clean) << out.str();
  EXPECT_EQ(refused, 0);
  EXPECT_NE(out.str().find("scene Green, 10 frames at 1280x720"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("video driver x11"), std::string::npos) << out.str();
  EXPECT_EQ(engine.time().frame, 12u) << "two frames of the script, ten measured";

  // The drive lines are still set, so an unchanged count of 12 also shows that the script's two
  // steps did not run before the refusal.
  report.frames = 0;
  std::ostringstream bad;
  EXPECT_EQ(runFpsReport(engine, options, report, bad), window_exit::BadOptions);
  EXPECT_EQ(engine.time().frame, 12u);
}

// Sets an environment variable for one scope, then puts back what was there.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied into a string, because the pointer from getenv may no longer be valid once setenv
    // changes the variable.
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    // A variable that was not set before is removed again, which is not the same as leaving it
    // empty.
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive this object; a string literal does.
  const char* name_;
  std::optional<std::string> old_;
};

TEST_F(RunWindow, RefusesVideoDriversNobodyCanSee) {
  for (const char* driver : {"offscreen", "dummy"}) {
    SCOPED_TRACE(driver);
    // Must be set before runWindow starts SDL's video, which reads it. It is put back at the end
    // of each pass, so later tests get their display again.
    ScopedEnv env("SDL_VIDEODRIVER", driver);
    std::ostringstream why;
    options.screenshotPath = dir / "unseen.png";
    options.screenshotAfterSeconds = 0;
    EXPECT_EQ(runWindow(engine, options, why), window_exit::NoWindow);
    const std::string text = why.str();
    EXPECT_NE(text.find(std::string("\"") + driver + "\""), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << "one line: " << text;
    EXPECT_FALSE(fs::exists(options.screenshotPath)) << "no picture of a window nobody saw";
  }
  EXPECT_EQ(engine.time().frame, 0u) << "nothing ran";
  EXPECT_TRUE(showsOnScreen("x11"));
  EXPECT_TRUE(showsOnScreen("wayland"));
  EXPECT_FALSE(showsOnScreen(""));
}

TEST_F(RunWindow, QuitRequestedByTheGameEndsTheWindow) {
  int frames = 0;
  // The quit is asked for during the third frame's hook, and no fourth frame may follow.
  options.perFrameHook = [&](Engine& en, double) {
    if (++frames == 3) en.services().quit();
  };
  ASSERT_EQ(runWindow(engine, options, err), window_exit::Clean);
  EXPECT_EQ(engine.time().frame, 3u);
}

}  // namespace
}  // namespace fl::window::test
