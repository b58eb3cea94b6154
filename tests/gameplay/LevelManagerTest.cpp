/*
 * Checks how LevelManager turns stored progress into a level ready to play. _Start picks the level
 * and switches on its root, then ActivePlayer or ActivePlayerCar places the player at the matching
 * spawn. Progress and test settings must therefore be set before _Start. The fixture has five
 * levels, and level n is at index n - 1 in both lists.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/Preferences.h"
#include "core/StoreKeys.h"
#include "platform/kits/minimap/MiniMap.h"
#include "platform/kits/shooter/Weapon.h"
#include "platform/kits/vehicle/CarController.h"
#include "tests/gameplay/GameplayRig.h"

namespace gameplay_test {
namespace {

bool owned(const fl::Ref<fl::GameObject>& weapon) { return weapon->requireComponent<fl::kits::Weapon>().owned; }

// Tells the two ways of playing apart: placing the player on foot brings one minimap, placing the
// car brings none.
size_t miniMaps(TestEngine& t) { return t->findObjectsOfType<fl::kits::MiniMap>().size(); }

TEST(LevelManagerTest, TheStoredLevelIsSwitchedOnAndThePlayerPlacedAtItsSpawn) {
  TestEngine t;
  LevelManager& lm = loadLevelSetup(t);
  storeProgress(t, 3, 3);
  lm._Start();
  EXPECT_EQ(lm.curLevel, 3);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(lm.Levels[i]->activeSelf(), i == 2) << "level " << i + 1;
  EXPECT_TRUE(t.logged("level 3"));

  lm.ActivePlayer();
  fl::GameObject* player = t->findWithTag("Player");
  ASSERT_NE(player, nullptr);
  const fl::GameObject& spawn = *lm.playerSpawns[2];
  EXPECT_EQ(player->position(), spawn.position());
  // Compared with a tolerance because angles worked out from a rotation carry rounding.
  EXPECT_NEAR(player->rotation().eulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(miniMaps(t), 1u);
  EXPECT_TRUE(t.errors().empty());
}

TEST(LevelManagerTest, ATestLevelIsPlayedAndStoredWhateverTheStoreSays) {
  TestEngine t;
  LevelManager& lm = loadLevelSetup(t);
  storeProgress(t, 2, 4);
  lm.testLevel = true;
  // The test number wins over the stored 2 and replaces it, while the unlocked level stays at 4.
  lm.testLevelNum = 5;
  lm._Start();
  EXPECT_TRUE(lm.Levels[4]->activeSelf());
  EXPECT_FALSE(lm.Levels[1]->activeSelf());
  EXPECT_EQ(t->store().getInt(keys::Level), 5);
  EXPECT_EQ(t->store().getInt(keys::LevelUnlock), 4);
  EXPECT_TRUE(t.logged("level 5"));
}

TEST(LevelManagerTest, OnlyAStoredOneMarksAWeaponOwnedAndNoFlagIsEverCleared) {
  TestEngine t;
  LevelManager& lm = loadLevelSetup(t);
  storeProgress(t, 1, 1);
  t->store().setInt(keys::M416, 1);
  t->store().setInt(keys::Ak47, 0);
  t->store().setInt(keys::Mp5, 2);  // only 1 means owned
  lm._Start();
  lm.ActivePlayer();
  ASSERT_TRUE(lm.M416.valid());
  // The field and the object it refers to have different names, so look for M1911 in the scene
  // when working on M416.
  EXPECT_EQ(lm.M416->name(), "M1911");
  EXPECT_TRUE(owned(lm.M416));
  EXPECT_FALSE(owned(lm.Ak47));
  EXPECT_FALSE(owned(lm.ShotGun));
  EXPECT_FALSE(owned(lm.Mp5));
  EXPECT_TRUE(owned(lm.Sniper));  // the template's own flag stays
}

TEST(LevelManagerTest, WithoutRespawnNothingIsPlaced) {
  TestEngine t;
  LevelManager& lm = loadLevelSetup(t);
  lm.respawnPlayer = false;
  lm._Start();
  lm.ActivePlayer();
  EXPECT_EQ(t->findWithTag("Player"), nullptr);
  EXPECT_EQ(miniMaps(t), 0u);
}

TEST(LevelManagerTest, AfterTheCarIsChosenOnlyTheCarIsPlaced) {
  TestEngine t;
  LevelManager& lm = loadLevelSetup(t);
  storeProgress(t, 2, 2);
  lm._Start();
  lm.ActivePlayerCar();
  // Called after the car on purpose: it must add nothing, which the single tagged player and the
  // absent GunParent confirm.
  lm.ActivePlayer();
  auto players = t->findAllWithTag("Player");
  ASSERT_EQ(players.size(), 1u);
  EXPECT_NE(players[0]->getComponent<fl::kits::CarController>(), nullptr);
  EXPECT_EQ(players[0]->position(), lm.playerSpawns[1]->position());
  EXPECT_EQ(t->findWithTag("GunParent"), nullptr);
  EXPECT_EQ(miniMaps(t), 0u);
}

TEST(LevelManagerTest, ALevelOutsideTheGameSwitchesNothingOnAndStoresNothing) {
  struct Case {
    bool testLevel;
    int level;
  };
  // Covers both sides of 1..5 and the ends of int, where arithmetic on the level before the range
  // check could overflow.
  const Case cases[] = {{false, 0}, {false, 6}, {false, -3}, {false, INT_MIN}, {false, INT_MAX}, {true, 0}, {true, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.testLevel ? "test level " : "stored level ") + std::to_string(c.level));
    // A fresh engine for each case keeps the error count at exactly one.
    TestEngine t;
    LevelManager& lm = loadLevelSetup(t);
    // A test-level case stores the valid level 2, so the error can only come from the test number,
    // and the store must still hold 2 afterwards.
    storeProgress(t, c.testLevel ? 2 : c.level, 1);
    lm.testLevel = c.testLevel;
    lm.testLevelNum = c.level;
    // Run by name through the engine, so that the failure arrives as a line in the error list,
    // where its text can be checked.
    t->runOperation(lm, "_Start");
    ASSERT_EQ(t.errors().size(), 1u);
    EXPECT_NE(t.errors()[0].find("outside 1..5 of Levels"), std::string::npos) << t.errors()[0];
    for (auto& root : lm.Levels) EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(t->store().getInt(keys::Level), c.testLevel ? 2 : c.level);
  }
}

}  // namespace
}  // namespace gameplay_test
