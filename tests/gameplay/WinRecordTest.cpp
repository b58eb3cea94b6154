// The record of won levels that the level buttons' marks read: a level is
// noted when it is completed before it is lost, once, in its own bit.
#include <gtest/gtest.h>

#include "core/StoreKeys.h"
#include "core/WonLevels.h"
#include "gameplay/WinRecord.h"
#include "platform/engine/SceneManager.h"
#include "tests/gameplay/GameplayRig.h"

namespace gameplay_test {
namespace {

// Level n owns bit n - 1: level 3 is 0b100 and level 10 is 1 << 9. The rows that start from 0b100
// show that a second win changes nothing and that another level's bit survives.
TEST(WinRecordTest, ACompletedLevelIsNotedAndALostOneIsNot) {
  struct Case {
    const char* name;
    bool gameOverFirst;
    int level;
    int bitsBefore, bitsAfter;
  } cases[] = {
      {"won", false, 3, 0, 0b100},
      {"won again", false, 3, 0b100, 0b100},
      {"another level kept", false, 1, 0b100, 0b101},
      {"lost, then completed", true, 2, 0, 0},
      {"the tenth", false, 10, 0, 1 << 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine for each row, so no row sees the store or scenes of the one before.
    TestEngine t;
    ManagerPanels p;
    GameManager& gm = addGameManager(t, p, &addLevels(t, 10));
    t.add<WinRecord>(t.object("WinRecord"));
    t->scenes().addSceneBuilder("LoadingScene", [](fl::Engine&) {});
    storeProgress(t, c.level, 10);
    if (c.bitsBefore) t->store().setInt(keys::WonLevels, c.bitsBefore);
    t.step();
    EXPECT_EQ(t->store().getInt(keys::WonLevels, 0), c.bitsBefore) << "nothing noted while the level runs";
    // Both calls come without a frame between them, so the record has to honour their order and
    // not just the final state.
    if (c.gameOverFirst) gm.GameOver();
    gm.LevelComplete();
    t.step(3);
    EXPECT_EQ(t->store().getInt(keys::WonLevels, 0), c.bitsAfter);
    EXPECT_EQ(t->store().getInt(keys::LevelUnlock, 0), 10) << "the unlock progress is the game manager's alone";
    EXPECT_TRUE(t.errors().empty());
  }
}

// The record is a 32-bit int whose sign bit stays unused, so levels 1 to 31 fit. Level 31 lands on
// 1 << 30, and level 30 is read back to catch a mark placed one bit off.
TEST(WinRecordTest, OnlyLevelsThatFitTheBitsAreMarked) {
  TestEngine t;
  for (int level : {0, -1, 32, 1000}) {
    wonLevels::markWon(t->store(), level);
    EXPECT_FALSE(wonLevels::won(t->store(), level)) << level;
  }
  // Read after all the refused levels, so a stray bit from any of them would show.
  EXPECT_EQ(t->store().getInt(keys::WonLevels, 0), 0);
  wonLevels::markWon(t->store(), 31);
  EXPECT_TRUE(wonLevels::won(t->store(), 31));
  EXPECT_FALSE(wonLevels::won(t->store(), 30));
  EXPECT_EQ(t->store().getInt(keys::WonLevels, 0), 1 << 30);
}

}  // namespace
}  // namespace gameplay_test
