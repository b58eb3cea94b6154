// The real "MainMenu" and "LevelSelection" scene files, played through their
// buttons as a player would press them.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "ads/CrossPromoGoogleSheet.h"
#include "core/StoreKeys.h"
#include "menus/MusicCarrier.h"
#include "platform/store/Store.h"
#include "tests/menus/MenuBuilders.h"
#include "tests/support/TestEngine.h"
#include "platform/engine/SceneManager.h"

namespace {

using namespace menus_test;
using fl::test::TestEngine;

// FIRELINE_SOURCE_DIR must expand to a string literal, since it is joined to "/scenes" at compile
// time. The tests therefore read the scene files from the source tree, whatever the working
// directory is.
const std::filesystem::path kScenes = FIRELINE_SOURCE_DIR "/scenes";

// Every test calls start() first, because the engine pointer is null until then. Stored values are
// set between start() and open(), so that the scene finds them in its first frame; settings have
// to go to start() itself, because the engine is constructed from them.
class SceneFiles : public ::testing::Test {
 protected:
  void start(std::map<std::string, std::string> settings = {}) {
    fl::EngineConfig config;
    config.sceneDir = kScenes;
    // The cross-promotion tile probes the network when the menu opens: a
    // refused loopback address answers at once, so no test leaves the machine.
    config.settings.set(std::string(CrossPromoGoogleSheet::kProbeUrlSetting), "http://127.0.0.1:9/");
    for (auto& [k, v] : settings) config.settings.set(k, v);
    t = std::make_unique<TestEngine>(std::move(config));
    (*t)->scenes().addSceneFile("MainMenu", kScenes / "MainMenu.json");
    (*t)->scenes().addSceneFile("LevelSelection", kScenes / "LevelSelection.json");
    // Comes after the two files are registered. It skips names that already exist, so here it adds
    // only LoadingScene and GamePlay as empty scenes and leaves the real MainMenu and
    // LevelSelection in place.
    addTargetScenes(**t);
  }
  // Loads a scene and runs its first frame.
  void open(const std::string& scene) {
    // A fatal assertion returns from open() only, so the calling test carries on with its next
    // line after a failed load. The error text is read only when the load has failed.
    ASSERT_TRUE((*t)->scenes().loadNow(scene)) << t->errors().back();
    t->step();
  }
  // Throws instead of returning null, so a renamed or moved object fails the test with its path in
  // the message. Hidden objects are found too, which is what lets shown() answer false for a
  // closed panel.
  GameObject& at(const std::string& path) {
    GameObject* o = (*t)->findByPath(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
  }
  // A missing button throws, so a false result means that the button exists and refused the press,
  // as a locked level does.
  bool press(const std::string& path) {
    auto* b = at(path).getComponent<fl::Button>();
    if (!b) throw std::runtime_error("no button at " + path);
    return b->press();
  }
  // Looks at the whole parent chain: an object whose own flag is on still counts as hidden under
  // an inactive parent. Tests that care about the object's own flag use activeSelf() instead.
  bool shown(const std::string& path) { return at(path).activeInHierarchy(); }
  std::string text(const std::string& path) { return at(path).requireComponent<fl::Text>().text; }
  fl::store::Store& store() { return (*t)->store(); }
  // Looks the menu up again on each call, because a scene change replaces it. It dereferences the
  // result unchecked, so a scene with a MainMenuUI must be loaded.
  MainMenuUI& menu() { return *(*t)->findObjectOfType<MainMenuUI>(); }

  std::unique_ptr<TestEngine> t;
};

TEST_F(SceneFiles, MainMenuShowsTheStoredBalanceAndOwnedGunsFromItsFirstFrame) {
  start();
  store().setInt(keys::Score, 4500);
  store().setInt(keys::Mp5, 1);
  open("MainMenu");
  EXPECT_TRUE(t->errors().empty()) << t->errors().front();
  EXPECT_EQ(text("Canvas/MainMenuPanel/TopBar/Coins"), "4500");
  EXPECT_EQ(text("Canvas/GunPanel/Coins"), "4500");
  // The gun panel is closed at this point, so activeInHierarchy() would be false for buy controls
  // and owned markers alike. The own flags tell them apart: the Mp5 is owned, the Ak47 is still
  // for sale.
  EXPECT_FALSE(menu().Mp5Buy->activeSelf());
  EXPECT_TRUE(menu().Mp5Equiped->activeSelf());
  EXPECT_TRUE(menu().Ak47Buy->activeSelf());
  // The stored number is 2 after the first opening of the menu; the music test below opens it a
  // second time and expects 3.
  EXPECT_EQ(store().getInt(keys::RateUs), 2);
  auto& music = at("Music").requireComponent<fl::AudioSource>();
  EXPECT_TRUE(music.isPlaying());
  EXPECT_TRUE(music.loop);
  EXPECT_EQ(music.clip.name, "menu_music");
  EXPECT_TRUE(shown("Canvas/MainMenuPanel"));
  for (const char* hidden : {"Canvas/GunPanel", "Canvas/GunTrackPad", "Canvas/settingPanel", "Canvas/customizationPanel",
                             "Canvas/ExitPanel"})
    EXPECT_FALSE(shown(hidden)) << hidden;
}

TEST_F(SceneFiles, EveryButtonOfBothScenesIsBound) {
  start();
  for (const char* scene : {"MainMenu", "LevelSelection"}) {
    open(scene);
    int buttons = 0;
    (*t)->forEachObject([&](GameObject& o) {
      if (auto* b = o.getComponent<fl::Button>()) {
        ++buttons;
        EXPECT_FALSE(b->onClick.empty()) << o.path();
        // Checks only that each binding points at a live object. Whether the operation name exists
        // on that object is not tested here; the tests that press the buttons cover the ones they
        // use.
        for (auto& binding : b->onClick) EXPECT_TRUE(binding.target.valid()) << o.path();
      }
    });
    // Keeps the test from passing on nothing: if the walk found no buttons, none of the checks
    // inside it would have run.
    EXPECT_GT(buttons, 10) << scene;
  }
}

TEST_F(SceneFiles, EveryBuyControlPassesItsPriceAndShowsIt) {
  start();
  open("MainMenu");
  for (const ShopRow& row : kShopRows) {
    auto& buy = (menu().*row.buy)->requireComponent<fl::Button>();
    // Fatal, because the lines below index both bindings. Their order matters as well: the coins
    // are taken first, then _Update redraws from the changed store.
    ASSERT_EQ(buy.onClick.size(), 2u) << row.name;
    EXPECT_EQ(buy.onClick[0].op, "DeductCoin");
    EXPECT_EQ(buy.onClick[0].arg, fl::Value(row.price)) << row.name;
    EXPECT_EQ(buy.onClick[1].op, "_Update") << "the markers follow the purchase";
    EXPECT_EQ((menu().*row.buy)->findChild("Price")->requireComponent<fl::Text>().text, std::to_string(row.price));
  }
}

TEST_F(SceneFiles, ShopBuysEachGunThroughItsButtons) {
  start();
  // The five prices add up to 4000 + 2000 + 5000 + 6000 + 3000 = 20000, so 500 is left once every
  // gun is bought.
  store().setInt(keys::Score, 20500);
  open("MainMenu");
  ASSERT_TRUE(press("Canvas/MainMenuPanel/Guns"));
  EXPECT_TRUE(shown("Canvas/GunPanel"));
  EXPECT_TRUE(shown("Canvas/GunTrackPad"));
  EXPECT_FALSE(shown("Canvas/MainMenuPanel"));
  t->step();  // the shop sees the open panel
  for (const ShopRow& row : kShopRows) {
    // Read anew for each gun, so each check covers one purchase: the Ak47 takes 20500 to 16500,
    // then the Mp5 takes 16500 to 14500.
    const int before = store().getInt(keys::Score);
    ASSERT_TRUE(press(std::string("Canvas/GunPanel/Selector/") + row.name + "Select"));
    ASSERT_TRUE((menu().*row.buy)->requireComponent<fl::Button>().press()) << row.name;
    EXPECT_EQ(store().getInt(keys::Score), before - row.price) << row.name;
    EXPECT_EQ(store().getInt(row.key), 1) << row.name;
    EXPECT_FALSE((menu().*row.buy)->activeSelf()) << row.name;
    EXPECT_TRUE((menu().*row.equiped)->activeSelf()) << row.name;
    // Checked before the next frame, so the label must have been refreshed by the press itself.
    EXPECT_EQ(text("Canvas/GunPanel/Coins"), std::to_string(before - row.price));
    t->step();
  }
  EXPECT_EQ(store().getInt(keys::Score), 500);
  ASSERT_TRUE(press("Canvas/GunPanel/Back"));
  EXPECT_TRUE(shown("Canvas/MainMenuPanel"));
  EXPECT_FALSE(shown("Canvas/GunPanel"));
  EXPECT_TRUE(t->errors().empty()) << t->errors().front();
}

TEST_F(SceneFiles, ShortBalanceBuysNothing) {
  start();
  // One coin short of the Mp5's 2000.
  store().setInt(keys::Score, 1999);
  open("MainMenu");
  press("Canvas/MainMenuPanel/Guns");
  // Without this frame the shop would still take the panel for closed and refuse for that reason,
  // and the test would pass without ever comparing the balance with the price.
  t->step();
  press("Canvas/GunPanel/Selector/Mp5Select");
  ASSERT_TRUE(press("Canvas/GunPanel/Mp5InfoPanel/Mp5Buy"));
  EXPECT_EQ(store().getInt(keys::Score), 1999);
  EXPECT_EQ(store().getInt(keys::Mp5), 0);
  EXPECT_TRUE(shown("Canvas/GunPanel/Mp5InfoPanel/Mp5Buy"));
}

TEST_F(SceneFiles, GunSelectorsShowOneGunEach) {
  start();
  open("MainMenu");
  press("Canvas/MainMenuPanel/Guns");
  // Tries all 36 pairs of chosen gun and checked gun, so a selector that leaves the previous gun
  // or its panel showing fails as well.
  for (const GunRow& chosen : kGunRows) {
    ASSERT_TRUE(press(std::string("Canvas/GunPanel/Selector/") + chosen.name + "Select"));
    for (const GunRow& g : kGunRows) {
      // Both loops bind references into the same array, so comparing addresses tells whether the
      // two rows are the same gun.
      EXPECT_EQ((menu().*g.model)->activeInHierarchy(), &g == &chosen) << chosen.name << " / " << g.name;
      EXPECT_EQ((menu().*g.panel)->activeInHierarchy(), &g == &chosen) << chosen.name << " / " << g.name;
    }
  }
}

TEST_F(SceneFiles, SettingsAndControlLayoutPanels) {
  start();
  open("MainMenu");
  auto& click = *menu().srcBtnClick;
  ASSERT_TRUE(press("Canvas/MainMenuPanel/Settings"));
  EXPECT_TRUE(shown("Canvas/settingPanel"));
  EXPECT_EQ(click.playCount(), 1);
  ASSERT_TRUE(press("Canvas/settingPanel/Controls"));
  EXPECT_FALSE(shown("Canvas/settingPanel"));
  EXPECT_TRUE(shown("Canvas/customizationPanel"));
  EXPECT_NE((*t)->findByPath("Canvas/customizationPanel/Save"), nullptr);
  ASSERT_TRUE(press("Canvas/customizationPanel/Save"));
  EXPECT_TRUE(shown("Canvas/settingPanel"));
  EXPECT_FALSE(shown("Canvas/customizationPanel"));
  ASSERT_TRUE(press("Canvas/settingPanel/Close"));
  EXPECT_FALSE(shown("Canvas/settingPanel"));
  // Four buttons were pressed but three clicks are expected: one of the three presses after
  // Settings plays no click on this source.
  EXPECT_EQ(click.playCount(), 3);
}

TEST_F(SceneFiles, MusicSwitchedOffPlaysAgainWhenTheMenuReopens) {
  start();
  open("MainMenu");
  press("Canvas/MainMenuPanel/Settings");
  ASSERT_TRUE(press("Canvas/settingPanel/MusicOff"));
  EXPECT_FALSE(at("Music").requireComponent<fl::AudioSource>().isPlaying());
  ASSERT_TRUE(press("Canvas/settingPanel/Close"));
  ASSERT_TRUE(press("Canvas/MainMenuPanel/Play"));
  // The switch to the level selection is complete after a single frame.
  t->step();
  EXPECT_EQ((*t)->scenes().activeScene(), "LevelSelection");
  ASSERT_TRUE(press("LevelSelection/Back"));
  // Back on the classic screen leaves after a delay, so the test lets 1.1 seconds pass; the
  // generated screen needs only one frame.
  t->advance(1.1);
  ASSERT_EQ((*t)->scenes().activeScene(), "MainMenu");
  EXPECT_TRUE(at("Music").requireComponent<fl::AudioSource>().isPlaying());
  // This is the second opening of the menu in this test, one more than the 2 stored after the
  // first.
  EXPECT_EQ(store().getInt(keys::RateUs), 3);
}

// The sources playing the menu's music, wherever they are.
size_t menuMusicPlaying(fl::Engine& e) {
  size_t n = 0;
  // Each match adds 1. Sources are matched by clip name, so the menu's own source and the carrier
  // both count, and a result of 2 would mean the music is heard doubled.
  for (auto* s : e.findObjectsOfType<fl::AudioSource>()) n += s->clip.name == "menu_music" && s->isPlaying();
  return n;
}

TEST_F(SceneFiles, MenuMusicPlaysOnThroughTheLevelSelectionFromOneCarrierAndNeverTwice) {
  start();
  (*t)->scenes().addSceneText("GamePlay", R"({"name": "GamePlay", "objects": [{"name": "Music", "components": [
      {"type": "AudioSource", "fields": {"clip": "gameplay_music", "loop": true, "playOnAwake": true}}]}]})");
  open("MainMenu");
  // Held as a Ref so that the test can ask after a scene change whether the object still exists; a
  // plain C++ reference could not answer that.
  const fl::Ref<GameObject> carrier(at("MenuMusic"));
  EXPECT_TRUE(carrier->survivesSceneChange());
  EXPECT_EQ(menuMusicPlaying(**t), 1u);
  EXPECT_TRUE(at("Music").requireComponent<fl::AudioSource>().isPlaying()) << "the menu plays its own";

  ASSERT_TRUE(press("Canvas/MainMenuPanel/Play"));
  // One frame makes the switch; the second gives the carrier a frame in the new scene, where no
  // menu source is left to play the music.
  t->step(2);
  ASSERT_EQ((*t)->scenes().activeScene(), "LevelSelection");
  ASSERT_TRUE(carrier.valid());
  EXPECT_TRUE(carrier->requireComponent<fl::AudioSource>().isPlaying());
  EXPECT_EQ(menuMusicPlaying(**t), 1u);

  ASSERT_TRUE(press("LevelSelection/Back"));
  t->advance(1.1);
  ASSERT_EQ((*t)->scenes().activeScene(), "MainMenu");
  EXPECT_EQ((*t)->findObjectsOfType<MusicCarrier>().size(), 1u) << "the menu's second carrier is gone";
  // The reloaded menu file brings an object of the same name, so the path alone proves nothing.
  // Equal handles show that the first carrier is the one that stayed.
  EXPECT_EQ(at("MenuMusic").handle(), carrier.handle());
  EXPECT_EQ(menuMusicPlaying(**t), 1u);
  // The menu's own source is the one playing again, so the carrier has to be silent for the count
  // above to be 1.
  EXPECT_FALSE(carrier->requireComponent<fl::AudioSource>().isPlaying());

  // A scene with music of its own keeps the carrier silent, and so does
  // the loading screen after it: the last music heard was not the menu's.
  ASSERT_TRUE((*t)->scenes().loadNow("GamePlay"));
  t->step(2);
  EXPECT_EQ(menuMusicPlaying(**t), 0u);
  ASSERT_TRUE((*t)->scenes().loadNow("LoadingScene"));
  t->step(2);
  EXPECT_EQ(menuMusicPlaying(**t), 0u);
  EXPECT_EQ(t->countLogged("Dont destroy : MenuMusic"), 2u);
  EXPECT_TRUE(t->errors().empty()) << t->errors().front();
}

