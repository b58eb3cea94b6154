/*
 * Drives the LeveSelectionNew screen through its buttons and named operations and checks labels,
 * play button, stored level and scene changes. The fixture stores the unlocked level, registers
 * the target scenes, builds the screen and runs one frame, after which the labels are written and
 * the play button is hidden. A level press then fills in and shows the play button, and pressing
 * that leaves the screen. Presses respect a button's lock, while callOperation goes straight to
 * the screen's method.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/StoreKeys.h"
#include "platform/store/Store.h"
#include "tests/menus/MenuBuilders.h"
#include "tests/support/TestEngine.h"
#include "platform/engine/SceneManager.h"

namespace {

using namespace menus_test;
using fl::test::TestEngine;

constexpr fl::Color kRed{1, 0, 0, 1};
constexpr fl::Color kAmber{251 / 255.0f, 182 / 255.0f, 43 / 255.0f, 1};

// screen has to store the unlocked level before its frame runs, since the labels are written
// during that frame. A test that must alter the built screen first does these steps itself.
class GeneratedScreen : public ::testing::Test {
 protected:
  LeveSelectionNew& screen(int levelUnlock, int buttons = 8) {
    t->store().setInt(keys::LevelUnlock, levelUnlock);
    addTargetScenes(*t);
    LeveSelectionNew& ls = buildGeneratedSelection(*t, buttons);
    t.step();
    return ls;
  }
  // Goes through the screen's reference, so it works while the button is hidden.
  static fl::GameObject& play(LeveSelectionNew& ls) { return ls.waddaBtn->gameObject(); }
  TestEngine t;
};

class Labels : public GeneratedScreen, public ::testing::WithParamInterface<int> {};

TEST_P(Labels, NumberInAmberOrLockedInRedAtReducedScale) {
  const int unlock = GetParam();
  LeveSelectionNew& ls = screen(unlock);
  for (int i = 0; i < 8; ++i) {
    fl::GameObject& label = ls.levels[i]->gameObject().child(0);
    const fl::Text& text = *label.getComponent<fl::Text>();
    // Levels count from 1 and buttons from 0: with unlock 3, indexes 0 to 2 show numbers and 3 to
    // 7 show LOCKED.
    if (i + 1 <= unlock) {
      EXPECT_EQ(text.text, std::to_string(i + 1));
      EXPECT_EQ(text.color, kAmber);
      EXPECT_EQ(label.localScale(), (fl::Vec3{1.25f, 1.25f, 1.25f})) << "the scene's scale stays";
    } else {
      EXPECT_EQ(text.text, "LOCKED");
      EXPECT_EQ(text.color, kRed);
      EXPECT_EQ(label.localScale(), (fl::Vec3{0.8f, 0.8f, 0.8f}));
    }
    EXPECT_TRUE(ls.levels[i]->interactable) << "locked buttons stay pressable";
  }
  EXPECT_TRUE(t.errors().empty());
}

// 8 unlocks exactly the last button, 12 goes past the buttons there are, and 0 locks even the
// first.
INSTANTIATE_TEST_SUITE_P(Table, Labels, ::testing::Values(1, 3, 8, 12, 0),
                         [](const auto& row) { return "Unlock" + std::to_string(row.param); });

TEST_F(GeneratedScreen, FindsThePlayButtonPartsAndHidesIt) {
  // Stopped before the screen exists, so the 1 checked below must come from the screen's own
  // start.
  t->time().setTimeScale(0);
  LeveSelectionNew& ls = screen(1);
  EXPECT_EQ(t->time().timeScale, 1);
  EXPECT_EQ(&ls.waddaLock->gameObject(), play(ls).findChild("lock"));
  EXPECT_EQ(&ls.waddaBtnText->gameObject(), play(ls).findChild("text"));
  EXPECT_EQ(ls.waddaBtnSideBars.get(), play(ls).findChild("SideBars"));
  EXPECT_FALSE(play(ls).activeSelf());
  t.step(10);
  EXPECT_FALSE(play(ls).activeSelf()) << "hidden until the first level press";
}

// Whether the level is locked when the store has level 3 unlocked, which is what Choices builds
// its screen with; 4 is therefore the first locked one.
struct Choice {
  int level;
  bool locked;
};

class Choices : public GeneratedScreen, public ::testing::WithParamInterface<Choice> {};

TEST_P(Choices, CaptionLockAndSideBarsFollowTheChosenLevel) {
  LeveSelectionNew& ls = screen(3);
  // The press is accepted for locked levels too; the lock only takes effect on the play button.
  ASSERT_TRUE(ls.levels[GetParam().level - 1]->press());
  EXPECT_TRUE(play(ls).activeSelf());
  EXPECT_EQ(ls.waddaBtnText->text, "Play\nLevel " + std::to_string(GetParam().level));
  EXPECT_EQ(ls.waddaLock->gameObject().activeSelf(), GetParam().locked);
  EXPECT_EQ(ls.waddaBtnSideBars->activeSelf(), !GetParam().locked);
  EXPECT_EQ(ls.waddaBtn->canPress(), !GetParam().locked);
  EXPECT_EQ(t->store().getInt(keys::Level), GetParam().level) << "stored locked or not";
}

INSTANTIATE_TEST_SUITE_P(Table, Choices,
                         ::testing::Values(Choice{1, false}, Choice{3, false}, Choice{4, true}, Choice{5, true}),
                         [](const auto& row) { return "Level" + std::to_string(row.param.level); });

// Goes from locked level 5 to unlocked level 3, so the lock has to be taken away again and the
// side bars brought back.
TEST_F(GeneratedScreen, ChoosingAgainReplacesTheCaptionAndTheLock) {
  LeveSelectionNew& ls = screen(3);
  ls.levels[4]->press();
  ls.levels[2]->press();
  EXPECT_EQ(ls.waddaBtnText->text, "Play\nLevel 3");
  EXPECT_FALSE(ls.waddaLock->gameObject().activeSelf());
  EXPECT_TRUE(ls.waddaBtnSideBars->activeSelf());
  EXPECT_TRUE(ls.waddaBtn->canPress());
  EXPECT_EQ(t->store().getInt(keys::Level), 3);
}

TEST_F(GeneratedScreen, GoMissionShowsLoadingAndSwitchesInTheSameFrame) {
  LeveSelectionNew& ls = screen(3);
  ls.levels[1]->press();
  ASSERT_TRUE(ls.waddaBtn->press());
  // Read before any frame has run: the caption changes within the press, the scene only in the
  // step after it.
  EXPECT_EQ(ls.waddaBtnText->text, "Please Wait\nLoading..");
  t.step();
  EXPECT_EQ(t->scenes().activeScene(), "LoadingScene");
}

// The lock is held by the play button alone. With level 1 unlocked and level 7 chosen the press is
// refused, but GoMission called directly does not ask about the lock.
TEST_F(GeneratedScreen, GoMissionCalledOnALockedLevelStillLeaves) {
  LeveSelectionNew& ls = screen(1);
  ls.levels[6]->press();
  EXPECT_FALSE(ls.waddaBtn->press()) << "the player cannot start a locked level";
  t->callOperation(ls, "GoMission");
  t.step();
  EXPECT_EQ(t->scenes().activeScene(), "LoadingScene");
}

TEST_F(GeneratedScreen, BackSwitchesToTheMenuInTheSameFrame) {
  LeveSelectionNew& ls = screen(1);
  t->callOperation(ls, "BackToMenu");
  t.step();
  EXPECT_EQ(t->scenes().activeScene(), "MainMenu");
}

// The third button is swapped for one without a label child before the first frame, which is why
// screen is not used here. Button 4 still reading LOCKED shows that labelling went on past the
// failure.
TEST_F(GeneratedScreen, ButtonWithoutALabelIsReportedAndTheOthersAreLabelled) {
  t->store().setInt(keys::LevelUnlock, 1);
  addTargetScenes(*t);
  LeveSelectionNew& ls = buildGeneratedSelection(*t, 4);
  fl::GameObject& bare = object(*t, "Bare");
  ls.levels[2] = bare.addComponent<fl::Button>();
  t.step();
  ASSERT_EQ(t.errors().size(), 1u);
  EXPECT_NE(t.errors()[0].find("level button 3"), std::string::npos) << t.errors()[0];
  EXPECT_EQ(ls.levels[3]->gameObject().child(0).getComponent<fl::Text>()->text, "LOCKED");
  EXPECT_FALSE(play(ls).activeSelf()) << "the play button is still found and hidden";
}

}  // namespace
