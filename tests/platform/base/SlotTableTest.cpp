// The slot table behind both handle kinds: ids of freed slots stay dead, even
// once the slot holds something else, and a stale id frees nothing.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/SlotTable.h"

namespace fl {
namespace {

// An id left at its defaults, generation 0, is the null id.
struct TestId {
  uint32_t index = 0;
  uint32_t generation = 0;
};

using Table = SlotTable<TestId, std::string>;

TEST(SlotTable, NullUnknownAndFreedIdsFindNothing) {
  Table t;
  TestId a = t.acquire("a");
  TestId b = t.acquire("b");
  ASSERT_TRUE(t.release(a));
  // Here a's slot is free and b's is live. The cases cover each way an id can miss, and find and
  // release must agree on all of them.
  struct Case {
    const char* what;
    TestId id;
  } cases[] = {
      {"null", TestId{}},
      {"index past the end", TestId{99, 1}},
      {"freed", a},
      {"live slot, wrong generation", TestId{b.index, b.generation + 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(t.find(c.id), nullptr);
    EXPECT_FALSE(t.release(c.id));
  }
  ASSERT_NE(t.find(b), nullptr);
  EXPECT_EQ(*t.find(b), "b") << "the failed releases left the live slot alone";
}

TEST(SlotTable, AReusedSlotDoesNotReviveTheOldIdNorLetItFreeTheNewOne) {
  Table t;
  TestId old = t.acquire("old");
  ASSERT_TRUE(t.release(old));
  TestId fresh = t.acquire("fresh");
  ASSERT_EQ(fresh.index, old.index) << "the freed slot is reused first";
  // Both ids share the index, so the generation alone tells them apart. Without a new one, the old
  // id would reach "fresh" and could free it.
  EXPECT_NE(fresh.generation, old.generation);
  EXPECT_EQ(t.find(old), nullptr);
  EXPECT_FALSE(t.release(old));
  ASSERT_NE(t.find(fresh), nullptr);
  EXPECT_EQ(*t.find(fresh), "fresh");
}

TEST(SlotTable, FreedSlotsAreReusedLastFreedFirst) {
  Table t;
  TestId ids[3] = {t.acquire("0"), t.acquire("1"), t.acquire("2")};
  t.release(ids[0]);
  // The free slots act as a stack: 0 and then 2 are freed, so 2 comes back first, then 0, and only
  // then is a new slot, index 3, added.
  t.release(ids[2]);
  EXPECT_EQ(t.acquire("x").index, ids[2].index);
  EXPECT_EQ(t.acquire("y").index, ids[0].index);
  EXPECT_EQ(t.acquire("z").index, 3u);
}

TEST(SlotTable, NoIssuedIdIsNull) {
  Table t;
  // Each round gets the slot freed by the last one, so the rule is checked for reused slots as
  // well as a new one.
  for (int round = 0; round < 3; ++round) {
    TestId id = t.acquire("v");
    EXPECT_NE(id.generation, 0u);
    t.release(id);
  }
}

}  // namespace
}  // namespace fl
