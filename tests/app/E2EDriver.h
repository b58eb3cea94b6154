// End-to-end tests drive the real game through the automation driver, as a
// QA script does: one JSON command in, one answer out, on the real scene
// files in a data folder of their own. The helpers below are the script's
// vocabulary (press a widget by its path, wait for a state, go to a level).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/driver/DriverSession.h"
#include "tests/app/GameSession.h"

namespace fl::test {

using app::Json;

// Widget paths of the game's screens.
namespace paths {
inline constexpr const char* MenuPlay = "Canvas/MainMenuPanel/Play";
inline constexpr const char* MenuGuns = "Canvas/MainMenuPanel/Guns";
inline constexpr const char* MenuSettings = "Canvas/MainMenuPanel/Settings";
inline constexpr const char* SettingsControls = "Canvas/settingPanel/Controls";
inline constexpr const char* CustomizationSave = "Canvas/customizationPanel/Save";
inline constexpr const char* Ak47Select = "Canvas/GunPanel/Selector/Ak47Select";
inline constexpr const char* Ak47Buy = "Canvas/GunPanel/Ak47InfoPanel/Ak47Buy";
inline constexpr const char* Ak47Owned = "Canvas/GunPanel/Ak47InfoPanel/Ak47Equiped";
inline constexpr const char* SelectionPlay = "LevelSelection/StartMission/Play";
inline constexpr const char* Accept = "UI/MissionPanel/Accept";
inline constexpr const char* Pause = "UI/GamePlay/Pause";
inline constexpr const char* PausePanel = "UI/PausePanel";
inline constexpr const char* Resume = "UI/PausePanel/Resume";
inline constexpr const char* GameOverPanel = "UI/GameOverPanel";
inline constexpr const char* Replay = "UI/GameOverPanel/Replay";
inline constexpr const char* CompletePanel = "UI/LevelCompletePanel";
inline constexpr const char* CompleteMenu = "UI/LevelCompletePanel/MainMenu";
inline constexpr const char* GunBack = "Canvas/GunPanel/Back";
inline constexpr const char* RemoveAds = "Canvas/MainMenuPanel/RemoveAds";
inline constexpr const char* TouchFire = "UI/GamePlay/Controls/GunControls/TouchControls/Fire";
inline std::string levelButton(int n) { return "LevelSelection/Levels/Level" + std::to_string(n); }
}  // namespace paths

class E2EDriver : public ::testing::Test {
 protected:
  explicit E2EDriver(uint64_t seed = 7, GameSession::Settings settings = {})
      : seed_(seed), settings_(std::move(settings)) {
    static int counter = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("fireline-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(dir_);
    open();
  }
  ~E2EDriver() override {
    session_.reset();
    game_.reset();
    std::filesystem::remove_all(dir_);
  }

  // Quits the game (the store is flushed) and starts it again on the same
  // data folder, as a player opening it the next day.
  void restart() {
    session_.reset();
    EXPECT_TRUE(game_->finish());
    game_.reset();
    open();
  }

  // The answer to one command line.
  Json ask(const Json& command) { return Json::parse(session_->handleLine(command.dump())); }
  // The answer of a command that must succeed.
  Json ok(const Json& command) {
    Json a = ask(command);
    EXPECT_EQ(a.value("ok", false), true) << command.dump() << " -> " << a.dump();
    return a;
  }

  void advance(double seconds) { ok({{"cmd", "advance"}, {"seconds", seconds}}); }
  void step(int frames = 1) { ok({{"cmd", "step"}, {"frames", frames}}); }
  void press(const std::string& path) { ok({{"cmd", "press"}, {"path", path}}); }
  std::string scene() { return ok({{"cmd", "scene"}}).at("scene"); }
  Json object(const std::string& path) { return ok({{"cmd", "object"}, {"path", path}}).at("value"); }
  bool shown(const std::string& path) { return object(path).at("activeInHierarchy"); }
  Json get(const std::string& type, const std::string& field, int index = 0) {
    return ok({{"cmd", "get"}, {"type", type}, {"field", field}, {"index", index}}).at("value");
  }
  Json call(const std::string& type, const std::string& op, Json args = Json::array(), int index = 0) {
    return ok({{"cmd", "call"}, {"type", type}, {"op", op}, {"args", args}, {"index", index}});
  }
  Json find(const std::string& type) { return ok({{"cmd", "find"}, {"type", type}}).at("value"); }
  int storeInt(const std::string& key) {
    return ok({{"cmd", "store.get"}, {"key", key}, {"kind", "int"}}).at("value");
  }
  void setStoreInt(const std::string& key, int value) {
    ok({{"cmd", "store.set"}, {"key", key}, {"kind", "int"}, {"value", value}});
  }
  Json ads() { return ok({{"cmd", "ads"}}).at("value"); }

  // Runs frames a tenth of a second at a time until `done` holds; false
  // when `seconds` of game time pass first.
  bool waitFor(const std::function<bool()>& done, double seconds) {
    for (double t = 0; t <= seconds; t += 0.1) {
      if (done()) return true;
      advance(0.1);
    }
    return done();
  }
  bool waitForScene(const std::string& name, double seconds = 15) {
    return waitFor([&] { return scene() == name; }, seconds);
  }

  // Splash to main menu, as a player waits for it.
  void toMainMenu() { ASSERT_TRUE(waitForScene("MainMenu", 5)); }
  // Main menu to the gameplay scene of level n, by the menus' buttons.
  void playFromMenu(int n) {
    press(paths::MenuPlay);
    ASSERT_TRUE(waitForScene("LevelSelection", 3));
    press(paths::levelButton(n));
    step();  // the screen shows the chosen level's panel and play control
    press(paths::SelectionPlay);
    ASSERT_TRUE(waitForScene("GamePlay", 20));
  }
  // The briefing accepted once the please-wait cover has gone.
  void acceptBriefing() {
    advance(3.6);
    press(paths::Accept);
    ASSERT_FALSE(shown("UI/MissionPanel"));
  }
  // Waits until the mission has placed the player on foot.
  void waitForPlayer() {
    ASSERT_TRUE(waitFor([&] { return firstShown("ShooterPlayer").has_value(); }, 25)) << "no player was placed";
    step();  // its scene start: it takes up its weapons
  }
  // Closes whatever full-screen ad is showing, if one is.
  bool closeAd() { return ask({{"cmd", "ads.close"}}).value("ok", false); }

  // The index of the first live instance of `type` whose object is shown.
  std::optional<int> firstShown(const std::string& type) {
    const Json list = find(type);
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].at("activeInHierarchy")) return static_cast<int>(i);
    return std::nullopt;
  }

  void open() {
    game_ = std::make_unique<GameSession>(seed_, dir_, settings_);
    session_ = std::make_unique<app::DriverSession>(game_->engine(), 1.0 / 60.0);
  }

  uint64_t seed_;
  GameSession::Settings settings_;
  std::filesystem::path dir_;
  std::unique_ptr<GameSession> game_;
  std::unique_ptr<app::DriverSession> session_;
};

}  // namespace fl::test