TEST_F(SceneFiles, MenuMusicSwitchedOffStaysOffInTheLevelSelection) {
  start();
  open("MainMenu");
  press("Canvas/MainMenuPanel/Settings");
  ASSERT_TRUE(press("Canvas/settingPanel/MusicOff"));
  ASSERT_TRUE(press("Canvas/settingPanel/Close"));
  ASSERT_TRUE(press("Canvas/MainMenuPanel/Play"));
  t->step(2);
  ASSERT_EQ((*t)->scenes().activeScene(), "LevelSelection");
  // Zero over all sources: the carrier must not take over music that the player had already
  // switched off in the menu.
  EXPECT_EQ(menuMusicPlaying(**t), 0u);
}

TEST_F(SceneFiles, ExitAsksBeforeQuitting) {
  start();
  open("MainMenu");
  ASSERT_TRUE(press("Canvas/MainMenuPanel/Exit"));
  EXPECT_TRUE(shown("Canvas/ExitPanel"));
  ASSERT_TRUE(press("Canvas/ExitPanel/No"));
  EXPECT_FALSE(shown("Canvas/ExitPanel"));
  // Read after both Exit and No, so neither opening the question nor declining it may request the
  // quit.
  EXPECT_FALSE((*t)->services().quitRequested());
  press("Canvas/MainMenuPanel/Exit");
  ASSERT_TRUE(press("Canvas/ExitPanel/Yes"));
  EXPECT_TRUE((*t)->services().quitRequested());
}

