/*
 * Tests the LevelSelection screen from its first frame, when buttons are locked by the stored
 * progress, to the delayed switch to another scene. A press stores the level at once, but the
 * mission panel, cover and start panel follow only when the next frame runs, so tests step between
 * pressing and looking. The play and back operations start timed waits, which are checked by
 * advancing the engine's clock to just before and just after the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/StoreKeys.h"
#include "platform/engine/ClassInfo.h"
#include "platform/store/Store.h"
#include "tests/menus/MenuBuilders.h"
#include "tests/support/TestEngine.h"
#include "platform/engine/SceneManager.h"

namespace {

using namespace menus_test;
using fl::test::TestEngine;

class LevelChoice : public ::testing::Test {
 protected:
  // Leaves the unlocked level alone, so a test that needs more than the first level stores it
  // before calling this.
  LevelSelection& screen(int buttons = 10, bool multipleLocks = false) {
    addTargetScenes(*t);
    LevelSelection& ls = buildLevelSelection(*t, buttons, multipleLocks);
    t.step();
    return ls;
  }
  // Needs a child named "lock"; the result of the search is dereferenced unchecked.
  static fl::GameObject& lockOf(const fl::Button& b) { return *b.gameObject().findChild("lock"); }
  static int shownCount(const std::array<Ref<GameObject>, LevelSelection::kPanels>& objs) {
    int n = 0;
    for (auto& o : objs) n += o->activeSelf() ? 1 : 0;
    return n;
  }
  // Takes the level counted from 1. A failed assertion here returns from this helper only; the
  // calling test runs on.
  void press(LevelSelection& ls, int level) { ASSERT_TRUE(fl::at(ls.levels, level - 1)->press()); }
  TestEngine t;
};

struct LockCase {
  int levelUnlock;
  bool multipleLocks;
};

class Locks : public LevelChoice, public ::testing::WithParamInterface<LockCase> {};

// With unlock 7 and a picture per button, buttons 1 to 7 react and keep "lock_scene", while 8 to
// 10 get "lock_8" to "lock_10".
TEST_P(Locks, ButtonsUpToTheUnlockedLevelReactAndTheOthersShowTheirLock) {
  t->store().setInt(keys::LevelUnlock, GetParam().levelUnlock);
  LevelSelection& ls = screen(10, GetParam().multipleLocks);
  for (int i = 0; i < 10; ++i) {
    const fl::Button& b = *ls.levels[i];
    bool unlocked = i + 1 <= GetParam().levelUnlock;
    EXPECT_EQ(b.interactable, unlocked) << "level " << i + 1;
    EXPECT_EQ(lockOf(b).activeSelf(), !unlocked) << "a locked button's lock keeps the scene's visibility";
    std::string sprite = lockOf(b).getComponent<fl::Image>()->sprite.name;
    std::string expected = GetParam().multipleLocks ? "lock_" + std::to_string(i + 1) : "lock";
    EXPECT_EQ(sprite, unlocked ? "lock_scene" : expected) << "an unlocked lock keeps the scene's picture";
  }
  EXPECT_TRUE(t.errors().empty());
}

// 10 and 25 unlock every button, at and beyond their number; zero and the negative values lock
// them all, down to the lowest int.
INSTANTIATE_TEST_SUITE_P(Table, Locks,
                         ::testing::Values(LockCase{1, false}, LockCase{3, false}, LockCase{7, true}, LockCase{6, true},
                                           LockCase{10, false}, LockCase{25, true}, LockCase{0, false},
                                           LockCase{-4, true}, LockCase{INT32_MIN, false}),
                         [](const auto& row) {
                           // Test names may not contain a minus sign, so it is spelled out. The
                           // value is widened first because INT32_MIN has no positive counterpart
                           // in 32 bits.
                           std::string unlock = row.param.levelUnlock < 0 ? "Minus" + std::to_string(-static_cast<long long>(row.param.levelUnlock))
                                                                          : std::to_string(row.param.levelUnlock);
                           return "Unlock" + unlock + (row.param.multipleLocks ? "PicturePerButton" : "OnePicture");
                         });

// The refused presses on levels 2 to 10 come after the accepted one, so the final 1 also shows
// that they leave the choice alone.
TEST_F(LevelChoice, EmptyStoreUnlocksTheFirstLevelOnly) {
  LevelSelection& ls = screen();
  EXPECT_TRUE(ls.levels[0]->press());
  for (int i = 1; i < 10; ++i) EXPECT_FALSE(ls.levels[i]->press()) << "level " << i + 1;
  EXPECT_EQ(ls.mylevelselect, 1);
}

TEST_F(LevelChoice, StartResetsTheTimeScale) {
  t->time().setTimeScale(0);
  screen();
  EXPECT_EQ(t->time().timeScale, 1);
}

// Button 3 loses its lock child by name, and cutting the pictures to four leaves buttons 5 and 6
// without one. That makes three errors in button order, and buttons 2 to 6 must be locked all the
// same.
TEST_F(LevelChoice, BrokenButtonIsReportedAndTheLaterOnesStillLock) {
  // Built by hand, because screen would run the first frame before the damage is done.
  addTargetScenes(*t);
  LevelSelection& ls = buildLevelSelection(*t, 6, true);
  ls.levels[2]->gameObject().findChild("lock")->setName("padlock");
  ls.multipleLockSprite.resize(4);
  t.step();
  for (int i = 1; i < 6; ++i) EXPECT_FALSE(ls.levels[i]->interactable) << "level " << i + 1;
  auto errors = t.errors();
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("level button 3"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("no child named \"lock\""), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("level button 5"), std::string::npos) << errors[1];
  EXPECT_NE(errors[1].find("multipleLockSprite"), std::string::npos) << errors[1];
  EXPECT_NE(errors[2].find("level button 6"), std::string::npos) << errors[2];
}

// A panel switched on by hand survives five frames: without a choice the update leaves the panels
// alone.
TEST_F(LevelChoice, PanelsKeepTheSceneStateUntilALevelIsChosen) {
  LevelSelection& ls = screen();
  ls.mission[3]->setActive(true);
  t.step(5);
  EXPECT_EQ(shownCount(ls.mission), 1);
  EXPECT_TRUE(ls.mission[3]->activeSelf());
  EXPECT_FALSE(ls.startmission->activeSelf());
}

// Level 16 belongs to index 15. A wrong panel and a wrong cover are switched on first, at index 0
// and index 39, so the update has to clear them as well as show the right ones.
TEST_F(LevelChoice, ChosenLevelShowsExactlyItsPanelAndCover) {
  t->store().setInt(keys::LevelUnlock, 40);
  LevelSelection& ls = screen(20);
  ls.mission[0]->setActive(true);
  ls.Cover[39]->setActive(true);
  press(ls, 16);
  EXPECT_EQ(t->store().getInt(keys::Level), 16) << "stored at once";
  t.step();
  EXPECT_EQ(shownCount(ls.mission), 1);
  EXPECT_EQ(shownCount(ls.Cover), 1);
  EXPECT_TRUE(ls.mission[15]->activeSelf());
  EXPECT_TRUE(ls.Cover[15]->activeSelf());
  EXPECT_TRUE(ls.startmission->activeSelf());
}

TEST_F(LevelChoice, LastPressWinsAndThePanelsAreSetAgainEveryFrame) {
  t->store().setInt(keys::LevelUnlock, 10);
  LevelSelection& ls = screen();
  press(ls, 3);
  t.step();
  press(ls, 5);
  EXPECT_EQ(t->store().getInt(keys::Level), 5);
  t.step();
  // Spoils all three kinds of object without a new press; the next frame must restore level 5's
  // state.
  ls.mission[2]->setActive(true);
  ls.Cover[5]->setActive(true);
  ls.startmission->setActive(false);
  t.step();
  EXPECT_EQ(shownCount(ls.mission), 1);
  EXPECT_EQ(shownCount(ls.Cover), 1);
  EXPECT_TRUE(ls.mission[4]->activeSelf());
  EXPECT_TRUE(ls.Cover[4]->activeSelf());
  EXPECT_TRUE(ls.startmission->activeSelf());
}

// The operation is called directly because no button carries these numbers. 41 is one past the
// last panel, and 0 and -3 lie below the first. The panel switched on beforehand must stay, since
// clearing without showing a new one would leave the screen bare.
TEST_F(LevelChoice, LevelOutsideThePanelsIsStoredButChangesNothing) {
  LevelSelection& ls = screen();
  for (int level : {41, 0, -3}) {
    ls.mission[1]->setActive(true);
    t->callOperation(ls, "btnSelectLevel", std::vector<fl::Value>{level});
    t.step();
    EXPECT_EQ(t->store().getInt(keys::Level), level);
    EXPECT_EQ(shownCount(ls.mission), 1) << level;
    EXPECT_TRUE(ls.mission[1]->activeSelf()) << level;
    EXPECT_FALSE(ls.startmission->activeSelf()) << level;
  }
}

TEST_F(LevelChoice, PlayFreezesTheAnimationShowsTheIndicatorAndLeavesTwoSecondsLater) {
  LevelSelection& ls = screen();
  press(ls, 1);
  t.step(2);  // shown in the first frame, its clip starts with the next
  auto& anim = *ls.startmission->getComponent<fl::Animation>();
  ASSERT_TRUE(anim.isPlaying());
  t->callOperation(ls, "playbutton");
  EXPECT_FALSE(anim.enabled());
  EXPECT_FALSE(anim.isPlaying());
  EXPECT_TRUE(ls.startmission->activeSelf());
  EXPECT_EQ(t->services().indicatorStyle(), fl::IndicatorStyle::Large);
  EXPECT_TRUE(t->services().indicatorRunning());
  // The loop below gives up after five seconds, so a switch that never comes fails the test
  // instead of hanging it.
  const double pressed = t->time().time;
  while (t->scenes().activeScene() != "LoadingScene" && t->time().time < pressed + 5) t.step();
  EXPECT_EQ(t->scenes().activeScene(), "LoadingScene");
  // Scenes change on frame boundaries, so the wait may be off by one frame; the tiny extra absorbs
  // rounding in the summed time.
  EXPECT_NEAR(t->time().time - pressed, 2.0, TestEngine::kFrame + 1e-9);
}

// The second press comes at 1.0 s. Nothing has switched at 1.9 s, the first wait has switched by
// 2.1 s, and the last check at 5.1 s lies well past 3.0 s, when the second wait would have ended.
TEST_F(LevelChoice, PlayPressedTwiceWithinTheWaitSwitchesOnce) {
  LevelSelection& ls = screen();
  // Counts are compared with this starting value, so switches made during setup do not matter.
  const uint64_t switches = t->scenes().switchCount();
  t->callOperation(ls, "playbutton");
  t.advance(1.0);
  t->callOperation(ls, "playbutton");
  t.advance(0.9);
  EXPECT_EQ(t->scenes().switchCount(), switches);
  t.advance(0.2);
  EXPECT_EQ(t->scenes().activeScene(), "LoadingScene");
  EXPECT_EQ(t->scenes().switchCount(), switches + 1);
  t.advance(3.0);
  EXPECT_EQ(t->scenes().switchCount(), switches + 1) << "the second wait ended with the screen";
}

// Here both waits would end at the same moment, so neither can be dropped merely because the other
// has already left the screen.
TEST_F(LevelChoice, PlayPressedTwiceInOneFrameSwitchesOnce) {
  LevelSelection& ls = screen();
  const uint64_t switches = t->scenes().switchCount();
  t->callOperation(ls, "playbutton");
  t->callOperation(ls, "playbutton");
  t.advance(2.5);
  EXPECT_EQ(t->scenes().switchCount(), switches + 1);
}

// Looks at 0.9 s and 1.1 s, on either side of the one-second wait.
TEST_F(LevelChoice, BackLeavesForTheMenuOneSecondLater) {
  LevelSelection& ls = screen();
  t->callOperation(ls, "btn_back");
  EXPECT_TRUE(t->services().indicatorRunning());
  t.advance(0.9);
  EXPECT_NE(t->scenes().activeScene(), "MainMenu");
  t.advance(0.2);
  EXPECT_EQ(t->scenes().activeScene(), "MainMenu");
}

// The start panel is replaced by an object without an Animation. Three seconds is longer than the
// normal two-second wait, so the scene not changing means the operation stopped and did not merely
// run late.
TEST_F(LevelChoice, PlayWithoutAnAnimationEndsBeforeLeaving) {
  LevelSelection& ls = screen();
  ls.startmission = object(*t, "Bare");
  t->runOperation(ls, "playbutton");
  t.advance(3);
  EXPECT_NE(t->scenes().activeScene(), "LoadingScene");
  EXPECT_EQ(t.errors().size(), 1u);
}

// The operation belongs to the class, so it is invoked with a null object and only the engine; no
// screen is built.
TEST(LevelSelectionClass, StartDialogNeedsNoScreen) {
  TestEngine t;
  const fl::OpInfo* op = fl::classInfoOf<LevelSelection>().findOp("startDialog");
  ASSERT_NE(op, nullptr);
  EXPECT_TRUE(op->classLevel);
  op->invoke(nullptr, {}, *t);
  EXPECT_EQ(t->services().indicatorStyle(), fl::IndicatorStyle::Large);
  EXPECT_TRUE(t->services().indicatorRunning());
}

}  // namespace
