/*
 * Runs missions and the briefing panel frame by frame and checks what is shown, who is placed and
 * when the level completes. A MissionRig builds the level set-up scene, a game manager and one
 * mission; a test fills in the mission's objects, starts it with begin() and then steps time or
 * reports progress through MissionDone(). Timed stages are checked on both sides of their
 * boundary: one frame before, nothing has changed, and on the next frame it has. The two briefing
 * tests use a bare engine, because the text depends on the stored level and not on a running
 * mission.
 */
#include <gtest/gtest.h>

#include <climits>

#include "gameplay/MissionUI.h"
#include "platform/kits/vehicle/CarCamera.h"
#include "tests/gameplay/GameplayRig.h"

namespace gameplay_test {
namespace {

constexpr int kFramesPerSecond = 60;

// A mission in the level set-up scene, with a game manager to hear the
// level complete. Time is counted in frames from the mission's start.
struct MissionRig {
  // Builds the mission but does not start it, so a test can still assign the objects its mission
  // type uses before calling begin().
  explicit MissionRig(Mission type) {
    lm = &loadLevelSetup(t);
    gm = &addGameManager(t, panels, lm);
    t.step();
    m = &t.make<MissionAI>("Mission");
    m->mission = type;
    m->cfPanel = &t.object("ControlsPanel");
    m->gpPanel = panels.gamePlay;
  }
  fl::GameObject& hidden(const char* name) { return t.object(name, nullptr, false); }
  fl::GameObject& shown(const char* name) { return t.object(name); }
  // Calls the two _Start methods directly, the level manager's before the mission's, so the frames
  // stepped afterwards count from the mission's start. The stored level must be set before either
  // of them runs.
  void begin() {
    m->gameObject().setActive(true);
    storeProgress(t, 1, 1);
    lm->_Start();
    m->_Start();
  }
  // Adding 0.5 rounds to the nearest frame before the cast cuts the fraction off: 2.5 s gives
  // 150.5 and so 150 frames, and a product that came out a hair below 150 would still give 150.
  void seconds(double s) { t.step(static_cast<int>(s * kFramesPerSecond + 0.5)); }
  fl::GameObject* player() { return t->findWithTag("Player"); }

