/*
 * Checks the timing of a zone that fills a bar while the player stays inside. The tests call the
 * trigger handlers directly, let frames pass, then read the bar's fill and the number of stages
 * the mission has counted. A full stay takes five seconds and an abandoned bar drains within one.
 */
#include <gtest/gtest.h>

#include "gameplay/LevelCompleteZone.h"
#include "tests/gameplay/GameplayRig.h"

namespace gameplay_test {
namespace {

// The engine's step takes frames, so seconds are written as multiples of this: five seconds are
// 300 frames.
constexpr int kFramesPerSecond = 60;

// A zone whose reports go to a mission of several stages: every completed
// stay is one more stage passed.
struct ZoneRig {
  // Five stages leave room above the two reports a test makes at the most, so a surplus report
  // would still show in the count. The closing step lets one frame pass before a test acts.
  ZoneRig() {
    mission = &addStageCounter(t, 5);
    bar = &t.add<fl::Image>(t.object("Bar"));
    bar->setFillAmount(0);
    zone = &t.add<LevelCompleteZone>(t.object("Zone"));
    zone->fillBar = bar;
    player = &addTaggedPlayer(t);
    t.step();
  }
  int reports() const { return mission->currentEnemyCount; }

  TestEngine t;
  MissionAI* mission = nullptr;
  fl::Image* bar = nullptr;
  LevelCompleteZone* zone = nullptr;
  fl::GameObject* player = nullptr;
};

TEST(LevelCompleteZoneTest, LeavingAt4Point9SecondsReportsNothingAndDrainsInASecond) {
  ZoneRig r;
  r.zone->onTriggerEnter(*r.player);
  // Multiplying first keeps the whole-number division exact: 49 * 60 / 10 = 294 frames, six short
  // of a full stay.
  r.t.step(49 * kFramesPerSecond / 10);
  const float reached = r.bar->fillAmount();
  EXPECT_GT(reached, 0.9f);
  EXPECT_LT(reached, 1.0f);
  r.zone->onTriggerExit(*r.player);
  r.t.step(kFramesPerSecond / 2);
  EXPECT_GT(r.bar->fillAmount(), 0.0f);
  EXPECT_LT(r.bar->fillAmount(), reached);
  r.t.step(kFramesPerSecond / 2);
  EXPECT_FLOAT_EQ(r.bar->fillAmount(), 0.0f);
  r.t.step(10 * kFramesPerSecond);
  EXPECT_EQ(r.reports(), 0);
}

TEST(LevelCompleteZoneTest, StayingFiveSecondsReportsExactlyOneStepAndEmptiesTheBar) {
  ZoneRig r;
  r.zone->onTriggerEnter(*r.player);
  // Stops at frame 299, so that the single step after the check is the one that completes the
  // stay.
  r.t.step(5 * kFramesPerSecond - 1);
  EXPECT_EQ(r.reports(), 0);
  r.t.step();
  EXPECT_EQ(r.reports(), 1);
  EXPECT_FLOAT_EQ(r.bar->fillAmount(), 0.0f);
  r.t.step(20 * kFramesPerSecond);  // staying on repeats nothing
  EXPECT_EQ(r.reports(), 1);

  // Leaving and entering again fills anew and completes another step.
  r.zone->onTriggerExit(*r.player);
  r.t.step(2 * kFramesPerSecond);
  r.zone->onTriggerEnter(*r.player);
  r.t.step(5 * kFramesPerSecond);
  EXPECT_EQ(r.reports(), 2);
}

TEST(LevelCompleteZoneTest, EnteringDuringTheDrainFillsOnFromWhereTheBarStands) {
  ZoneRig r;
  r.zone->onTriggerEnter(*r.player);
  r.t.step(3 * kFramesPerSecond);
  r.zone->onTriggerExit(*r.player);
  // Only 15 frames of drain, so the bar is still partly full when the player returns.
  r.t.step(kFramesPerSecond / 4);
  const float partway = r.bar->fillAmount();
  r.zone->onTriggerEnter(*r.player);
  r.t.step();
  EXPECT_GE(r.bar->fillAmount(), partway);
  // Five more seconds are enough from any starting fill. The bar ends empty because staying on
  // after the report does not fill it again.
  r.t.step(5 * kFramesPerSecond);
  EXPECT_EQ(r.reports(), 1);
  EXPECT_FLOAT_EQ(r.bar->fillAmount(), 0.0f);
}

TEST(LevelCompleteZoneTest, OnlyThePlayerFillsTheBar) {
  ZoneRig r;
  fl::GameObject& crate = r.t.object("Crate");
  r.zone->onTriggerEnter(crate);
  // Six seconds is longer than a full stay, so a crate that counted would have been reported.
  r.t.step(6 * kFramesPerSecond);
  EXPECT_EQ(r.reports(), 0);
  EXPECT_FLOAT_EQ(r.bar->fillAmount(), 0.0f);
}

}  // namespace
}  // namespace gameplay_test
