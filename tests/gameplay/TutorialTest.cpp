/*
 * Takes the tutorial's nine steps by operation name and checks which prompt is open, how far the
 * count has moved and how often the stage is reported to the mission. An accepted step hides its
 * prompt and raises the count at once; a one-second wait then opens the next prompt or, after the
 * ninth, makes the report. The wait goes by the count at its end, not at its start, which explains
 * the results for steps taken in quick succession.
 */
#include <gtest/gtest.h>

#include "gameplay/Tutorial.h"
#include "tests/gameplay/GameplayRig.h"

namespace gameplay_test {
namespace {

constexpr int kFramesPerSecond = 60;
// The step operations in prompt order, called by name as the scene's
// controls do.
constexpr const char* kSteps[] = {"CharacterMove", "CharacterRotate", "PickUpCar", "GunAimSet", "ShootFire",
                                  "PlayerHealth",  "MissionHelp",     "MissionKey", "Radar"};

// Nine prompts, all hidden, on the given level, with a mission counting the
// reports.
struct TutorialRig {
  // The level is stored before the tutorial is activated, and the prompts are listed in the order
  // of kSteps, so index k means the same step in both.
  explicit TutorialRig(int level) {
    storeProgress(t, level, level);
    mission = &addStageCounter(t, 5);
    tutorial = &t.make<Tutorial>("Tutorial");
    for (int i = 0; i < 9; ++i) tutorial->tutorials.emplace_back(&t.object("Prompt" + std::to_string(i), nullptr, false));
    tutorial->gameObject().setActive(true);
    t.step();
  }
  void take(int k) { t->callOperation(*tutorial, kSteps[k]); }
  int reports() const { return mission->currentEnemyCount; }
  std::string shown() const {
    std::string s;
    for (auto& p : tutorial->tutorials) s += p->activeSelf() ? "1" : "0";
    return s;
  }
  // Builds the pattern shown() gives with prompt k alone open: k = 2 gives "001000000", and -1
  // gives nine zeros.
  std::string onlyShown(int k) const {
    std::string s(9, '0');
    if (k >= 0) s[static_cast<size_t>(k)] = '1';
    return s;
  }

  TestEngine t;
  MissionAI* mission = nullptr;
  Tutorial* tutorial = nullptr;
};

TEST(TutorialTest, TheNinePromptsOpenInTurnAndTheStageIsDoneASecondAfterTheLast) {
  TutorialRig r(1);
  EXPECT_EQ(r.shown(), r.onlyShown(0));
  for (int k = 0; k < 9; ++k) {
    SCOPED_TRACE(k);
    r.take(k);
    EXPECT_EQ(r.shown(), r.onlyShown(-1));  // the gap: nothing shown
    // Frame 59 of the gap; the step below makes it 60 and ends the wait.
    r.t.step(kFramesPerSecond - 1);
    EXPECT_EQ(r.shown(), r.onlyShown(-1));
    EXPECT_EQ(r.reports(), 0);
    r.t.step();
    if (k < 8) {
      EXPECT_EQ(r.shown(), r.onlyShown(k + 1));
    }
  }
  EXPECT_EQ(r.tutorial->count, 9);
  EXPECT_EQ(r.reports(), 1);
  // The tutorial is finished, so neither the last step nor the first may start another wait and a
  // second report.
  r.take(8);
  r.take(0);
  r.t.step(2 * kFramesPerSecond);
  EXPECT_EQ(r.reports(), 1);
}

TEST(TutorialTest, AStepOutOfTurnChangesNothing) {
  TutorialRig r(1);
  r.take(0);
  r.t.step(kFramesPerSecond);
  // The count is 1, so step 1 is the one due; the list holds later steps and one already taken.
  const int outOfTurn[] = {4, 0, 2, 8};
  for (int k : outOfTurn) r.take(k);
  r.t.step(2 * kFramesPerSecond);
  EXPECT_EQ(r.tutorial->count, 1);
  EXPECT_EQ(r.shown(), r.onlyShown(1));
}

TEST(TutorialTest, CharacterMoveTwiceAdvancesOnceAndLogsTwice) {
  TutorialRig r(1);
  r.take(0);
  r.take(0);
  EXPECT_EQ(r.tutorial->count, 1);
  // The step is logged even when it is refused, so the log shows two calls and the count one.
  EXPECT_EQ(r.t.countLogged("First Click1"), 2u);
}

TEST(TutorialTest, OnAnyOtherLevelTheFirstPromptStaysOpen) {
  TutorialRig r(2);
  EXPECT_EQ(r.shown(), r.onlyShown(0));
  // On level 2 the steps are refused in order too, and the count stays at 0.
  for (int k = 0; k < 9; ++k) r.take(k);
  r.t.step(3 * kFramesPerSecond);
  EXPECT_EQ(r.tutorial->count, 0);
  EXPECT_EQ(r.shown(), r.onlyShown(0));
  EXPECT_TRUE(r.t.logged("First Click2"));
}

TEST(TutorialTest, AStepTakenInTheGapSkipsThePromptItWouldHaveOpened) {
  TutorialRig r(1);
  r.take(0);
  r.t.step(kFramesPerSecond / 2);
  r.take(1);  // accepted although prompt 1 never opened
  EXPECT_EQ(r.tutorial->count, 2);
  r.t.step(kFramesPerSecond / 2);  // the first wait ends: count is 2 now
  EXPECT_EQ(r.shown(), r.onlyShown(2));
  r.t.step(kFramesPerSecond);  // the second wait opens the same prompt again
  EXPECT_EQ(r.shown(), r.onlyShown(2));
  EXPECT_TRUE(r.t.errors().empty());
}

TEST(TutorialTest, TheLastTwoStepsWithinASecondReportTheStageTwice) {
  TutorialRig r(1);
  for (int k = 0; k < 7; ++k) {
    r.take(k);
    r.t.step(kFramesPerSecond);
  }
  // Raises the count to 8 and starts a wait; 20 frames later the last step raises it to 9 and
  // starts another. Both waits end with the count at 9, so each of them reports.
  r.take(7);
  r.t.step(kFramesPerSecond / 3);
  r.take(8);
  r.t.step(2 * kFramesPerSecond);
  EXPECT_EQ(r.reports(), 2);
  EXPECT_TRUE(r.t.errors().empty());
}

TEST(TutorialTest, WaitsStandStillWhilePaused) {
  TutorialRig r(1);
  r.take(0);
  r.t->time().setTimeScale(0);
  // 600 paused frames add nothing to the wait; it still needs its full 60 afterwards.
  r.t.step(10 * kFramesPerSecond);
  EXPECT_EQ(r.shown(), r.onlyShown(-1));
  r.t->time().setTimeScale(1);
  r.t.step(kFramesPerSecond);
  EXPECT_EQ(r.shown(), r.onlyShown(1));
}

}  // namespace
}  // namespace gameplay_test
