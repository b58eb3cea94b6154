/*
 * Runs the level's countdown, coin pickups, kill statistics, enemy label, health pickups and
 * trigger zones against a test engine, and checks label texts, the saved balance, panels and
 * mission progress. The rigs build the scene; components created with make get their fields before
 * their object is switched on, and tests then step frames or call a trigger handler directly. The
 * coin balance lives in the engine's store under keys::Score, so tests seed and read it there.
 * Destroying an object marks it at once, but a frame must be stepped before references to it turn
 * invalid.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/StoreKeys.h"
#include "gameplay/EdgeClimbTriggerActivate.h"
#include "gameplay/EnemyLeft.h"
#include "gameplay/GameOverZone.h"
#include "gameplay/HealthN.h"
#include "gameplay/PickupScore.h"
#include "gameplay/ScoreScript.h"
#include "gameplay/Timers.h"
#include "platform/engine/Physics.h"
#include "platform/kits/shooter/ShooterPlayer.h"
#include "tests/gameplay/GameplayRig.h"

namespace gameplay_test {
namespace {

// The gameplay scene's counters with a game manager and a Mission2 mission
// whose msnDoneCount counts the reported steps.
struct CountersRig {
  CountersRig() {
    gm = &addGameManager(t, panels, &addLevels(t, 3));
    stats = &addStatistics(t, labels);
    mission = &t.make<MissionAI>("Mission");
    mission->mission = Mission::Mission2;
    mission->completeMsn2 = &t.object("Extraction", nullptr, false);
    // Switched on last, so that the mission starts with its number and its completeMsn2 object
    // already in place.
    mission->gameObject().setActive(true);
  }
  // Reads the saved balance rather than a component's copy, and gives 0 when nothing has been
  // saved yet.
  int balance() { return t->store().getInt(keys::Score, 0); }

  TestEngine t;
  ManagerPanels panels;
  StatLabels labels;
  GameManager* gm = nullptr;
  Statistics* stats = nullptr;
  MissionAI* mission = nullptr;
};

// The label starts at 120 and drops by one each second, so reaching -1 takes 121 drops. The level
// is therefore lost a full second after 0 appears, not at the moment it appears.
TEST(TimersTest, TheCountdownFailsTheLevelWhenItShowsMinusOneAfter121Seconds) {
  CountersRig r;
  Timers& timers = r.t.make<Timers>("Timers");
  auto& clock = r.t.add<fl::Text>(r.t.object("Clock"));
  timers.Timess = &clock;
  timers.gameObject().setActive(true);

  int frames = 0;
  int framesShowingZero = 0;
  std::string last = "120";
  // The cap of 12000 frames, 200 seconds at 60 frames a second, ends the loop even if the level is
  // never lost, so a stuck countdown fails the checks below instead of hanging the run.
  while (!r.gm->isOver && frames < 200 * 60) {
    r.t.step();
    ++frames;
    if (clock.text == "0") ++framesShowingZero;
    // Every label moves down by one at a time, all three of Statistics with it.
    if (clock.text != last) {
      EXPECT_EQ(std::stoi(clock.text), std::stoi(last) - 1) << "frame " << frames;
    }
    last = clock.text;
    for (fl::Text* l : r.labels.time) EXPECT_EQ(l->text, clock.text);
  }
  EXPECT_EQ(clock.text, "-1");
  EXPECT_NEAR(frames / 60.0, 121.0, 2.0 / 60);
  // At 60 frames a second, 60 frames on "0" make up exactly the one second between showing 0 and
  // losing the level.
  EXPECT_EQ(framesShowingZero, 60);
  EXPECT_TRUE(r.panels.gameOver->activeSelf());
  r.t.step(60);
  EXPECT_EQ(timers.timess, -1);  // the countdown stopped
}

// From 5, two whole seconds fit into 2.5, which leaves 3. The 100 seconds spent paused would be
// far more than enough to lose the level, so an unchanged 3 shows that the countdown follows game
// time. After resuming, 4 seconds cover the four remaining drops to 2, 1, 0 and -1.
TEST(TimersTest, TheCountdownHaltsWhilePaused) {
  CountersRig r;
  Timers& timers = r.t.make<Timers>("Timers");
  timers.Timess = &r.t.add<fl::Text>(r.t.object("Clock"));
  timers.timess = 5;
  timers.gameObject().setActive(true);
  r.t.advance(2.5);
  EXPECT_EQ(timers.timess, 3);
  r.gm->btn_pause();
  r.t.advance(100);
  EXPECT_EQ(timers.timess, 3);
  EXPECT_EQ(timers.Timess->text, "3");
  EXPECT_FALSE(r.gm->isOver);
  r.gm->btn_resume();
  r.t.advance(4);
  EXPECT_TRUE(r.gm->isOver);
}

// Built without CountersRig because that rig always adds Statistics. From 1 the label needs two
// drops to reach -1, and 3 seconds cover them. The missing Statistics leaves errors in the log and
// the level is not lost, yet the clock's own label is still updated.
TEST(TimersTest, WithoutStatisticsTheClockRunsButNeverEndsTheLevel) {
  TestEngine t;
  ManagerPanels panels;
  GameManager& gm = addGameManager(t, panels, &addLevels(t, 1));
  Timers& timers = t.make<Timers>("Timers");
  timers.Timess = &t.add<fl::Text>(t.object("Clock"));
  timers.timess = 1;
  timers.gameObject().setActive(true);
  t.advance(3);
  EXPECT_EQ(timers.Timess->text, "-1");
  EXPECT_FALSE(gm.isOver);
  EXPECT_FALSE(t.errors().empty());
}

// Adds a ScoreScript with three marker objects, of which the first alone starts active. The
// closing step runs a frame so that the component has started before a test touches a coin.
struct CoinRig : CountersRig {
  CoinRig() {
    score = &t.make<ScoreScript>("Coins");
    for (int i = 0; i < 3; ++i) score->scoreobjects.emplace_back(&t.object("Marker" + std::to_string(i), nullptr, i == 0));
    score->gameObject().setActive(true);
    t.step();
  }
  // Makes a new pickup on each call, since a pickup is used up by the contact that pays.
  PickupScore& pickup() { return t.add<PickupScore>(t.object("Pickup")); }
  int shownMarkers() {
    int n = 0;
    for (auto& m : score->scoreobjects) n += m->activeSelf();
    return n;
  }
  ScoreScript* score = nullptr;
};

// The amount paid varies from coin to coin, so twenty rounds check the range instead of one lucky
// value. The double contact in each round would push the sum to at least 200 if both paid.
TEST(PickupTest, ACoinPickupPays100To199OnceAndGoes) {
  CoinRig r;
  fl::GameObject& player = addTaggedPlayer(r.t);
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    const int before = r.balance();
    PickupScore& coin = r.pickup();
    // Taken before the contact, because the plain reference to the coin must not be used once the
    // step has removed its object; the Ref can still be asked whether it is valid.
    fl::Ref<fl::GameObject> coinObject(coin.gameObject());
    coin.onTriggerEnter(player);
    coin.onTriggerEnter(player);  // a second contact before it goes pays nothing
    r.t.step();
    const int paid = r.balance() - before;
    EXPECT_GE(paid, 100);
    EXPECT_LE(paid, 199);
    EXPECT_EQ(r.score->score, r.balance());
    EXPECT_EQ(r.score->currentscore, 0);
    // One marker is lit at a time, and curentindex must name that one.
    EXPECT_EQ(r.shownMarkers(), 1);
    EXPECT_TRUE(r.score->scoreobjects[r.score->curentindex]->activeSelf());
    EXPECT_FALSE(coinObject.valid());
  }
}

TEST(PickupTest, OnlyThePlayerTakesACoin) {
  CoinRig r;
  fl::GameObject& enemy = r.t.object("Enemy");
  PickupScore& coin = r.pickup();
  coin.onTriggerEnter(enemy);
  r.t.step();
  EXPECT_EQ(r.balance(), 0);
  EXPECT_FALSE(coin.gameObject().destroyed());
}

// With a single marker there is no other one to switch to, so choosing the next must end on index
// 0 again and leave it lit. Three coins at the minimum of 100 each give the lower bound of 300.
TEST(PickupTest, WithOneMarkerEveryPickupHidesAndShowsItAgainAndStillPays) {
  CoinRig r;
  r.score->scoreobjects.resize(1);
  r.score->scoreobjects[0]->setActive(true);
  fl::GameObject& player = addTaggedPlayer(r.t);
  for (int i = 0; i < 3; ++i) {
    r.pickup().onTriggerEnter(player);
    EXPECT_TRUE(r.score->scoreobjects[0]->activeSelf());
    EXPECT_EQ(r.score->curentindex, 0);
  }
  EXPECT_GE(r.balance(), 300);
}

// The smallest payment, 100, already overshoots the remaining room of 50, so the first pickup must
// clamp whatever it pays. The second starts from INT_MAX itself, where adding even 1 would
// overflow.
TEST(PickupTest, ARichBalanceStopsAtTheLargestIntInsteadOfWrapping) {
  CoinRig r;
  r.t->store().setInt(keys::Score, INT_MAX - 50);
  r.pickup().onTriggerEnter(addTaggedPlayer(r.t));
  EXPECT_EQ(r.balance(), INT_MAX);
  r.pickup().onTriggerEnter(addTaggedPlayer(r.t, "Player2"));
  EXPECT_EQ(r.balance(), INT_MAX);
}

TEST(PickupTest, APickupRightAfterAKillAddsToTheBalanceHoldingTheKillsCoins) {
  CoinRig r;
  r.t->store().setInt(keys::Score, 1000);  // the kill's coins, just saved
  r.score->score = 0;                        // a stale copy must not be used
  r.pickup().onTriggerEnter(addTaggedPlayer(r.t));
  EXPECT_GE(r.balance(), 1100);
  EXPECT_LE(r.balance(), 1199);
}

// No frame runs between the kills and the checks, so killingEnemies itself has to redraw the
// labels. The second kill reads 800 from the store; coins saved after a kill thus show up at the
// next redraw.
TEST(StatisticsTest, AKillCountsAndDrawsItsPointsButShowsTheBalanceBeforeItsCoins) {
  CountersRig r;
  r.t->store().setInt(keys::Score, 640);
  r.t.step();
  for (fl::Text* l : r.labels.scores) EXPECT_EQ(l->text, "640");
  r.stats->killingEnemies();
  r.t->store().setInt(keys::Score, 800);  // the kill's coins come after
  r.stats->killingEnemies();
  EXPECT_EQ(r.stats->KillEnemyCount, 2);
  for (fl::Text* l : r.labels.kills) EXPECT_EQ(l->text, "2");
  for (fl::Text* l : r.labels.scores) EXPECT_EQ(l->text, "800");
  EXPECT_GE(r.stats->Levelcurrentscore, 100);
  EXPECT_LE(r.stats->Levelcurrentscore, 149);
  for (fl::Text* l : r.labels.points) EXPECT_EQ(l->text, std::to_string(r.stats->Levelcurrentscore));
}

// Two separate counts are at work: enemiesLeft follows the active objects tagged Flesh and decides
// when the mission step is reported, while the label shows myenemiesleft over enterTotalEnimes.
// Hence 10/10 with just two soldiers in the scene.
TEST(EnemyLeftTest, TheNoEnemyStepIsReportedOnceInTheFirstFrameWithoutFlesh) {
  CountersRig r;
  fl::GameObject& a = r.t.object("SoldierA");
  fl::GameObject& b = r.t.object("SoldierB");
  a.setTag("Flesh");
  b.setTag("Flesh");
  EnemyLeft& left = r.t.make<EnemyLeft>("EnemyLeft");
  left.enterTotalEnimes = 10;
  left.finalEnemyShowText = &r.t.add<fl::Text>(r.t.object("Label"));
  left.gameObject().setActive(true);
  r.t.step(3);
  EXPECT_EQ(left.enemiesLeft, 2);
  EXPECT_EQ(left.finalEnemyShowText->text, "10/10");
  left.myenemiesleft = 3;  // the label follows the kill count alone
  // A deactivated soldier no longer counts as Flesh, but the other one is still there, so nothing
  // may be reported yet.
  a.setActive(false);
  r.t.step();
  EXPECT_EQ(left.finalEnemyShowText->text, "3/10");
  EXPECT_EQ(r.mission->msnDoneCount, 0);
  r.t->destroy(b);  // marked now, gone at the end of the next frame
  r.t.step();
  EXPECT_EQ(r.mission->msnDoneCount, 1);
  EXPECT_FALSE(left.once);
  a.setActive(true);
  a.setActive(false);
  // Thirty more frames without Flesh would each report again if once did not stay false after the
  // first report.
  r.t.step(30);
  EXPECT_EQ(r.mission->msnDoneCount, 1);
}

// The count starts at 2, so taking away 5 gives -3, which the next frame raises to 0 before
// drawing the label.
TEST(EnemyLeftTest, ALevelWithNoFleshReportsInItsFirstFrameAndExtraKillsShowZero) {
  CountersRig r;
  EnemyLeft& left = r.t.make<EnemyLeft>("EnemyLeft");
  left.enterTotalEnimes = 2;
  left.finalEnemyShowText = &r.t.add<fl::Text>(r.t.object("Label"));
  left.gameObject().setActive(true);
  r.t.step();
  EXPECT_EQ(r.mission->msnDoneCount, 1);
  left.myenemiesleft -= 5;
  r.t.step();
  EXPECT_EQ(left.myenemiesleft, 0);
  EXPECT_EQ(left.finalEnemyShowText->text, "0/2");
}

// The four cases trace the cap: 40 + 50 gives 90, 80 + 50 stops at the maximum of 100, 100 stays
// as it is, and 120, already above the maximum, is not pulled down to 100. The medkit is used up
// in all four.
TEST(HealthPickupTest, HealsAHurtPlayerAndGoesAtFullHealthWithoutHealing) {
  struct Case {
    float before, maximum, toAdd, after;
  };
  for (Case c : {Case{40, 100, 50, 90}, Case{80, 100, 50, 100}, Case{100, 100, 50, 100}, Case{120, 100, 50, 120}}) {
    SCOPED_TRACE(c.before);
    TestEngine t;
    fl::GameObject& player = addTaggedPlayer(t);
    auto& kit = t.add<fl::kits::ShooterPlayer>(player);
    kit.hitPoints = c.before;
    kit.maxHitPoints = c.maximum;
    HealthN& medkit = t.add<HealthN>(t.object("Medkit"));
    medkit.healthToAdd = c.toAdd;
    medkit.onTriggerEnter(player);
    EXPECT_FLOAT_EQ(kit.hitPoints, c.after);
    EXPECT_TRUE(medkit.gameObject().destroyed());
  }
}

// The tag alone is not enough: the car passes as a player but has no ShooterPlayer to heal, and
// the handler fails before the medkit is destroyed. The untagged crate is turned away without a
// failure, so it needs no guard.
TEST(HealthPickupTest, APlayerTaggedObjectWithoutThePlayerComponentLeavesThePickup) {
  TestEngine t;
  fl::GameObject& car = addTaggedPlayer(t, "Car");
  HealthN& medkit = t.add<HealthN>(t.object("Medkit"));
  // As the engine delivers it: the failure ends the step with one error line.
  t->guard(&medkit, "onTriggerEnter", [&] { medkit.onTriggerEnter(car); });
  EXPECT_EQ(t.errors().size(), 1u);
  EXPECT_FALSE(medkit.gameObject().destroyed());
  medkit.onTriggerEnter(t.object("Crate"));
  EXPECT_FALSE(medkit.gameObject().destroyed());
}

// The crate goes first, because the zone destroys itself once the player has entered.
TEST(GameOverZoneTest, ThePlayerEnteringLosesTheLevelAndTheZoneGoes) {
  CountersRig r;
  GameOverZone& zone = r.t.add<GameOverZone>(r.t.object("Minefield"));
  zone.onTriggerEnter(r.t.object("Crate"));
  EXPECT_FALSE(r.gm->isOver);
  EXPECT_FALSE(zone.gameObject().destroyed());
  zone.onTriggerEnter(addTaggedPlayer(r.t));
  EXPECT_TRUE(r.gm->isOver);
  EXPECT_TRUE(zone.gameObject().destroyed());
}

// The exit comes between two entries to show that leaving does not undo the activation, and that a
// repeated entry does not toggle it.
TEST(EdgeClimbTest, AnythingEnteringSwitchesTheTargetVolumeOnAndNothingSwitchesItOff) {
  TestEngine t;
  auto& target = t.add<fl::TriggerVolume>(t.object("Ledge"));
  target.setEnabled(false);
  auto& edge = t.add<EdgeClimbTriggerActivate>(t.object("Edge"));
  edge.triggerToActivate = &target;
  edge.onTriggerEnter(t.object("Crate"));
  EXPECT_TRUE(target.enabled());
  edge.onTriggerExit(t.object("Crate2"));
  edge.onTriggerEnter(addTaggedPlayer(t));
  EXPECT_TRUE(target.enabled());
}

}  // namespace
}  // namespace gameplay_test
