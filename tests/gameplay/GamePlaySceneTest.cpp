// The real scene files, played end to end headless: briefing, accept, play,
// lose, replay, the tutorial and the live fire, next, the car level, replay,
// main menu. Buttons and touch controls are worked as a player would;
// touching things is done by moving the player into trigger volumes and by
// setting kit hit points, in place of the walking, shooting and driving of
// the kits.
#include <gtest/gtest.h>

#include <functional>

#include "core/StoreKeys.h"
#include "gameplay/EnemyLeft.h"
#include "gameplay/GameManager.h"
#include "gameplay/MissionAI.h"
#include "gameplay/MissionUI.h"
#include "platform/engine/SceneManager.h"
#include "platform/kits/minimap/MiniMap.h"
#include "platform/kits/shooter/ShooterPlayer.h"
#include "platform/kits/shooter/SoldierDamage.h"
#include "platform/kits/shooter/Weapon.h"
#include "platform/kits/touch/TouchButton.h"
#include "platform/kits/touch/TouchLookPad.h"
#include "platform/kits/touch/TouchStick.h"
#include "platform/kits/vehicle/CarCamera.h"
#include "platform/kits/vehicle/CarController.h"
#include "tests/gameplay/GameplayRig.h"

namespace gameplay_test {
namespace {

class GamePlaySceneTest : public ::testing::Test {
 protected:
  GamePlaySceneTest() : t(fl::test::gameScenes()) {}

  void SetUp() override { ASSERT_TRUE(t->scenes().loadBuildList()); }

  fl::GameObject& obj(std::string_view id) {
    fl::GameObject* o = t->scenes().objectById(id).get();
    if (!o) throw std::runtime_error("no object with id " + std::string(id));
    return *o;
  }
  bool shown(std::string_view id) { return obj(id).activeInHierarchy(); }
  void press(std::string_view id) {
    SCOPED_TRACE(std::string("pressing ") + std::string(id));
    ASSERT_TRUE(obj(id).requireComponent<fl::Button>().press());
  }
  // Runs frames until the scene has switched and started.
  void waitForScene(const std::string& name) {
    const uint64_t switches = t->scenes().switchCount();
    for (int i = 0; i < 20 * 60 && t->scenes().switchCount() == switches; ++i) t.step();
    ASSERT_EQ(t->scenes().activeScene(), name);
    t.step();
  }
  fl::GameObject& player() {
    fl::GameObject* p = t->findWithTag("Player");
    if (!p) throw std::runtime_error("no player in the scene");
    return *p;
  }
  // Puts the player inside a trigger volume and runs frames until a physics
  // step (0.02 s) has found it: not every 1/60 s frame holds one.
  void walkInto(const std::string& path) {
    fl::GameObject* target = t->findByPath(path);
    ASSERT_NE(target, nullptr) << path;
    player().setPosition(target->position());
    t.step(2);
  }
  int stored(std::string_view key) { return t->store().getInt(key, 0); }
  void expectNoErrors() {
    for (const std::string& e : t.errors()) ADD_FAILURE() << e;
  }

  // The briefing of the level about to be played, and its acceptance.
  void acceptBriefing(const std::string& expectedText) {
    EXPECT_TRUE(shown("gp_pnMission"));
    EXPECT_EQ(obj("gp_missionText").requireComponent<fl::Text>().text, expectedText);
    EXPECT_TRUE(shown("gp_pnPleaseWait"));
    t.advance(3.6);
    EXPECT_FALSE(shown("gp_pnPleaseWait"));
    press("gp_accept");
    EXPECT_FALSE(shown("gp_pnMission"));
    t.step();
  }
  std::string briefing(int level) {
    return obj("gp_manager").requireComponent<MissionUI>().missions.at(static_cast<size_t>(level - 1));
  }
  GameManager& manager() { return *GameManager::instance; }

