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
#include "app/window/render/HudOverlay.h"
#include "platform/kits/shooter/EnemySoldier.h"
#include "platform/kits/shooter/ShooterPlayer.h"
#include "platform/kits/shooter/ShotEffects.h"
#include "platform/kits/touch/TouchInput.h"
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
  // The window's size (device pixels, at the virtual display's density of 1).
  virtual Vec2 windowSize() const { return {1280, 720}; }

  void SetUp() override {
    FL_NEED_DISPLAY();
    WindowOptions o;
    o.width = static_cast<int>(windowSize().x);
    o.height = static_cast<int>(windowSize().y);
    h = std::make_unique<WindowHarness>(gameConfig(), o);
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

  // From the main menu to level 1 in play, its briefing accepted.
  void startLevel() {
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
  ASSERT_NO_FATAL_FAILURE(startLevel());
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

// Pushes a left-button event at a screen point without running a frame.
void pushMouse(GameWindow& w, Uint32 type, Vec2 screen) {
  const Vec2 at = w.screenMap().toWindow(screen);
  SDL_Event e{};
  e.type = type;
  e.button.windowID = SDL_GetWindowID(w.sdlWindow());
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = static_cast<int>(std::lround(at.x));
  e.button.y = static_cast<int>(std::lround(at.y));
  SDL_PushEvent(&e);
}

size_t muzzleFlashes(Engine& e) { return kits::ShotEffects::of(e).countOf(kits::ShotEffectKind::Muzzle); }

// The head-up display over a level in play, read from the picture: the
// crosshair in the middle, the health bar shrinking and turning from green
// after damage, the rounds counting down after a shot; and the mouse: a
// click within one frame fires exactly once, a held button keeps firing.
TEST_F(GameScreens, HeadUpDisplayAndTheTrigger) {
  Engine& e = h->engine();
  ASSERT_NO_FATAL_FAILURE(startLevel());
  auto* player = e.findObjectOfType<kits::ShooterPlayer>();
  ASSERT_NE(player, nullptr);
  // Soldiers in sight would hurt the player and fire on their own.
  for (auto* s : e.findObjectsOfType<kits::EnemySoldier>()) s->gameObject().setActive(false);
  h->frames(2);
  ASSERT_TRUE(h->window().hud().shown) << "no head-up display in play";

  Pixmap p = h->picture();
  h->save(p, "hud");
  // The crosshair's ticks are light against the level, either side of the middle.
  const Vec2 mid = e.pointers().layout().toDisplay({640, 360});
  for (float dx : {-14.0f, 14.0f}) EXPECT_GT(luma(h->atDisplay(p, {mid.x + dx, mid.y})), 200) << "no crosshair tick at " << dx;
  EXPECT_GT(luma(h->atDisplay(p, {mid.x, mid.y + 14})), 200) << "no crosshair tick above the middle";

  // Health bar: full and green, then shorter and no longer green.
  const float y = HudOverlay::kHealthBottom + HudOverlay::kHealthHeight / 2;
  auto barAt = [&](const Pixmap& pic, float share) {
    return h->at(pic, {HudOverlay::kHealthLeft + 3 + (HudOverlay::kHealthWidth - 6) * share, y});
  };
  const Rgba fullLeft = barAt(p, 0.1f), fullRight = barAt(p, 0.8f);
  EXPECT_GT(fullLeft.g, fullLeft.r + 60) << "a full bar is green";
  EXPECT_GT(fullRight.g, fullRight.r + 60) << "a full bar reaches its right end";
  player->TakeDamage(player->maxHitPoints * 0.6f);
  h->frames(40);  // past the flash
  p = h->picture();
  const Rgba hurtLeft = barAt(p, 0.1f), hurtRight = barAt(p, 0.8f);
  EXPECT_LT(hurtLeft.g, hurtLeft.r + 30) << "at 40% the bar is no longer green";
  EXPECT_LT(luma(hurtRight), luma(fullRight) - 40) << "the bar did not shrink";
  EXPECT_NEAR(h->window().hud().health, 0.4f, 1e-3);

  // One click within one frame: exactly one shot, and one round fewer.
  const Vec2 open{480, 330};
  ASSERT_EQ(e.pointers().widgetAt(open), nullptr) << "a widget lies where the test clicks to fire";
  kits::Weapon* gun = player->arsenal().current();
  ASSERT_NE(gun, nullptr);
  const int rounds = gun->roundsInMagazine;
  const std::string ammoBefore = h->window().hud().ammo;
  const size_t before = muzzleFlashes(e);
  pushMouse(h->window(), SDL_MOUSEBUTTONDOWN, open);
  pushMouse(h->window(), SDL_MOUSEBUTTONUP, open);
  h->frames(1);
  EXPECT_EQ(muzzleFlashes(e), before + 1) << "a quick click fires once";
  h->frames(60);
  EXPECT_EQ(muzzleFlashes(e), before + 1) << "a quick click fires only once";
  EXPECT_EQ(gun->roundsInMagazine, rounds - 1);
  EXPECT_NE(h->window().hud().ammo, ammoBefore) << "the rounds shown did not fall";
  const std::string ammo = h->window().hud().ammo;
  EXPECT_EQ(ammo, std::to_string(rounds - 1) + " / " +
                     (gun->unlimitedReserve() ? std::string("∞") : std::to_string(gun->reserveAmmo)))
      << "the magazine and its reserve";

  // Held for a second: it keeps firing.
  pushMouse(h->window(), SDL_MOUSEBUTTONDOWN, open);
  h->frames(60);
  pushMouse(h->window(), SDL_MOUSEBUTTONUP, open);
  h->frames(1);
  EXPECT_GE(muzzleFlashes(e), before + 3) << "a held button keeps firing";
}

// A widget as drawn, by name.
struct Shown {
  std::string name;
  ScreenLayout::Rect rect;
};

Shown shownAs(const ScreenLayout& layout, const GameObject& o) {
  const auto* w = o.getComponent<RectWidget>();
  if (!w) return {o.name() + " (no widget)", {0, 0, 0, 0}};
  return {o.name(), layout.place(*w)};
}

// No two of them share more than a pixel's width.
void expectApart(const std::vector<Shown>& shown) {
  for (size_t i = 0; i < shown.size(); ++i)
    for (size_t j = i + 1; j < shown.size(); ++j) {
      const auto &a = shown[i].rect, &b = shown[j].rect;
      const float across = std::min(a[2], b[2]) - std::max(a[0], b[0]), up = std::min(a[3], b[3]) - std::max(a[1], b[1]);
      EXPECT_FALSE(across > 1 && up > 1) << shown[i].name << " overlaps " << shown[j].name;
    }
}

// A phone's shapes: the first-person view takes the whole window (no bars),
// and the controls sit at its edges as they do on the reference screen.
class PhoneShapes : public GameScreens, public ::testing::WithParamInterface<Vec2> {
 protected:
  Vec2 windowSize() const override { return GetParam(); }
};

TEST_P(PhoneShapes, TheViewFillsTheWindowAndControlsKeepToItsEdges) {
  Engine& e = h->engine();
  ASSERT_NO_FATAL_FAILURE(startLevel());
  const Pixmap p = h->picture();
  const Vec2 size = GetParam();
  h->save(p, "level_in_play_" + std::to_string(p.width) + "x" + std::to_string(p.height));
  ASSERT_EQ(p.width, static_cast<int>(size.x));
  ASSERT_EQ(p.height, static_cast<int>(size.y));
  // Bars were cleared to black: a band at each edge has next to none of it.
  const int bandX = p.width / 20, bandY = p.height / 20;
  struct Band {
    const char* edge;
    int x0, y0, x1, y1;
  } bands[] = {{"left", 0, 0, bandX, p.height},
               {"right", p.width - bandX, 0, p.width, p.height},
               {"top", 0, 0, p.width, bandY},
               {"bottom", 0, p.height - bandY, p.width, p.height}};
  for (const Band& b : bands) {
    size_t black = 0, all = 0;
    for (int y = b.y0; y < b.y1; y += 3)
      for (int x = b.x0; x < b.x1; x += 3) {
        const Rgba c = p.at(x, y);
        black += c.r == 0 && c.g == 0 && c.b == 0;
        ++all;
      }
    EXPECT_LT(black * 100, all) << b.edge << " edge: " << black << " of " << all << " points are black";
  }
  // Fire keeps its distance to the bottom-right corner; the pause button to the top right.
  const ScreenLayout& layout = e.pointers().layout();
  const Vec2 display = layout.display();
  for (const char* path : {"UI/GamePlay/Controls/GunControls/TouchControls/Fire", "UI/GamePlay/Pause"}) {
    GameObject* o = e.findByPath(path);
    ASSERT_NE(o, nullptr) << path;
    const auto* w = o->getComponent<RectWidget>();
    ASSERT_NE(w, nullptr) << path;
    const auto ref = w->rect();
    const auto placed = layout.place(*w);
    EXPECT_NEAR(display.x - placed[2], 1280 - ref[2], 0.5) << path;
    EXPECT_NEAR(ref[1] < 360 ? placed[1] : display.y - placed[3], ref[1] < 360 ? ref[1] : 720 - ref[3], 0.5) << path;
  }
  // No two controls overlap, and on an upright phone all of them lie in
  // the lower half, where thumbs reach.
  GameObject* controls = e.findByPath("UI/GamePlay/Controls/GunControls/TouchControls");
  ASSERT_NE(controls, nullptr);
  std::vector<Shown> shown;
  for (const auto& c : controls->children())
    if (c->name() != "LookPad" && c->activeInHierarchy()) shown.push_back(shownAs(layout, *c));
  EXPECT_GE(shown.size(), 8u);
  expectApart(shown);
  if (display.y > display.x) {
    for (const Shown& c : shown) EXPECT_LT((c.rect[1] + c.rect[3]) / 2, display.y / 2) << c.name << " out of a thumb's reach";
  }
  // A click on the fire control's drawn place holds it.
  const auto* fire = kits::touch::findButton(e, "Fire");
  ASSERT_NE(fire, nullptr);
  const auto at = pressPointOf(e, fire->gameObject());
  ASSERT_TRUE(at.has_value()) << "the fire control cannot be pressed where it is drawn";
}

TEST_P(PhoneShapes, LevelButtonsAndTheMissionCardKeepApart) {
  Engine& e = h->engine();
  ASSERT_TRUE(clickButtonFor("btn_Play"));
  ASSERT_TRUE(h->framesUntil([&] { return e.scenes().activeScene() == "LevelSelection"; }, 10));
  ASSERT_TRUE(clickButtonFor("btnSelectLevel")) << "no level button";
  h->frames(10);
  const ScreenLayout& layout = e.pointers().layout();
  std::vector<Shown> shown;
  for (int level = 1; level <= 10; ++level) {
    GameObject* button = e.findByPath("LevelSelection/Levels/Level" + std::to_string(level));
    ASSERT_NE(button, nullptr) << level;
    shown.push_back(shownAs(layout, *button));
  }
  GameObject* cards = e.findByPath("LevelSelection/MissionPanels");
  ASSERT_NE(cards, nullptr);
  for (const auto& card : cards->children())
    if (card->activeInHierarchy()) shown.push_back(shownAs(layout, *card));
  ASSERT_EQ(shown.size(), 11u) << "the ten buttons and the chosen mission's card";
  expectApart(shown);
  h->save(h->picture(), "level_selection_" + std::to_string(static_cast<int>(GetParam().x)) + "x" +
                            std::to_string(static_cast<int>(GetParam().y)));
}

INSTANTIATE_TEST_SUITE_P(Shapes, PhoneShapes, ::testing::Values(Vec2{2340, 1080}, Vec2{720, 1280}),
                         [](const ::testing::TestParamInfo<Vec2>& size) {
                           return std::to_string(static_cast<int>(size.param.x)) + "x" +
                                  std::to_string(static_cast<int>(size.param.y));
                         });

}  // namespace
}  // namespace fl::window::test