TEST_F(SceneFiles, ClassicLevelSelectionByDefault) {
  start();
  // With 3 stored, levels 1 to 3 can be pressed and levels 4 to 10 keep their lock image.
  store().setInt(keys::LevelUnlock, 3);
  open("LevelSelection");
  EXPECT_TRUE(t->errors().empty()) << t->errors().front();
  EXPECT_TRUE(shown("LevelSelection"));
  EXPECT_FALSE(shown("LevelSelectionNew"));
  auto& ls = *(*t)->findObjectOfType<LevelSelection>();
  ASSERT_EQ(ls.levels.size(), 10u);
  for (int n = 1; n <= 10; ++n) {
    const std::string button = "LevelSelection/Levels/Level" + std::to_string(n);
    EXPECT_EQ(at(button).requireComponent<fl::Button>().canPress(), n <= 3) << n;
    EXPECT_EQ(shown(button + "/lock"), n > 3) << n;
  }
  EXPECT_FALSE(press("LevelSelection/Levels/Level4"));
  ASSERT_TRUE(press("LevelSelection/Levels/Level2"));
  EXPECT_EQ(store().getInt(keys::Level), 2);
  // The panel and cover of the chosen level are checked one frame after the press, while the
  // stored level is already right at once.
  t->step();
  // Runs over all 40 panels and covers although there are ten buttons, so a wrong index that shows
  // one past the tenth is caught too.
  for (int n = 1; n <= 40; ++n) {
    EXPECT_EQ(shown("LevelSelection/MissionPanels/Mission" + std::to_string(n)), n == 2) << n;
    EXPECT_EQ(shown("LevelSelection/Covers/Cover" + std::to_string(n)), n == 2) << n;
  }
  t->step();  // the start-mission clip starts the frame after it is shown
  EXPECT_TRUE(at("LevelSelection/StartMission").requireComponent<fl::Animation>().isPlaying());
  ASSERT_TRUE(press("LevelSelection/StartMission/Play"));
  EXPECT_FALSE(at("LevelSelection/StartMission").requireComponent<fl::Animation>().isPlaying());
  // Brackets the delay after Play: still on this screen at 1.9 seconds, on the loading screen by
  // 2.1.
  t->advance(1.9);
  EXPECT_EQ((*t)->scenes().activeScene(), "LevelSelection");
  t->advance(0.2);
  EXPECT_EQ((*t)->scenes().activeScene(), "LoadingScene");
  EXPECT_TRUE(t->errors().empty()) << t->errors().front();
}

