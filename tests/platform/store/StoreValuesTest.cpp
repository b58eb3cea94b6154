// What the store gives back: kinds, defaults, removal, listing, and which
// writes count as changes.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>

#include "platform/store/Store.h"

namespace fl::store {
namespace {

// Reads never convert between kinds: "volume" holds 0.25, yet getInt gives the default -9 rather
// than 0. Each default differs from the stored values, so a default cannot pass for a real read.
TEST(StoreValues, ReadsGiveTheDefaultForAbsentKeysAndOtherKinds) {
  Store s(makeMemoryBackend());
  s.setInt("coins", 7);
  s.setFloat("volume", 0.25f);
  s.setString("name", "ace");

  struct Case {
    const char* key;
    int32_t asInt;
    float asFloat;
    const char* asString;
    std::optional<Kind> kind;
  };
  const Case cases[] = {
      {"coins", 7, -1.0f, "def", Kind::Int},
      {"volume", -9, 0.25f, "def", Kind::Float},
      {"name", -9, -1.0f, "ace", Kind::String},
      {"absent", -9, -1.0f, "def", std::nullopt},
      {"Coins", -9, -1.0f, "def", std::nullopt},  // keys are case-sensitive
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(s.getInt(c.key, -9), c.asInt);
    EXPECT_EQ(s.getFloat(c.key, -1.0f), c.asFloat);
    EXPECT_EQ(s.getString(c.key, "def"), c.asString);
    EXPECT_EQ(s.kindOf(c.key), c.kind);
    EXPECT_EQ(s.has(c.key), c.kind.has_value());
    // peekString takes no default; null is how it says that the key is absent or holds another
    // kind.
    EXPECT_EQ(s.peekString(c.key) != nullptr, c.kind == Kind::String);
  }
}

TEST(StoreValues, SetReplacesValueAndKind) {
  Store s(makeMemoryBackend());
  s.setInt("k", 1);
  s.setString("k", "one");
  EXPECT_EQ(s.kindOf("k"), Kind::String);
  // The string replaced the int altogether: the old 1 is not kept beside it, so an int read falls
  // back to its default.
  EXPECT_EQ(s.getInt("k", -1), -1);
  EXPECT_EQ(s.getString("k"), "one");
  s.setFloat("k", 1.5f);
  EXPECT_EQ(s.getString("k", "none"), "none");
  EXPECT_EQ(s.getFloat("k"), 1.5f);
  // Three sets with three kinds still leave one entry, with the last kind and value.
  EXPECT_EQ(s.entries(), (std::vector<Entry>{{"k", Kind::Float, 1.5f}}));
}

TEST(StoreValues, RemoveDropsOneKeyAndRemoveAllDropsEvery) {
  Store s(makeMemoryBackend());
  s.setInt("a", 1);
  s.setFloat("b", 2.0f);
  s.setString("c", "3");
  s.remove("b");
  EXPECT_FALSE(s.has("b"));
  EXPECT_EQ(s.getFloat("b", -1.0f), -1.0f);
  EXPECT_EQ(s.entries(), (std::vector<Entry>{{"a", Kind::Int, 1}, {"c", Kind::String, std::string("3")}}));

  s.removeAll();
  EXPECT_TRUE(s.entries().empty());
  EXPECT_FALSE(s.has("a"));
  // Using a key again after removeAll checks that the removal applies to what was there, not to
  // later sets.
  s.setInt("a", 5);
  EXPECT_EQ(s.getInt("a"), 5);
}

TEST(StoreValues, EntriesAreSortedByKeyBytes) {
  // Keys go in out of order. By bytes "B" (0x42) comes before "a" (0x61), where an alphabetical
  // order ignoring case would put it after "a2"; "a" precedes "a2" as its prefix. The empty string
  // is an ordinary key and sorts first.
  Store s(makeMemoryBackend());
  s.setString("b", "x");
  s.setInt("a2", 2);
  s.setFloat("B", 3.0f);
  s.setInt("a", 1);
  s.setInt("", 0);
  EXPECT_EQ(s.entries(), (std::vector<Entry>{{"", Kind::Int, 0},
                                             {"B", Kind::Float, 3.0f},
                                             {"a", Kind::Int, 1},
                                             {"a2", Kind::Int, 2},
                                             {"b", Kind::String, std::string("x")}}));
}

// Builds a NaN with a chosen bit pattern, which float arithmetic does not reliably give.
float floatOfBits(uint32_t bits) { return std::bit_cast<float>(bits); }

// A write is pending only if it alters the stored kind or bits. Floats show why == will not do:
// NaN differs from itself, so rewriting it would count every frame, while -0 equals +0, so that
// change would be lost.
TEST(StoreValues, OnlyRealChangesArePending) {
  using Step = std::function<void(Store&)>;
  struct Case {
    const char* name;
    Step before;  // written before the frame ends
    Step after;   // the write under test
    size_t pending;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {"same int", [](Store& s) { s.setInt("k", 3); }, [](Store& s) { s.setInt("k", 3); }, 0},
      {"other int", [](Store& s) { s.setInt("k", 3); }, [](Store& s) { s.setInt("k", 4); }, 1},
      {"same NaN bits", [&](Store& s) { s.setFloat("k", nan); }, [&](Store& s) { s.setFloat("k", nan); }, 0},
      {"NaN of other bits", [&](Store& s) { s.setFloat("k", nan); },
       [](Store& s) { s.setFloat("k", floatOfBits(0x7fc00001u)); }, 1},
      {"-0 after +0", [](Store& s) { s.setFloat("k", 0.0f); }, [](Store& s) { s.setFloat("k", -0.0f); }, 1},
      {"same string", [](Store& s) { s.setString("k", "abc"); }, [](Store& s) { s.setString("k", "abc"); }, 0},
      {"other string", [](Store& s) { s.setString("k", "abc"); }, [](Store& s) { s.setString("k", "abd"); }, 1},
      {"same number, other kind", [](Store& s) { s.setInt("k", 1); }, [](Store& s) { s.setFloat("k", 1.0f); }, 1},
      {"remove an absent key", [](Store& s) { s.setInt("k", 1); }, [](Store& s) { s.remove("other"); }, 0},
      {"remove a present key", [](Store& s) { s.setInt("k", 1); }, [](Store& s) { s.remove("k"); }, 1},
      {"removeAll of nothing", [](Store&) {}, [](Store& s) { s.removeAll(); }, 0},
      {"removeAll of a key", [](Store& s) { s.setInt("k", 1); }, [](Store& s) { s.removeAll(); }, 1},
      {"two writes to one key", [](Store& s) { s.setInt("k", 1); },
       [](Store& s) {
         // Pending changes count keys, not calls: going from 1 to 2 to 3 leaves one change to
         // write.
         s.setInt("k", 2);
         s.setInt("k", 3);
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own store, so no values or pending changes carry over from the row
    // before.
    Store s(makeMemoryBackend());
    c.before(s);
    // Ending the frame settles the first step. Without it "same int" would report 1, the first
    // set, instead of 0. The assertion after it stops the case if anything is still waiting, since
    // the final count would then mean nothing.
    ASSERT_TRUE(s.endFrame());
    ASSERT_EQ(s.pendingChanges(), 0u);
    c.after(s);
    EXPECT_EQ(s.pendingChanges(), c.pending);
  }
}

}  // namespace
}  // namespace fl::store
