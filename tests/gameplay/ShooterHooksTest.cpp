/*
 * Checks the game's hooks on the shooter kit: the player's hit points ending the level, and an
 * enemy soldier's death paying out. The player tests build their object by hand and step the
 * engine after changing the hit points. The soldier tests load a small scene written as JSON,
 * apply damage and then read the results from the stored balance, the statistics, the enemy
 * counter and the spawned objects. Damage and hit points take effect in a frame, so a test steps
 * the engine before it looks.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/StoreKeys.h"
#include "gameplay/EnemyLeft.h"
#include "gameplay/PlayerDeathCheck.h"
#include "gameplay/SoldierReward.h"
#include "platform/engine/SceneManager.h"
#include "platform/kits/minimap/MapItem.h"
#include "platform/kits/shooter/ShooterPlayer.h"
#include "platform/kits/shooter/SoldierDamage.h"
#include "tests/gameplay/GameplayRig.h"

namespace gameplay_test {
namespace {

TEST(PlayerDeathCheckTest, OneHitPointOrLessEndsTheLevel) {
  struct Case {
    float hitPoints;
    bool over;
  };
  // The limit itself counts as dead: 1.0 ends the level and 1.01 does not. Zero and negative
  // values cover damage that overshoots.
  for (Case c : {Case{1.0f, true}, Case{1.01f, false}, Case{0.0f, true}, Case{-20.0f, true}, Case{100.0f, false}}) {
    SCOPED_TRACE(c.hitPoints);
    TestEngine t;
    ManagerPanels panels;
    GameManager& gm = addGameManager(t, panels, &addLevels(t, 1));
    // Created inactive, so the kit, the check and the hit points are all in place before the
    // player's first frame.
    fl::GameObject& player = t.object("Player", nullptr, false);
    auto& kit = t.add<fl::kits::ShooterPlayer>(player);
    t.add<PlayerDeathCheck>(player);
    kit.hitPoints = c.hitPoints;
    player.setActive(true);
    t.step(2);
    EXPECT_EQ(gm.isOver, c.over);
    EXPECT_EQ(panels.gameOver->activeSelf(), c.over);
    EXPECT_TRUE(t.errors().empty());
  }
}

TEST(PlayerDeathCheckTest, TheCheckRunsFirstInThePlayersFrame) {
  // A step attached by another component after the check sees the level
  // already over in the same frame.
  TestEngine t;
  ManagerPanels panels;
  GameManager& gm = addGameManager(t, panels, &addLevels(t, 1));
  fl::GameObject& player = t.object("Player", nullptr, false);
  auto& kit = t.add<fl::kits::ShooterPlayer>(player);
  t.add<PlayerDeathCheck>(player);
  auto& later = t.add<fl::Text>(player);
  player.setActive(true);
  bool overWhenLaterRan = false;
  // The Text serves as the owner of this later step. The flag is overwritten on each run, so it
  // holds what the latest frame saw.
  kit.frameStart.attach(later, [&](fl::kits::ShooterPlayer&) { overWhenLaterRan = gm.isOver; });
  t.step();
  // Lowered between two steps, so the level can be over for the later step only if the check ran
  // earlier in that same frame.
  kit.hitPoints = 0.5f;
  t.step();
  EXPECT_TRUE(overWhenLaterRan);
}

// An enemy soldier of the real level file's kind, in a scene that carries
// the smoke and weapon templates.
constexpr const char* kSoldierScene = R"({
  "name": "Soldiers",
  "templates": {
    "Smoke": {"name": "Smoke", "rotation": [0, 30, 0]},
    "GunPickup": {"name": "GunPickup", "rotation": [0, 0, 90]}
  },
  "objects": [
    {"id": "coins", "name": "Coins", "components": [{"type": "Text"}]},
    {"id": "r1", "name": "Reward1", "active": false},
    {"id": "r2", "name": "Reward2", "active": false},
    {"id": "soldier", "name": "Soldier", "tag": "Flesh", "position": [4, 0.9, 30], "components": [
      {"type": "SoldierDamage", "fields": {"hitPoints": 100, "clearAfter": -1}},
      {"type": "SoldierReward", "fields": {
        "Enemy": {"ref": "soldier"}, "scoreobjects": [{"ref": "r1"}, {"ref": "r2"}], "textScore": {"ref": "coins"},
        "fXSmoke": {"template": "Smoke"}, "PickupGun": {"template": "GunPickup"}}},
      {"type": "MapItem"}
    ]}
  ]
})";

// Loads the soldier scene first, then adds the manager, statistics and enemy counter to it. The
// pointers kept here refer to objects owned by the engine, so they hold as long as the rig and its
// scene do.
struct SoldierRig {
  SoldierRig() {
    t->scenes().addSceneText("Soldiers", kSoldierScene);
    if (!t->scenes().loadNow("Soldiers")) throw std::runtime_error("the soldier scene did not load");
    gm = &addGameManager(t, panels, &addLevels(t, 1));
    stats = &addStatistics(t, labels);
    left = &t.make<EnemyLeft>("EnemyLeft");
    // Set before the counter is activated, so that it starts from five enemies.
    left->enterTotalEnimes = 5;
    left->finalEnemyShowText = &t.add<fl::Text>(t.object("EnemiesLeft"));
    left->gameObject().setActive(true);
    fl::GameObject& s = *t->scenes().objectById("soldier");
    soldier = &s.requireComponent<fl::kits::SoldierDamage>();
    reward = &s.requireComponent<SoldierReward>();
    coinLabel = &t->scenes().objectById("coins")->requireComponent<fl::Text>();
    t.step();
  }
  int balance() { return t->store().getInt(keys::Score, 0); }
  size_t named(const char* name) {
    size_t n = 0;
    // The comparison adds 1 for a matching name and 0 otherwise.
    t->forEachObject([&](fl::GameObject& o) { n += o.name() == name; });
    return n;
  }

  TestEngine t;
  ManagerPanels panels;
  StatLabels labels;
  GameManager* gm = nullptr;
  Statistics* stats = nullptr;
  EnemyLeft* left = nullptr;
  fl::kits::SoldierDamage* soldier = nullptr;
  SoldierReward* reward = nullptr;
  fl::Text* coinLabel = nullptr;
};

TEST(SoldierRewardTest, AKillPays100To199CoinsOnceWhileTheBodyStays) {
  SoldierRig r;
  r.t->store().setInt(keys::Score, 250);
  r.t.step();
  EXPECT_EQ(r.coinLabel->text, "250");  // the label follows the balance
  // Exactly the soldier's 100 hit points, the smallest damage that kills it.
  r.soldier->ApplyDamage(100);
  // The body stays in the scene for 300 frames; a reward paid again in a later frame would lift
  // the total above 199.
  r.t.step(300);

  // The amount varies within a range, so it is measured as the difference from the starting 250
  // and checked against both ends.
  const int paid = r.balance() - 250;
  EXPECT_GE(paid, 100);
  EXPECT_LE(paid, 199);
  EXPECT_EQ(r.coinLabel->text, std::to_string(r.balance()));
  EXPECT_EQ(r.stats->KillEnemyCount, 1);
  for (fl::Text* l : r.labels.scores) EXPECT_EQ(l->text, "250");  // counted before the kill's coins
  // One kill takes the five enemies down to four, and the label shows what is left over the total.
  EXPECT_EQ(r.left->myenemiesleft, 4);
  EXPECT_EQ(r.left->finalEnemyShowText->text, "4/5");
  EXPECT_FALSE(r.soldier->enabled());
  EXPECT_TRUE(r.soldier->gameObject().activeSelf());
  EXPECT_TRUE(r.soldier->gameObject().compareTag("Flesh"));
  EXPECT_FALSE(r.soldier->gameObject().requireComponent<fl::kits::MapItem>().iconShown);
  EXPECT_EQ(r.reward->currentscore, 0);
  EXPECT_TRUE(r.t.errors().empty());
}

TEST(SoldierRewardTest, SmokeAndAWeaponAppearOnceAUnitAboveTheSoldierTurnedAsTheirTemplates) {
  SoldierRig r;
  r.soldier->ApplyDamage(150);
  // Ten frames give a repeated spawn time to show up as a second object of the same name.
  r.t.step(10);
  ASSERT_EQ(r.named("Smoke"), 1u);
  ASSERT_EQ(r.named("GunPickup"), 1u);
  // One unit above the soldier; from its place in the scene, (4, 0.9, 30), that is (4, 1.9, 30).
  const fl::Vec3 above = r.soldier->gameObject().position() + fl::Vec3::up();
  r.t->forEachObject([&](fl::GameObject& o) {
    if (o.name() == "Smoke") {
      EXPECT_EQ(o.position(), above);
      EXPECT_NEAR(o.rotation().eulerAngles().y, 30.0f, 1e-3f);
    }
    if (o.name() == "GunPickup") {
      EXPECT_EQ(o.position(), above);
      EXPECT_NEAR(o.rotation().eulerAngles().z, 90.0f, 1e-3f);
    }
  });
}

TEST(SoldierRewardTest, ALivingSoldierPaysNothing) {
  SoldierRig r;
  // Leaves 0.5 hit points. That would end the level for the player, whose limit is 1, but a
  // soldier with it is still alive.
  r.soldier->ApplyDamage(99.5f);
  r.t.step(60);
  EXPECT_EQ(r.balance(), 0);
  EXPECT_EQ(r.stats->KillEnemyCount, 0);
  EXPECT_TRUE(r.soldier->enabled());
}

TEST(SoldierRewardTest, WithOneMarkerTheSameMarkerIsHiddenAndShownAgain) {
  SoldierRig r;
  // With one entry left, the marker after the current one is the same marker, so the index must
  // come back to 0 and not run past the list. It is switched on first, as the scene stores it
  // inactive.
  r.reward->scoreobjects.resize(1);
  r.reward->scoreobjects[0]->setActive(true);
  r.soldier->ApplyDamage(100);
  r.t.step();
  EXPECT_TRUE(r.reward->scoreobjects[0]->activeSelf());
  EXPECT_EQ(r.reward->curentindex, 0);
  EXPECT_GE(r.balance(), 100);
}

TEST(SoldierRewardTest, ARichPlayersKillStopsAtTheLargestInt) {
  SoldierRig r;
  // The smallest reward, 100, already exceeds the 10 left below INT_MAX, so the outcome does not
  // depend on the amount drawn.
  r.t->store().setInt(keys::Score, INT_MAX - 10);
  r.soldier->ApplyDamage(100);
  r.t.step();
  EXPECT_EQ(r.balance(), INT_MAX);
  EXPECT_EQ(r.coinLabel->text, std::to_string(INT_MAX));
}

}  // namespace
}  // namespace gameplay_test