TEST_F(SceneFiles, LockedLevelsAreInertEvenBeforeTheScreenHasStarted) {
  start();
  store().setInt(keys::LevelUnlock, 3);
  // Loads directly instead of through open(), which would also run the first frame. The state
  // under test is the one before the screen has read the stored progress.
  ASSERT_TRUE((*t)->scenes().loadNow("LevelSelection"));
  EXPECT_FALSE(press("LevelSelection/Levels/Level2")) << "the file draws a first run";
  EXPECT_EQ(store().getInt(keys::Level, 0), 0);
  // The first frame applies the stored 3: Level2 becomes pressable, Level4 stays locked.
  t->step();
  EXPECT_TRUE(press("LevelSelection/Levels/Level2"));
  EXPECT_FALSE(press("LevelSelection/Levels/Level4"));
}

TEST_F(SceneFiles, GeneratedLevelSelectionBySetting) {
  start({{"levelSelection", "generated"}});
  store().setInt(keys::LevelUnlock, 2);
  // Both screens are in the same scene file; the setting decides which of the two is shown.
  open("LevelSelection");
  EXPECT_TRUE(t->errors().empty()) << t->errors().front();
  EXPECT_FALSE(shown("LevelSelection"));
  EXPECT_TRUE(shown("LevelSelectionNew"));
  EXPECT_EQ((*t)->findObjectOfType<LeveSelectionNew>()->levels.size(), 10u);
  for (int n = 1; n <= 10; ++n)
    EXPECT_EQ(text("LevelSelectionNew/Levels/Level" + std::to_string(n) + "/Label"), n <= 2 ? std::to_string(n) : "LOCKED");
  // The play button stays hidden until a level has been chosen.
  EXPECT_FALSE(shown("LevelSelectionNew/PlayLevel"));
  ASSERT_TRUE(press("LevelSelectionNew/Levels/Level2"));
  EXPECT_EQ(text("LevelSelectionNew/PlayLevel/text"), "Play\nLevel 2");
  EXPECT_TRUE(shown("LevelSelectionNew/PlayLevel/SideBars"));
  EXPECT_FALSE(shown("LevelSelectionNew/PlayLevel/lock"));
  ASSERT_TRUE(press("LevelSelectionNew/PlayLevel"));
  // The waiting text appears during the press itself, before the frame that switches the scene.
  EXPECT_EQ(text("LevelSelectionNew/PlayLevel/text"), "Please Wait\nLoading..");
  t->step();
  EXPECT_EQ((*t)->scenes().activeScene(), "LoadingScene");
  EXPECT_EQ(store().getInt(keys::Level), 2);
}

