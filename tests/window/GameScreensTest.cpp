// The game's own screens in the window, on the real scene files: the main
// menu, the shop, the level selection, a level in play and the layout
// editor. Each is reached the way a player reaches it (a mouse click at the
// button, through the window's input), saved as a PNG under
// build/.../window-shots/, and checked: many colours, and the widgets'
// own colours where they are drawn.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include <SDL2/SDL.h>
#include <stb_image.h>

#include "app/window/input/InputBridge.h"
#include "platform/engine/Camera.h"
#include "platform/engine/PointerRouter.h"
#include "platform/engine/SceneManager.h"
#include "platform/kits/shooter/ShotEffects.h"
#include "tests/window/WindowHarness.h"
#include "tests/window/XvfbDisplay.h"

namespace fl::window::test {
namespace {

namespace fs = std::filesystem;

const fs::path kScenes = fs::path(FIRELINE_SOURCE_DIR) / "scenes";

// The build list when there is one; else every scene file found, by the
// name it gives itself.
void addGameScenes(Engine& e) {
  if (e.scenes().loadBuildList() && !e.scenes().sceneNames().empty()) return;
  std::cout << "[ note ] no usable scenes/build.json; using the scene files found\n";
  for (const auto& entry : fs::directory_iterator(kScenes)) {
    if (entry.path().extension() != ".json" || entry.path().filename() == "build.json") continue;
    e.scenes().addSceneFile(entry.path().stem().string(), entry.path());
  }
}

EngineConfig gameConfig() {
  EngineConfig c;
  c.sceneDir = kScenes;
  return c;
}

class GameScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    FL_NEED_DISPLAY();
    h = std::make_unique<WindowHarness>(gameConfig());
    addGameScenes(h->engine());
    ASSERT_EQ(h->window().videoDriver(), "x11") << "the test expects the virtual X display";
    if (!h->engine().scenes().exists("MainMenu")) GTEST_SKIP() << "no MainMenu scene in " << kScenes;
    ASSERT_TRUE(h->engine().scenes().loadNow("MainMenu"));
    h->frames(30);
  }

  // Clicks the button bound to op through the window; false when there is none.
  bool clickButtonFor(std::string_view op) {
    Button* b = buttonBoundTo(h->engine(), op);
    if (!b) return false;
    const auto at = pressPointOf(h->engine(), b->gameObject());
    if (!at) return false;
    h->click(*at);
    return true;
  }

  // The picture is saved, is a valid PNG, is not blank, and shows the
  // widgets in their colours.
  void checkScreen(const std::string& name, size_t minColours = 400) {
    const Pixmap p = h->picture();
    const fs::path file = h->save(p, name);
    ASSERT_FALSE(file.empty());
    int w = 0, hgt = 0, n = 0;
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    unsigned char* data = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &w, &hgt, &n, 4);
    ASSERT_NE(data, nullptr) << file;
    EXPECT_EQ(w, p.width);
    EXPECT_EQ(hgt, p.height);
    EXPECT_EQ(0, std::memcmp(data, p.rgba.data(), p.rgba.size())) << "the PNG holds another picture";
    stbi_image_free(data);

    EXPECT_GE(distinctColours(p), minColours) << name << " looks blank";
    const WidgetColourCheck c = checkWidgetColours(h->engine(), h->window(), p);
    EXPECT_GE(c.widgets, 1u) << name << ": no opaque widget to check";
    EXPECT_GE(c.matching * 10, c.points * 9) << name << ": " << c.matching << " of " << c.points
                                              << " points have their widget's colour; first: "
                                              << (c.mismatches.empty() ? "" : c.mismatches.front());
  }

  std::string lastErrors() {
    std::string out;
    for (const auto& l : h->engine().log().since(0))
      if (l.level == LogLevel::Error) out = l.text;  // the last one says most
    return out.empty() ? "no error logged" : "last error: " + out;
  }

  std::unique_ptr<WindowHarness> h;
};

TEST_F(GameScreens, MainMenu) { checkScreen("main_menu"); }

TEST_F(GameScreens, ShopOpensFromTheGunPanelButton) {
  ASSERT_TRUE(clickButtonFor("GunPan")) << "no pressable button bound to GunPan on the main menu";
  h->frames(10);
  checkScreen("shop");
}