  TestEngine t;
};

TEST_F(GamePlaySceneTest, BriefingPlayLoseReplayTutorialWinNextCarLevelReplayAndMainMenu) {
  storeProgress(t, 1, 1);
  t->store().setInt(keys::Mp5, 1);
  ASSERT_TRUE(t->scenes().loadNow("GamePlay"));
  t.step();

  // Level 1, on foot: lost when the player is down to one hit point.
  acceptBriefing(briefing(1));
  EXPECT_TRUE(shown("l1_root"));
  EXPECT_FALSE(shown("l2_root"));
  auto& kit = player().requireComponent<fl::kits::ShooterPlayer>();
  EXPECT_EQ(t->findObjectsOfType<fl::kits::MiniMap>().size(), 1u);
  EXPECT_TRUE(t->findByPath("Player/GunParent/MP5")->requireComponent<fl::kits::Weapon>().owned);
  EXPECT_FALSE(t->findByPath("Player/GunParent/AK47")->requireComponent<fl::kits::Weapon>().owned);
  press("gp_pause");
  EXPECT_EQ(t->time().timeScale, 0);
  press("gp_resume");
  EXPECT_EQ(t->time().timeScale, 1);
  kit.hitPoints = 1.0f;
  t.step();
  EXPECT_TRUE(shown("gp_pnGameOver"));
  EXPECT_FALSE(shown("gp_pnGamePlay"));
  expectNoErrors();
  press("gp_over_replay");
  waitForScene("LoadingScene");
  waitForScene("GamePlay");

  // Level 1 again: a coin, the nine prompts answered with the controls and
  // by walking, then the live-fire pair on the range.
  acceptBriefing(briefing(1));
  walkInto("Levels/Level1/Coins/Coin1");
  const int afterCoin = stored(keys::Score);
  EXPECT_GE(afterCoin, 100);
  EXPECT_LE(afterCoin, 199);
  EXPECT_EQ(t->findByPath("Levels/Level1/Coins/Coin1"), nullptr);
  EXPECT_FALSE(shown("gp_tut1"));
  t.advance(1.0);
  const char* path = "Levels/Level1/TrainingCourse/";
  const std::vector<std::function<void()>> answers = {
      [&] { obj("touch_Movement").requireComponent<fl::kits::TouchStick>().hold({300, 190}); },
      [&] {
        obj("touch_Movement").requireComponent<fl::kits::TouchStick>().release();
        obj("touch_LookPad").requireComponent<fl::kits::TouchLookPad>().swipe({40, 0});
      },
      [&] { walkInto(std::string(path) + "TruckZone"); },
      [&] { obj("touch_Zoom").requireComponent<fl::kits::TouchButton>().press(); },
      [&] { obj("touch_Fire").requireComponent<fl::kits::TouchButton>().press(); },
      [&] { walkInto(std::string(path) + "TentZone"); },
      [&] {
        press("gp_openBriefing");
        t.step();
        press("gp_closeBriefing");
      },
      [&] { walkInto(std::string(path) + "KeyMarker"); },
      [&] { walkInto(std::string(path) + "RangeGate"); },
  };
  for (size_t k = 0; k < answers.size(); ++k) {
    const std::string prompt = "gp_tut" + std::to_string(k + 1);
    SCOPED_TRACE(prompt);
    ASSERT_TRUE(shown(prompt));
    answers[k]();
    t.step(3);
    EXPECT_FALSE(shown(prompt));
    t.advance(1.0);
  }
  ASSERT_TRUE(shown("l1_liveFire"));
  EXPECT_EQ(obj("gp_enemiesLeft").requireComponent<fl::Text>().text, "2/2");
  for (const char* soldier : {"l1s1/soldier", "l1s2/soldier"})
    obj(soldier).requireComponent<fl::kits::SoldierDamage>().ApplyDamage(1000);
  t.step(2);  // the label is written before the soldiers' frame work
  const int afterKills = stored(keys::Score);
  EXPECT_GE(afterKills - afterCoin, 200);
  EXPECT_LE(afterKills - afterCoin, 398);
  EXPECT_EQ(obj("gp_kills").requireComponent<fl::Text>().text, "2");
  EXPECT_EQ(obj("gp_enemiesLeft").requireComponent<fl::Text>().text, "0/2");
  EXPECT_FALSE(shown("gp_pnLevelComplete"));
  t.advance(5.1);  // the bodies are cleared away: no enemy left, the second report
  EXPECT_TRUE(shown("gp_pnLevelComplete"));
  EXPECT_TRUE(shown("gp_next"));
  EXPECT_EQ(stored(keys::LevelUnlock), 2);
  expectNoErrors();
  press("gp_next");
  EXPECT_EQ(stored(keys::Level), 2);
  waitForScene("LoadingScene");
  waitForScene("GamePlay");
  EXPECT_FALSE(t->services().audioPaused);

  // Level 2, by car: three checkpoints.
  acceptBriefing(briefing(2));
  fl::GameObject& car = player();
  EXPECT_NE(car.getComponent<fl::kits::CarController>(), nullptr);
  EXPECT_TRUE(obj("l2_camera").requireComponent<fl::kits::CarCamera>().following());
  EXPECT_TRUE(shown("gp_carControls"));
  EXPECT_FALSE(shown("gp_gunControls"));
  const char* checkpoints[] = {"l2_checkpoint1", "l2_checkpoint2", "l2_checkpoint3"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(checkpoints[i]);
    for (int j = 0; j < 3; ++j) EXPECT_EQ(shown(checkpoints[j]), i == j);
    walkInto(obj(checkpoints[i]).path());
    t.advance(5.1);
  }
  EXPECT_TRUE(shown("gp_pnLevelComplete"));
  EXPECT_TRUE(shown("gp_next"));
  EXPECT_EQ(stored(keys::LevelUnlock), 3);
  expectNoErrors();
  press("gp_done_replay");
  waitForScene("LoadingScene");
  waitForScene("GamePlay");

  // Level 2 again, lost off the broken bridge; then back to the menu.
  acceptBriefing(briefing(2));
  walkInto("Levels/Level2/BrokenBridge");
  EXPECT_TRUE(shown("gp_pnGameOver"));
  EXPECT_TRUE(manager().isOver);
  expectNoErrors();
  press("gp_over_menu");
  waitForScene("MainMenu");
  EXPECT_EQ(stored(keys::Level), 2);
  EXPECT_EQ(stored(keys::LevelUnlock), 3);
}

TEST_F(GamePlaySceneTest, TheInGameSettingsAndCustomizationPanelsOpenAndClose) {
  ASSERT_TRUE(t->scenes().loadNow("GamePlay"));
  t.step();
  t.advance(3.6);
  press("gp_accept");
  press("gp_pause");
  press("gp_pause_settings");
  EXPECT_TRUE(shown("gp_settings"));
  press("gp_musicOff");
  EXPECT_FALSE(shown("gp_music"));
  press("gp_musicOn");
  EXPECT_TRUE(shown("gp_music"));
  press("gp_customize");
  EXPECT_FALSE(shown("gp_settings"));
  EXPECT_TRUE(shown("gp_customization"));
  press("gp_customizationSave");
  EXPECT_TRUE(shown("gp_settings"));
  press("gp_settingsBack");
  EXPECT_FALSE(shown("gp_settings"));
  EXPECT_FALSE(shown("gp_customization"));
  press("gp_resume");
  EXPECT_TRUE(shown("gp_pnGamePlay"));
  t.step();
  expectNoErrors();
}

TEST_F(GamePlaySceneTest, ADamagedStoredLevelLeavesTheBriefingOpenWithOneErrorPerStep) {
  storeProgress(t, 11, 11);
  ASSERT_TRUE(t->scenes().loadNow("GamePlay"));
  t.step();
  EXPECT_EQ(t.errors().size(), 1u);  // the briefing text
  t.advance(3.6);
  press("gp_accept");
  EXPECT_EQ(t.errors().size(), 2u);  // the level set-up
  EXPECT_TRUE(shown("gp_pnMission"));
  for (int n = 1; n <= 10; ++n) EXPECT_FALSE(shown("l" + std::to_string(n) + "_root"));
  t.step(60);
  EXPECT_EQ(t.errors().size(), 2u);
}

}  // namespace
}  // namespace gameplay_test