TEST_F(SceneFiles, GeneratedBackGoesToTheMenuAtOnce) {
  start({{"levelSelection", "generated"}});
  open("LevelSelection");
  ASSERT_TRUE(press("LevelSelectionNew/Back"));
  // One frame is enough here, unlike the classic screen's Back.
  t->step();
  EXPECT_EQ((*t)->scenes().activeScene(), "MainMenu");
}

TEST_F(SceneFiles, UnknownScreenSettingWarnsAndShowsTheClassicScreen) {
  start({{"levelSelection", "fancy"}});
  open("LevelSelection");
  EXPECT_TRUE(shown("LevelSelection"));
  EXPECT_FALSE(shown("LevelSelectionNew"));
  bool warned = false;
  // Reads the log from its beginning, so it does not matter at which point of the load the warning
  // was written. The text has to name both the setting and the rejected value.
  for (auto& line : (*t)->log().since(0))
    warned |= line.level == fl::LogLevel::Warning && line.text.find("levelSelection=fancy") != std::string::npos;
  EXPECT_TRUE(warned);
}

TEST_F(SceneFiles, TheShopMarksTheGunOnViewAndSaysWhenTheBalanceIsShort) {
  start();
  store().setInt(keys::Score, 3500);
  open("MainMenu");
  ASSERT_TRUE(press("Canvas/MainMenuPanel/Guns"));
  t->step();
  // Every buy control at 3500 coins: short of 4000, 5000 and 6000, not of 2000 and 3000.
  for (const ShopRow& row : kShopRows) {
    ASSERT_TRUE(press(std::string("Canvas/GunPanel/Selector/") + row.name + "Select"));
    t->step();
    fl::GameObject& buy = *(menu().*row.buy);
    // Strictly greater: a price equal to the balance can be paid, so it is not short.
    const bool isShort = row.price > 3500;
    EXPECT_EQ(buy.findChild("NotEnoughCoins")->activeSelf(), isShort) << row.name;
    EXPECT_EQ(buy.findChild("NotEnoughCoins")->requireComponent<fl::Text>().text, "Not enough coins");
    const fl::Color price = buy.findChild("Price")->requireComponent<fl::Text>().color;
    // The colours are compared with thresholds, not exact values, so the shades can be adjusted as
    // long as a short price loses its green and a short button is darker.
    EXPECT_EQ(price.g < 0.6f, isShort) << row.name << ": the price shows red when short";
    EXPECT_EQ(buy.requireComponent<fl::Image>().color.r < 0.9f, isShort) << row.name << ": the button greyed when short";
  }
  // The gun on view is marked in the list, and only it.
  for (const GunRow& chosen : kGunRows) {
    ASSERT_TRUE(press(std::string("Canvas/GunPanel/Selector/") + chosen.name + "Select"));
    t->step();
    for (const GunRow& g : kGunRows)
      EXPECT_EQ(shown(std::string("Canvas/GunPanel/Selector/") + g.name + "Select/Viewed"), &g == &chosen)
          << chosen.name << " / " << g.name;
  }
  // Buying the Mp5 leaves 1500: now the sniper's 3000 is short as well.
  ASSERT_TRUE(press("Canvas/GunPanel/Selector/Mp5Select"));
  ASSERT_TRUE(press("Canvas/GunPanel/Mp5InfoPanel/Mp5Buy"));
  EXPECT_EQ(store().getInt(keys::Score), 1500);
  ASSERT_TRUE(press("Canvas/GunPanel/Selector/SniperSelect"));
  t->step();
  // The same control was not short at 3500 coins, so the message must follow the balance and not
  // stay as it was first drawn.
  EXPECT_TRUE(at("Canvas/GunPanel/SniperInforPanel/SniperBuy/NotEnoughCoins").activeSelf());
  EXPECT_TRUE(t->errors().empty()) << t->errors().front();
}

