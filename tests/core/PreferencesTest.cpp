// The saved progress store: defaults, the all-eight-keys write with its
// flush, values written directly never overwritten, and Reset.
#include <gtest/gtest.h>

#include <functional>

#include "core/Preferences.h"
#include "core/StoreKeys.h"
#include "platform/store/Store.h"

namespace {

using fl::store::Store;

// One row per saved property. The member pointers let the same test body read and write any of
// them, so a new property needs only a new row here, plus the key count in the setter test.
struct Property {
  const char* name;
  std::string_view key;
  int32_t def;
  int32_t (Preferences::*get)() const;
  void (Preferences::*set)(int32_t);
};

// The name column becomes the suffix of a test name, so it has to be unique and made of letters,
// digits or underscores.
const Property kProperties[] = {
    {"Level", keys::Level, 1, &Preferences::Level, &Preferences::setLevel},
    {"LevelUnlock", keys::LevelUnlock, 1, &Preferences::LevelUnlock, &Preferences::setLevelUnlock},
    {"Score", keys::Score, 0, &Preferences::Score, &Preferences::setScore},
    {"RateUs", keys::RateUs, 1, &Preferences::RateUs, &Preferences::setRateUs},
    {"Control", keys::Control, 1, &Preferences::Control, &Preferences::setControl},
    {"SwordSelected", keys::SwordSelected, 1, &Preferences::SwordSelected, &Preferences::setSwordSelected},
    {"Sword1Unlock", keys::Sword1Unlock, 0, &Preferences::Sword1Unlock, &Preferences::setSword1Unlock},
    {"Sword2Unlock", keys::Sword2Unlock, 0, &Preferences::Sword2Unlock, &Preferences::setSword2Unlock},
};

TEST(Preferences, EmptyStoreGivesTheDefaults) {
  Store store(nullptr);
  Preferences p = Preferences::Instance(store);
  for (const Property& prop : kProperties) EXPECT_EQ((p.*prop.get)(), prop.def) << prop.name;
  // The weapons have no getter in the table; their default is the 0 that the store itself gives
  // for a missing integer.
  for (auto weapon : {keys::Ak47, keys::ShotGun, keys::M416, keys::Mp5, keys::Sniper})
    EXPECT_EQ(store.getInt(weapon), 0) << weapon;
  EXPECT_TRUE(store.entries().empty()) << "reading writes nothing";
}

class EveryProperty : public ::testing::TestWithParam<Property> {};

// Setting one property on an empty store writes all eight keys, the others
// at their defaults, and flushes.
TEST_P(EveryProperty, SetterWritesAllEightKeysAndFlushes) {
  const Property& changed = GetParam();
  Store store(nullptr);
  (Preferences::Instance(store).*changed.set)(77);
  for (const Property& prop : kProperties) {
    ASSERT_TRUE(store.has(prop.key)) << prop.key;
    // 77 is no property's default, so the changed key stands out, and the fallback -999 equals
    // neither 77 nor a default, so it cannot pass for a stored value.
    EXPECT_EQ(store.getInt(prop.key, -999), prop.key == changed.key ? 77 : prop.def) << prop.key;
  }
  EXPECT_EQ(store.entries().size(), 8u);
  EXPECT_EQ(store.pendingChanges(), 0u) << "flushed";
  // A new object is taken from the store, which shows that the value was saved and not just kept
  // in the object that set it.
  EXPECT_EQ((Preferences::Instance(store).*changed.get)(), 77);
}

INSTANTIATE_TEST_SUITE_P(Table, EveryProperty, ::testing::ValuesIn(kProperties),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST(Preferences, DirectWriteOfTheBalanceIsNeverOverwritten) {
  Store store(nullptr);
  Preferences early = Preferences::Instance(store);  // loaded before the purchase
  store.setInt(keys::Score, 500);                      // the shop writes directly
  Preferences p = Preferences::Instance(store);
  // The setter writes all eight keys, Score among them. This object was taken after the shop's
  // write, so it carries 500 and writes 500 back; RateUs goes from its default 1 to 2.
  p.setRateUs(p.RateUs() + 1);
  EXPECT_EQ(store.getInt(keys::Score), 500);
  EXPECT_EQ(Preferences::Instance(store).Score(), 500);
  EXPECT_EQ(Preferences::Instance(store).RateUs(), 2);
  EXPECT_EQ(early.Score(), 0) << "an old object is a snapshot; callers do not keep one";
}

TEST(Preferences, ResetErasesEveryKeyAndReloadsTheDefaults) {
  Store store(nullptr);
  Preferences::Instance(store).setLevel(7);
  Preferences::Instance(store).setLevelUnlock(9);
  store.setInt(keys::Score, 3000);
  store.setInt(keys::Ak47, keys::Owned);
  store.setInt(keys::Sniper, keys::Owned);
  store.setString(keys::Controls[0].flag, keys::Customized);
  store.setFloat(keys::Controls[0].x, 120.5f);
  // Reset reaches past the eight properties: weapons, control layout, the ads purchase and a key
  // of another component have to go as well.
  store.setInt(keys::RemoveAds, 1);
  store.setInt("kit.dailyRewards.lastClaim", 12);

  Preferences p = Preferences::Instance(store);
  p.Reset();
  EXPECT_TRUE(store.entries().empty());
  EXPECT_EQ(store.pendingChanges(), 0u) << "flushed";
  // The object that did the reset is read first, then fresh ones: both the object's own values and
  // the store have to be back at the defaults.
  EXPECT_EQ(p.Level(), 1);
  EXPECT_EQ(p.LevelUnlock(), 1);
  EXPECT_EQ(Preferences::Instance(store).Level(), 1);
  EXPECT_EQ(Preferences::Instance(store).LevelUnlock(), 1);
}

TEST(Preferences, ValuesAreNotRangeChecked) {
  Store store(nullptr);
  // Zero and a negative number come back as they were set, neither clamped nor replaced by the
  // default 1. Code that uses a level as an index has to check it itself.
  Preferences::Instance(store).setLevel(0);
  Preferences::Instance(store).setLevelUnlock(-4);
  EXPECT_EQ(Preferences::Instance(store).Level(), 0);
  EXPECT_EQ(Preferences::Instance(store).LevelUnlock(), -4);
}

TEST(Preferences, KeyOfAnotherKindReadsAsTheDefault) {
  Store store(nullptr);
  // Neither the text "3" nor the float 4.0 is converted to an integer; both properties read as
  // their default 1.
  store.setString(keys::Level, "3");
  store.setFloat(keys::RateUs, 4.0f);
  Preferences p = Preferences::Instance(store);
  EXPECT_EQ(p.Level(), 1);
  EXPECT_EQ(p.RateUs(), 1);
}

}  // namespace