  // Declared first and so destroyed last, after the members below that refer to its objects.
  TestEngine t;
  ManagerPanels panels;
  LevelManager* lm = nullptr;
  GameManager* gm = nullptr;
  MissionAI* m = nullptr;
};

TEST(MissionAITest, Mission1ShowsItsStagesAtTwelveTwentyAndTwentyOneSeconds) {
  MissionRig r(Mission::Mission1);
  auto& briefing = r.shown("Briefing");
  auto& opening = r.shown("Opening");
  auto& shownPlayer = r.hidden("PlayerModel");
  auto& enemies = r.hidden("Enemies");
  r.m->msnBriefingPn = &briefing;
  r.m->startAnimationMsn1 = &opening;
  r.m->player = &shownPlayer;
  r.m->enemiesMsn1 = &enemies;
  r.begin();
  EXPECT_FALSE(r.m->cfPanel->activeSelf());
  EXPECT_FALSE(r.m->gpPanel->activeSelf());

  // 719 frames leave the briefing open; the 720th, at 12 s, closes it.
  r.t.step(12 * kFramesPerSecond - 1);
  EXPECT_TRUE(briefing.activeSelf());
  r.t.step();
  EXPECT_FALSE(briefing.activeSelf());

  // Another 479 frames reach frame 1199, one short of the 20 s mark at frame 1200.
  r.t.step(8 * kFramesPerSecond - 1);
  EXPECT_FALSE(r.m->cfPanel->activeSelf());
  EXPECT_EQ(r.player(), nullptr);
  r.t.step();  // t = 20 s: the display comes back in the frame the player is placed
  EXPECT_TRUE(r.m->cfPanel->activeSelf());
  EXPECT_TRUE(r.m->gpPanel->activeSelf());
  EXPECT_TRUE(shownPlayer.activeSelf());
  EXPECT_FALSE(opening.activeSelf());
  EXPECT_NE(r.player(), nullptr);
  EXPECT_FALSE(enemies.activeSelf());

  // The enemies follow one second after the player, at frame 1260.
  r.t.step(kFramesPerSecond - 1);
  EXPECT_FALSE(enemies.activeSelf());
  r.t.step();
  EXPECT_TRUE(enemies.activeSelf());
  EXPECT_TRUE(r.t.errors().empty());
}

TEST(MissionAITest, NoMissionTimerMovesWhilePaused) {
  MissionRig r(Mission::Mission1);
  auto& briefing = r.shown("Briefing");
  r.m->msnBriefingPn = &briefing;
  r.m->startAnimationMsn1 = &r.shown("Opening");
  r.m->player = &r.hidden("PlayerModel");
  r.m->enemiesMsn1 = &r.hidden("Enemies");
  r.begin();
  r.t.step(6 * kFramesPerSecond);
  r.t->time().setTimeScale(0);
  // The paused minute is longer than both the 12 s and the 20 s wait, so a timer that ran on real
  // frames would show here.
  r.seconds(60);
  EXPECT_TRUE(briefing.activeSelf());
  EXPECT_EQ(r.player(), nullptr);
  r.t->time().setTimeScale(1);
  // 6 s before the pause and 6 s after it make up the 12 s the briefing needs.
  r.t.step(6 * kFramesPerSecond);
  EXPECT_FALSE(briefing.activeSelf());
}

// The mission is reported done without begin(), so the closing sequence runs with no opening
// timers beside it. Counted from the report, the gate rests until 8 s, rises until 13 s, and the
// level completes at 14 s.
TEST(MissionAITest, Mission1CompletesFourteenSecondsAfterItsReportWithTheGateUpASecondBefore) {
  MissionRig r(Mission::Mission1);
  auto& closing = r.hidden("Closing");
  auto& gate = r.shown("Gate");
  r.m->completeAnimationMsn1 = &closing;
  r.m->gate = &gate;
  r.m->gameObject().setActive(true);
  r.m->MissionDone();
  EXPECT_TRUE(r.t.logged("Mission 1 Done"));
  EXPECT_TRUE(closing.activeSelf());
  EXPECT_FALSE(r.m->cfPanel->activeSelf());
  EXPECT_FALSE(r.m->gpPanel->activeSelf());

  r.seconds(8);
  EXPECT_FLOAT_EQ(gate.localPosition().y, 0.0f);
  r.seconds(2.5);
  // At 10.5 s the gate is 2.5 s into its 5 s rise, hence half the height.
  EXPECT_NEAR(gate.localPosition().y, MissionAI::kGateHeight / 2, 0.05f);  // linear rise
  r.seconds(2.5);
  EXPECT_FLOAT_EQ(gate.localPosition().y, MissionAI::kGateHeight);
  // Brings the clock to one frame short of 14 s; the next step is frame 840.
  r.t.step(kFramesPerSecond - 1);
  EXPECT_FALSE(r.gm->isCompleted);
  r.t.step();
  EXPECT_TRUE(r.gm->isCompleted);
}

TEST(MissionAITest, Mission2NeedsTwoReports) {
  MissionRig r(Mission::Mission2);
  auto& complete = r.hidden("Extraction");
  auto& enemies = r.hidden("Enemies");
  r.m->completeMsn2 = &complete;
  r.m->enemiesMsn2 = &enemies;
  // Switched off beforehand, so finding it on after begin() proves that the mission's start did
  // it.
  r.m->cfPanel->setActive(false);
  r.begin();
  EXPECT_TRUE(r.m->cfPanel->activeSelf());
  EXPECT_NE(r.player(), nullptr);
  r.t.step(kFramesPerSecond - 1);
  EXPECT_FALSE(enemies.activeSelf());
  r.t.step();
  EXPECT_TRUE(enemies.activeSelf());

  r.m->MissionDone();
  EXPECT_TRUE(complete.activeSelf());
  EXPECT_FALSE(r.gm->isCompleted);
  r.m->MissionDone();
  EXPECT_TRUE(r.gm->isCompleted);
  // Hidden by hand, so a third report that ran the first stage again would be caught showing it.
  // That report is still logged, which makes three lines.
  complete.setActive(false);
  r.m->MissionDone();
  EXPECT_FALSE(complete.activeSelf());
  EXPECT_EQ(r.t.countLogged("Mission 2 Done"), 3u);
  EXPECT_TRUE(r.t.errors().empty());
}

TEST(MissionAITest, Mission3DrivesThroughItsObjectivesInOrder) {
  MissionRig r(Mission::Mission3);
  auto& gunControls = r.shown("GunControls");
  auto& carControls = r.hidden("CarControls");
  auto& camera = r.hidden("Camera");
  auto& carCamera = r.t.add<fl::kits::CarCamera>(camera);
  r.m->gunControlBtn = &gunControls;
  r.m->carControlBtn = &carControls;
  r.m->carCamera = &camera;
  // All three objectives start shown and must be listed before begin(), which leaves the first one
  // on and hides the others.
  for (const char* name : {"A", "B", "C"}) r.m->objectives.emplace_back(&r.shown(name));
  r.begin();

  EXPECT_TRUE(carControls.activeSelf());
  EXPECT_FALSE(gunControls.activeSelf());
  EXPECT_TRUE(camera.activeSelf());
  EXPECT_EQ(r.m->totalEnemyCount, 3);
  // Writes one digit per objective in list order, so "010" means that just the second is shown.
  auto shownObjectives = [&] {
    std::string s;
    for (auto& o : r.m->objectives) s += o->activeSelf() ? "1" : "0";
    return s;
  };
  EXPECT_EQ(shownObjectives(), "100");
  ASSERT_NE(r.player(), nullptr);
  EXPECT_EQ(r.t->findWithTag("GunParent"), nullptr);  // the car, not the soldier
  EXPECT_EQ(carCamera.targetCar.get(), r.player());
  EXPECT_TRUE(carCamera.following());

  r.m->MissionDone();
  EXPECT_EQ(shownObjectives(), "010");
  r.m->MissionDone();
  EXPECT_EQ(shownObjectives(), "001");
  EXPECT_FALSE(r.gm->isCompleted);
  r.m->MissionDone();
  EXPECT_EQ(shownObjectives(), "000");
  EXPECT_TRUE(r.gm->isCompleted);
  r.m->MissionDone();  // past the last stage: nothing changes
  EXPECT_EQ(shownObjectives(), "000");
  // The fourth report does not push the count past the three objectives.
  EXPECT_EQ(r.m->currentEnemyCount, 3);
  EXPECT_TRUE(r.t.errors().empty());
}

// With a single group the first report is also the last: it hides the group and completes the
// level at once, with no closing wait as in Mission1.
TEST(MissionAITest, Mission4WithOneGroupShowsItAfterASecondAndCompletesOnTheFirstReport) {
  MissionRig r(Mission::Mission4);
  auto& group = r.hidden("Group");
  r.m->enemies = {&group};
  r.begin();
  EXPECT_NE(r.player(), nullptr);
  r.t.step(kFramesPerSecond - 1);
  EXPECT_FALSE(group.activeSelf());
  r.t.step();
  EXPECT_TRUE(group.activeSelf());
  r.m->MissionDone();
  EXPECT_FALSE(group.activeSelf());
  EXPECT_TRUE(r.gm->isCompleted);
}

TEST(MissionAITest, MissionsFiveToTenStartAndEndNothing) {
  for (Mission type : {Mission::Mission5, Mission::Mission6, Mission::Mission7, Mission::Mission8, Mission::Mission9,
                       Mission::Mission10}) {
    SCOPED_TRACE(static_cast<int>(type));
    MissionRig r(type);
    // Off before the start, so a mission that switched its controls on, as Mission2 does, would be
    // noticed.
    r.m->cfPanel->setActive(false);
    r.begin();
    // Outlasts the 21 s opening of Mission1; the 20 s after the reports likewise outlast its 14 s
    // closing.
    r.seconds(30);
    for (int i = 0; i < 3; ++i) r.m->MissionDone();
    r.seconds(20);
    EXPECT_EQ(r.player(), nullptr);
    EXPECT_FALSE(r.m->cfPanel->activeSelf());
    EXPECT_FALSE(r.gm->isCompleted);
    EXPECT_TRUE(r.t.errors().empty());
  }
}

TEST(MissionAITest, TheBriefingShowsThePlayedLevelsText) {
  TestEngine t;
  MissionUI& ui = t.make<MissionUI>("Briefing");
  auto& panel = t.object("Panel", nullptr, false);
  auto& text = t.add<fl::Text>(t.object("Text"));
  ui.panelMission = &panel;
  ui.txtMission = &text;
  ui.missions = {"one", "two", "three", "four"};
  storeProgress(t, 3, 3);
  ui.gameObject().setActive(true);
  t.step();
  EXPECT_TRUE(panel.activeSelf());
  // Levels count from 1, so stored level 3 picks the text at index 2.
  EXPECT_EQ(text.text, "three");
  ui.btnCloseBriefing();
  EXPECT_FALSE(panel.activeSelf());
  ui.btnOpenBriefing();
  EXPECT_TRUE(panel.activeSelf());
}

TEST(MissionAITest, ABriefingForALevelOutsideTheGameEndsItsStepWithOneErrorLine) {
  // One below the range, one above its four texts, and the smallest int, from which subtracting 1
  // would overflow.
  for (int level : {0, 5, INT_MIN}) {
    SCOPED_TRACE(level);
    TestEngine t;
    MissionUI& ui = t.make<MissionUI>("Briefing");
    auto& panel = t.object("Panel", nullptr, false);
    auto& text = t.add<fl::Text>(t.object("Text"));
    text.text = "before";
    ui.panelMission = &panel;
    ui.txtMission = &text;
    ui.missions = {"one", "two", "three", "four"};
    storeProgress(t, level, 1);
    ui.gameObject().setActive(true);
    t.step(3);
    // The panel opens although the text lookup fails, and the label keeps its former text. Three
    // steps give a single error, so the failed step is not tried again each frame.
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(text.text, "before");
    ASSERT_EQ(t.errors().size(), 1u);
    EXPECT_NE(t.errors()[0].find("outside 1..4 of missions"), std::string::npos) << t.errors()[0];
  }
}

}  // namespace
}  // namespace gameplay_test