TEST_F(SceneFiles, WonLevelsAreMarkedOnTheirButtonsAndEachMissionPanelNamesItsObjective) {
  start();
  store().setInt(keys::LevelUnlock, 4);
  // Bit n - 1 stands for level n, so 0b101 has bits 0 and 2 set.
  store().setInt(keys::WonLevels, 0b101);  // levels 1 and 3
  open("LevelSelection");
  for (int n = 1; n <= 10; ++n)
    EXPECT_EQ(shown("LevelSelection/Levels/Level" + std::to_string(n) + "/Won"), n == 1 || n == 3) << n;
  EXPECT_EQ(store().getInt(keys::LevelUnlock), 4) << "the marks leave the progress alone";
  std::set<std::string> names;
  for (int n = 1; n <= 10; ++n) {
    const std::string panel = "LevelSelection/MissionPanels/Mission" + std::to_string(n);
    // insert() reports false in its second value when the name is already in the set, which turns
    // a repeated name into a failure.
    EXPECT_TRUE(names.insert(text(panel + "/Name")).second) << n << ": each level has its own name";
    // More than 20 characters, so an empty or one-word objective fails.
    EXPECT_GT(text(panel + "/Objective").size(), 20u) << n;
  }
  EXPECT_TRUE(t->errors().empty()) << t->errors().front();
}

}  // namespace
