/*
 * Checks how a level ends and moves on: game over against completion, the stored level and unlock,
 * pause, the main menu, the start cover and the mission briefing. Each Rig holds a fresh engine,
 * so stored progress and logs do not leak between cases. Progress is written with storeProgress
 * before the manager's operation is called, and results are read back from the store, panels,
 * clock and log. Scene switches and object removal take effect when a frame is stepped, so tests
 * step before checking them.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/Preferences.h"
#include "core/StoreKeys.h"
#include "tests/gameplay/GameplayRig.h"
#include "platform/engine/SceneManager.h"

namespace gameplay_test {
namespace {

// One run of the gameplay scene's manager over n empty levels, with the ad
// mediator counting video requests.
struct Rig {
  explicit Rig(int levels, bool withAds = true) {
    lm = &addLevels(t, levels);
    gm = &addGameManager(t, p, lm);
    if (withAds) addAdMediator(t);
    // Empty builders are enough here: the tests check which scene becomes active, not what is in
    // it.
    t->scenes().addSceneBuilder("LoadingScene", [](fl::Engine&) {});
    t->scenes().addSceneBuilder("MainMenu", [](fl::Engine&) {});
    // Runs one frame so that the manager has started before a test calls it.
    t.step();
  }
  size_t videoAds() const { return t.countLogged(kVideoRequest); }
  // The fallback of -99 keeps a key that was never written apart from a stored 0.
  int stored(std::string_view key) { return t->store().getInt(key, -99); }
  // Counts errors logged after the mark, which leaves out those from setting up the scene.
  size_t errorsSince(uint64_t mark) {
    size_t n = 0;
    for (auto& l : t->log().since(mark)) n += l.level == fl::LogLevel::Error;
    return n;
  }

  TestEngine t;
  ManagerPanels p;
  LevelManager* lm = nullptr;
  GameManager* gm = nullptr;
};

// Whichever call comes first claims the level, and the later one must change neither panel, unlock
// nor ad count. With level 3 stored as the highest unlocked, a win gives 4 and a loss leaves 3.
TEST(GameManagerTest, TheFirstOfGameOverAndLevelCompleteDecidesTheLevel) {
  for (bool gameOverFirst : {true, false}) {
    SCOPED_TRACE(gameOverFirst ? "game over first" : "level complete first");
    Rig r(10);
    storeProgress(r.t, 3, 3);
    if (gameOverFirst) r.gm->GameOver();
    else r.gm->LevelComplete();
    r.t.step(5);
    if (gameOverFirst) r.gm->LevelComplete();
    else r.gm->GameOver();
    // Three seconds go past the two-second delay after which a win stops the sound, so the audio
    // check below can tell a win from a loss.
    r.t.advance(3);

    // Both flags are set whichever outcome came first, so they cannot tell a win from a loss; the
    // panels do.
    EXPECT_TRUE(r.gm->isOver);
    EXPECT_TRUE(r.gm->isCompleted);
    EXPECT_EQ(r.p.gameOver->activeSelf(), gameOverFirst);
    EXPECT_EQ(r.p.levelComplete->activeSelf(), !gameOverFirst);
    EXPECT_FALSE(r.p.gamePlay->activeSelf());
    EXPECT_EQ(r.videoAds(), 1u);
    EXPECT_EQ(r.stored(keys::LevelUnlock), gameOverFirst ? 3 : 4);
    EXPECT_EQ(r.t->services().audioPaused, !gameOverFirst);
  }
}

// Callers may repeat GameOver in every frame, so 120 calls must act like one.
TEST(GameManagerTest, GameOverAskedEveryFrameGivesOnePanelAndOneAd) {
  Rig r(10);
  for (int i = 0; i < 120; ++i) {
    r.gm->GameOver();
    r.t.step();
  }
  EXPECT_TRUE(r.p.gameOver->activeSelf());
  EXPECT_EQ(r.videoAds(), 1u);
  EXPECT_TRUE(r.t.errors().empty());
}

TEST(GameManagerTest, UnlockAndNextFollowTheHighestUnlockedAndTheLastLevel) {
  struct Case {
    const char* name;
    int level, unlock;
    int unlockAfter;
    bool nextShown;
    int levelAfterNext;
  };
  // Winning level 3 with unlock 3 opens 4. Winning level 2 with unlock 5 opens nothing, as later
  // levels are open already. On level 10 of 10 there is nothing further to open, so the next
  // button is hidden and the unlock stays, even when it is 9.
  const Case cases[] = {
      {"highest unlocked level", 3, 3, 4, true, 4},
      {"an older level", 2, 5, 5, true, 3},
      {"the last level", 10, 10, 10, false, 10},
      {"the last level, an older unlock", 10, 9, 9, false, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r(10);
    storeProgress(r.t, c.level, c.unlock);
    r.gm->LevelComplete();
    r.t.step();
    EXPECT_TRUE(r.t.logged("Level Complete"));
    EXPECT_EQ(r.stored(keys::LevelUnlock), c.unlockAfter);
    EXPECT_EQ(r.p.next->activeSelf(), c.nextShown);
    EXPECT_TRUE(r.p.levelComplete->activeSelf());

    // Called even where the button is hidden: on the last level the stored level stays at 10, and
    // the loading scene is still entered. The level is saved at once, while the scene changes with
    // the following step.
    r.gm->btn_Next();
    EXPECT_EQ(r.stored(keys::Level), c.levelAfterNext);
    r.t.step();
    EXPECT_EQ(r.t->scenes().activeScene(), "LoadingScene");
  }
}

TEST(GameManagerTest, AStoredLevelOutsideTheGameKeepsTheNextAndUnlockRules) {
  // Next raises a level only while it is below the last, and a win unlocks
  // only at the highest unlocked level: no overflow, no step past the end.
  struct Case {
    int level, unlock;
    int unlockAfterWin, levelAfterNext;
  };
  // With ten levels, 0 matches its unlock of 0, so both rise to 1. INT_MIN differs from its unlock
  // of 1, so the unlock stays and Next moves the level up by one. 11 and INT_MAX lie past the end,
  // where neither value may rise; adding 1 to INT_MAX would overflow.
  const Case cases[] = {{0, 0, 1, 1}, {INT_MIN, 1, 1, INT_MIN + 1}, {11, 11, 11, 11}, {INT_MAX, INT_MAX, INT_MAX, INT_MAX}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Rig r(10);
    storeProgress(r.t, c.level, c.unlock);
    r.gm->LevelComplete();
    r.t.step();
    EXPECT_EQ(r.stored(keys::LevelUnlock), c.unlockAfterWin);
    r.gm->btn_Next();
    EXPECT_EQ(r.stored(keys::Level), c.levelAfterNext);
    EXPECT_TRUE(r.t.errors().empty());
  }
}

// Pausing asks for one video ad and resuming asks for none, so the count stays at 1.
TEST(GameManagerTest, PauseStopsGameTimeAndResumeRestartsIt) {
  Rig r(10);
  r.gm->btn_pause();
  EXPECT_EQ(r.t->time().timeScale, 0);
  EXPECT_FALSE(r.p.gamePlay->activeSelf());
  EXPECT_TRUE(r.p.pause->activeSelf());
  EXPECT_EQ(r.videoAds(), 1u);
  EXPECT_FALSE(r.t->services().audioPaused);  // sound keeps playing

  r.gm->btn_resume();
  EXPECT_EQ(r.t->time().timeScale, 1);
  EXPECT_TRUE(r.p.gamePlay->activeSelf());
  EXPECT_FALSE(r.p.pause->activeSelf());
  EXPECT_EQ(r.videoAds(), 1u);
}

// The delay counts game time. After 1.9 seconds it still has 0.1 to go, the 5 seconds at time
// scale 0 add nothing, and a further 0.15 brings it to 2.05, past the two-second mark.
TEST(GameManagerTest, AllSoundStopsTwoSecondsOfGameTimeAfterTheWin) {
  Rig r(10);
  r.gm->LevelComplete();
  r.t.advance(1.9);
  EXPECT_FALSE(r.t->services().audioPaused);
  r.t->time().setTimeScale(0);
  r.t.advance(5);
  EXPECT_FALSE(r.t->services().audioPaused);
  r.t->time().setTimeScale(1);
  r.t.advance(0.15);
  EXPECT_TRUE(r.t->services().audioPaused);
}

TEST(GameManagerTest, SceneStartRestoresTimeAndSoundAndCoversTheScreenForThreeSeconds) {
  TestEngine t;
  // Starts from a frozen clock and paused sound, the state that a pause or a win can leave behind,
  // so the manager has to restore both itself.
  t->time().setTimeScale(0);
  t->services().audioPaused = true;
  ManagerPanels p;
  addGameManager(t, p, &addLevels(t, 10));
  t.step();
  EXPECT_EQ(t->time().timeScale, 1);
  EXPECT_FALSE(t->services().audioPaused);
  auto& cover = p.pleaseWait->requireComponent<fl::Image>();
  t.advance(2.95);
  EXPECT_TRUE(p.pleaseWait->activeSelf());
  EXPECT_FLOAT_EQ(cover.color.a, 1.0f);
  // This brings the time to about 3.25 seconds, inside the fade: the cover is still active but
  // partly transparent. Another 0.3 seconds ends the fade and switches it off.
  t.advance(0.3);
  EXPECT_TRUE(p.pleaseWait->activeSelf());
  EXPECT_LT(cover.color.a, 1.0f);
  EXPECT_GT(cover.color.a, 0.0f);
  t.advance(0.3);
  EXPECT_FALSE(p.pleaseWait->activeSelf());
  EXPECT_FLOAT_EQ(cover.color.a, 0.0f);
}

// Stored levels count from 1 and the list from 0, so level 2 switches on Levels[1].
TEST(GameManagerTest, GoForMissionSwitchesTheLevelOnStartsTheMissionAndDropsTheSecondBriefingChild) {
  Rig r(3);
  storeProgress(r.t, 2, 2);
  MissionAI& mission = addMission(r.t, Mission::Mission4);
  mission.enemies = {&r.t.object("Group", nullptr, false)};
  mission.cfPanel = &r.t.object("Controls");
  mission.gpPanel = r.p.gamePlay;
  // Held before the call, since afterwards index 1 belongs to another child: once this one is
  // removed, "Close" moves up from index 2.
  fl::Ref<fl::GameObject> accept(r.p.mission->child(1));

  r.gm->GoForMission();
  EXPECT_TRUE(r.lm->Levels[1]->activeSelf());
  EXPECT_FALSE(r.lm->Levels[0]->activeSelf());
  EXPECT_EQ(mission.totalEnemyCount, 1);  // the mission began
  EXPECT_FALSE(r.p.mission->activeSelf());
  r.t.step();
  EXPECT_FALSE(accept.valid());
  ASSERT_EQ(r.p.mission->childCount(), 2u);
  EXPECT_EQ(r.p.mission->child(1).name(), "Close");
}

// With three levels, 0 and 4 are the nearest values outside the range of 1 to 3. The step fails
// before it starts the mission or hides the briefing, and the stored value is left unchanged, not
// corrected.
TEST(GameManagerTest, AStoredLevelOutsideTheGameEndsTheBriefingStepWithOneErrorLine) {
  for (int level : {0, 4, -1, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(level);
    Rig r(3);
    storeProgress(r.t, level, 1);
    MissionAI& mission = addMission(r.t, Mission::Mission4);
    const uint64_t mark = r.t.logMark();
    // Runs the operation through the engine, which turns its failure into a log line instead of
    // letting it reach the test.
    r.t->runOperation(*r.gm, "GoForMission");
    EXPECT_EQ(r.errorsSince(mark), 1u);
    for (auto& root : r.lm->Levels) EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(mission.totalEnemyCount, 0);  // the mission did not begin
    EXPECT_TRUE(r.p.mission->activeSelf());
    EXPECT_EQ(r.t->store().getInt(keys::Level), level);
  }
}

// The pause and the menu button each ask for an ad, which makes two. The menu must also set the
// time scale back to 1, as the pause left it at 0.
TEST(GameManagerTest, MainMenuSwitchesAtTheEndOfTheFrameAndAsksForAnAd) {
  Rig r(10);
  r.gm->btn_pause();
  r.gm->btn_MainMenu();
  EXPECT_EQ(r.t->time().timeScale, 1);
  EXPECT_TRUE(r.t.logged("aa gya"));
  EXPECT_TRUE(r.t.logged("dsfgg"));
  EXPECT_EQ(r.videoAds(), 2u);
  EXPECT_NE(r.t->scenes().activeScene(), "MainMenu");
  r.t.step();
  EXPECT_EQ(r.t->scenes().activeScene(), "MainMenu");
}

// Pause and game over both ask for ads, so both are tried here; each must still do its work and
// log no error.
TEST(GameManagerTest, WithoutTheAdMediatorTheAdStepIsSkipped) {
  Rig r(10, /*withAds=*/false);
  r.gm->btn_pause();
  r.gm->GameOver();
  r.t.step();
  EXPECT_TRUE(r.p.gameOver->activeSelf());
  EXPECT_TRUE(r.t.errors().empty());
}

}  // namespace
}  // namespace gameplay_test