TEST_F(GameScreens, LayoutEditorOpensFromTheSettings) {
  ASSERT_TRUE(clickButtonFor("SettingOn")) << "no pressable settings button on the main menu";
  h->frames(10);
  ASSERT_TRUE(clickButtonFor("CustomizationOn")) << "the settings have no pressable button bound to CustomizationOn";
  h->frames(10);
  checkScreen("layout_editor");
}

TEST_F(GameScreens, PlayButtonSwitchesToTheLevelSelection) {
  Engine& e = h->engine();
  ASSERT_EQ(e.scenes().activeScene(), "MainMenu");
  ASSERT_TRUE(clickButtonFor("btn_Play")) << "no pressable button bound to btn_Play on the main menu";
  ASSERT_TRUE(h->framesUntil([&] { return e.scenes().activeScene() != "MainMenu"; }, 10))
      << "the press did not leave the main menu";
  EXPECT_EQ(e.scenes().activeScene(), "LevelSelection");
  h->frames(30);
  checkScreen("level_selection");
}

TEST_F(GameScreens, LevelInPlay) {
  Engine& e = h->engine();
  ASSERT_TRUE(clickButtonFor("btn_Play"));
  ASSERT_TRUE(h->framesUntil([&] { return e.scenes().activeScene() == "LevelSelection"; }, 10));
  h->frames(10);
  const bool chose = clickButtonFor("btnSelectLevel") || clickButtonFor("OnSelectLevel");
  ASSERT_TRUE(chose) << "no level button on the level selection";
  h->frames(10);
  ASSERT_TRUE(clickButtonFor("playbutton") || clickButtonFor("GoMission")) << "no play button on the level selection";
  // The level starts with its mission briefing; accepting it starts play.
  // The please-wait cover lies over it for its first seconds.
  auto acceptable = [&] {
    Button* b = buttonBoundTo(e, "GoForMission");
    return b && pressPointOf(e, b->gameObject()).has_value();
  };
  ASSERT_TRUE(h->framesUntil(acceptable, 30))
      << "no mission briefing to accept (scene now: " << e.scenes().activeScene() << "); " << lastErrors();
  ASSERT_TRUE(clickButtonFor("GoForMission"));
  ASSERT_TRUE(h->framesUntil([&] { return buttonBoundTo(e, "btn_pause") != nullptr; }, 10))
      << "the level did not start (scene now: " << e.scenes().activeScene() << ")";
  h->frames(60);
  if (e.findObjectOfType<Camera>()) {
    checkScreen("level_in_play", 1500);
    EXPECT_GT(h->window().world().drawn(), 0u) << "a camera, but nothing of the level drawn";
  } else {
    // Without a camera there is no first-person view: only the head-up display can be checked.
    RecordProperty("missing", "the level has no active camera");
    std::cout << "[ note ] " << e.scenes().activeScene() << " has no active camera: the 3-D view is not drawn\n";
    checkScreen("level_in_play");
  }

  // The minimap draws its blips over its frame.
  size_t maps = 0;
  for (const UiItem& it : collectUi(e, {})) maps += it.kind == UiItem::Kind::Map;
  EXPECT_EQ(maps, 1u) << "the head-up display's minimap is not drawn";

  // A left click where no control lies fires, and the shot shows.
  const Vec2 open{480, 330};
  ASSERT_EQ(e.pointers().widgetAt(open), nullptr) << "a widget lies where the test clicks to fire";
  const uint64_t shotsBefore = kits::ShotEffects::of(e).lastSerial();
  h->click(open);
  EXPECT_GT(kits::ShotEffects::of(e).lastSerial(), shotsBefore) << "the click did not fire";
  EXPECT_FALSE(h->window().effects().empty()) << "the shot's muzzle flash is not drawn";

  // Escape pauses, through the window's keyboard path.
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&key);
  key.type = SDL_KEYUP;
  SDL_PushEvent(&key);
  h->frames(3);
  EXPECT_EQ(buttonBoundTo(e, "btn_pause"), nullptr) << "the pause button is still up after Escape";
  EXPECT_NE(buttonBoundTo(e, "btn_resume"), nullptr) << "no resume button after Escape";
}

}  // namespace
}  // namespace fl::window::test
