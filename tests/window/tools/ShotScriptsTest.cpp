// The drive scripts for the README's screenshots (app/window/shots) run in
// the window through the real driver on the real scenes: every command is
// run before the screenshot and answered ok, and the screenshot is a full
// picture; the level's player fires.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <optional>
#include <string>

#include "app/driver/DriverSession.h"
#include "app/window/Window.h"
#include "app/window/tools/DriveScript.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/kits/shooter/ShotEffects.h"
#include "platform/store/Store.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/CaseName.h"
#include "tests/window/XvfbDisplay.h"

namespace fl::window::test {
namespace {

namespace fs = std::filesystem;

// A script and the game time of its screenshot: the menus' scripts end
// within two seconds (scripts/screenshots takes them at 3 s), the level's
// runs to its shots.
struct ShotScript {
  const char* name;
  double after;
};

// How many lines of the script go to the driver once all of it has run.
size_t driverLinesOf(const fs::path& file) {
  std::string why;
  std::optional<DriveScript> script = DriveScript::load(file, why);
  EXPECT_TRUE(script.has_value()) << why;
  size_t lines = 0;
  for (double now = 0; script && !script->done() && !script->quitAsked(); now += 1)
    script->feed(now, [&](const std::string&) { ++lines; });
  return lines;
}

class ShotScripts : public ::testing::TestWithParam<ShotScript> {};

TEST_P(ShotScripts, RunToTheirScreenshot) {
  FL_NEED_DISPLAY();
  EngineConfig config;
  config.sceneDir = fs::path(FIRELINE_SOURCE_DIR) / "scenes";
  Engine engine(std::move(config));
  ASSERT_TRUE(engine.scenes().loadBuildList());
  ASSERT_TRUE(engine.scenes().loadNow(engine.scenes().firstScene()));
  app::DriverSession driver(engine, 1.0 / 60);
  std::vector<std::string> failed;
  size_t ran = 0;
  WindowOptions o;
  o.fixedDt = 1.0 / 60;
  o.audio = false;
  const std::string name = GetParam().name;
  o.driveScript = fs::path(FIRELINE_SOURCE_DIR) / "app/window/shots" / (name + ".jsonl");
  o.driveCommand = [&](const std::string& line) {
    ++ran;
    const std::string answer = driver.handleLine(line);
    const std::string scene = driver.handleLine(R"({"cmd":"scene"})");
    if (answer.find("\"ok\":true") == std::string::npos) failed.push_back(line + " -> " + answer + " in " + scene);
  };
  o.screenshotPath = fl::test::binaryDir() / "window-shots" / ("script_" + name + ".png");
  o.screenshotAfterSeconds = GetParam().after;
  std::error_code ec;
  fs::remove(o.screenshotPath, ec);
  std::ostringstream err;
  ASSERT_EQ(runWindow(engine, o, err), window_exit::Clean) << err.str();
  EXPECT_EQ(ran, driverLinesOf(o.driveScript)) << "the screenshot came before the script's end";
  EXPECT_TRUE(failed.empty()) << failed.front();
  EXPECT_GT(fs::file_size(o.screenshotPath, ec), 20000u) << "a nearly empty picture";
  if (name == "level_in_play") {
    EXPECT_GT(kits::ShotEffects::of(engine).countOf(kits::ShotEffectKind::Muzzle), 0u)
        << "the script's player never fired (is Fire still the first TouchButton?)";
  }
}

INSTANTIATE_TEST_SUITE_P(Readme, ShotScripts,
                         ::testing::Values(ShotScript{"main_menu", 3}, ShotScript{"shop", 3},
                                           ShotScript{"level_selection", 3}, ShotScript{"layout_editor", 3},
                                           ShotScript{"level_in_play", 12}),
                         [](const auto& p) { return fl::test::caseName(p.param.name); });

}  // namespace
}  // namespace fl::window::test
