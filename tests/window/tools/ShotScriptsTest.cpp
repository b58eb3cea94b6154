// The drive scripts for the README's screenshots (app/window/shots) run in
// the window through the real driver on the real scenes: every command is
// answered ok and the screenshot is a full picture; the level's player fires.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string_view>

#include "app/driver/DriverSession.h"
#include "app/window/Window.h"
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

class ShotScripts : public ::testing::TestWithParam<const char*> {};

TEST_P(ShotScripts, RunToTheirScreenshot) {
  FL_NEED_DISPLAY();
  EngineConfig config;
  config.sceneDir = fs::path(FIRELINE_SOURCE_DIR) / "scenes";
  Engine engine(std::move(config));
  ASSERT_TRUE(engine.scenes().loadBuildList());
  ASSERT_TRUE(engine.scenes().loadNow(engine.scenes().firstScene()));
  app::DriverSession driver(engine, 1.0 / 60);
  std::vector<std::string> failed;
  WindowOptions o;
  o.fixedDt = 1.0 / 60;
  o.audio = false;
  o.driveScript = fs::path(FIRELINE_SOURCE_DIR) / "app/window/shots" / (std::string(GetParam()) + ".jsonl");
  o.driveCommand = [&](const std::string& line) {
    const std::string answer = driver.handleLine(line);
    const std::string scene = driver.handleLine(R"({"cmd":"scene"})");
    if (answer.find("\"ok\":true") == std::string::npos) failed.push_back(line + " -> " + answer + " in " + scene);
  };
  o.screenshotPath = fl::test::binaryDir() / "window-shots" / ("script_" + std::string(GetParam()) + ".png");
  o.screenshotAfterSeconds = 12;
  std::error_code ec;
  fs::remove(o.screenshotPath, ec);
  std::ostringstream err;
  ASSERT_EQ(runWindow(engine, o, err), window_exit::Clean) << err.str();
  EXPECT_TRUE(failed.empty()) << failed.front();
  EXPECT_GT(fs::file_size(o.screenshotPath, ec), 20000u) << "a nearly empty picture";
  if (std::string_view(GetParam()) == "level_in_play") {
    EXPECT_GT(kits::ShotEffects::of(engine).countOf(kits::ShotEffectKind::Muzzle), 0u)
        << "the script's player never fired (is Fire still the first TouchButton?)";
  }
}

INSTANTIATE_TEST_SUITE_P(Readme, ShotScripts,
                         ::testing::Values("main_menu", "shop", "level_selection", "layout_editor", "level_in_play"),
                         [](const auto& p) { return fl::test::caseName(p.param); });

}  // namespace
}  // namespace fl::window::test
