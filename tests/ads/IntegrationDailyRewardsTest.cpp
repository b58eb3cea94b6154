/*
 * Checks that claiming a daily reward adds its amount to a stored running total, through a
 * listener that subscribes to the calendar's claim event while it is enabled. The fixture puts
 * calendar and listener on one object, and tests move to the next day by raising the calendar's
 * today setting before claiming again. The last two tests cover a calendar that is destroyed
 * before its listener and one that was never there.
 */
#include "ads/IntegrationDailyRewards.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/StoreKeys.h"
#include "platform/kits/dailyrewards/RewardCalendar.h"
#include "platform/store/Store.h"
#include "tests/support/TestEngine.h"

namespace {

using fl::kits::RewardCalendar;

class IntegrationDailyRewardsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Created inactive so that the reward lists are filled and both components exist before
    // anything is enabled.
    fl::GameObject& o = t.object("DailyRewards", nullptr, false);
    calendar = &o.addComponent<RewardCalendar>();
    // Units and amounts pair up by index: the first claim gives 50 Coins, the second 5 Gems.
    calendar->units = {"Coins", "Gems", "Coins", "Coins", "Coins", "Coins", "Chest"};
    calendar->amounts = {50, 5, 70, 80, 90, 100, 1};
    integration = &o.addComponent<IntegrationDailyRewards>();
    o.setActive(true);
    t->settings().set(std::string(RewardCalendar::kTodaySetting), "20000");
  }
  int32_t total() { return t->store().getInt(keys::DailyRewardTotal, 0); }

  fl::test::TestEngine t;
  RewardCalendar* calendar = nullptr;
  IntegrationDailyRewards* integration = nullptr;
};

TEST_F(IntegrationDailyRewardsTest, ClaimAddsTheAmountToTheStoredTotalAndFlushes) {
  t->store().setInt(keys::DailyRewardTotal, 120);
  const uint64_t mark = t.logMark();
  ASSERT_TRUE(calendar->ClaimPrize());
  EXPECT_EQ(total(), 170);
  EXPECT_EQ(t->store().pendingChanges(), 0u);
  EXPECT_EQ(t.logTexts(mark), (std::vector<std::string>{"Coins", "50"}));
}

TEST_F(IntegrationDailyRewardsTest, EachClaimedDayAddsItsOwnReward) {
  ASSERT_TRUE(calendar->ClaimPrize());
  t->settings().set(std::string(RewardCalendar::kTodaySetting), "20001");
  const uint64_t mark = t.logMark();
  ASSERT_TRUE(calendar->ClaimPrize());
  // 50 + 5: the total adds amounts whatever their unit.
  EXPECT_EQ(total(), 55);
  EXPECT_EQ(t.logTexts(mark), (std::vector<std::string>{"Gems", "5"}));
}

TEST_F(IntegrationDailyRewardsTest, TotalStopsAtTheLargestInt) {
  // Only 10 below the limit, so adding 50 would overflow; the sum has to clamp instead of wrapping
  // to a negative number.
  t->store().setInt(keys::DailyRewardTotal, std::numeric_limits<int32_t>::max() - 10);
  ASSERT_TRUE(calendar->ClaimPrize());
  EXPECT_EQ(total(), std::numeric_limits<int32_t>::max());
}

TEST_F(IntegrationDailyRewardsTest, ListensOnlyWhileEnabled) {
  integration->setEnabled(false);
  // The claim succeeds and uses up the first day although nobody listens, so the later claim is
  // worth 5, not 50. A double subscription would make that 10.
  ASSERT_TRUE(calendar->ClaimPrize());
  EXPECT_EQ(total(), 0);
  integration->setEnabled(true);
  integration->setEnabled(false);
  integration->setEnabled(true);  // subscribed once, not twice
  t->settings().set(std::string(RewardCalendar::kTodaySetting), "20001");
  ASSERT_TRUE(calendar->ClaimPrize());
  EXPECT_EQ(total(), 5);
  EXPECT_EQ(calendar->onClaimPrize.handlerCount(), 1u);
}

// The second listener sits on its own object and so outlives the calendar. Disabling it afterwards
// must cope with an event source that no longer exists.
TEST_F(IntegrationDailyRewardsTest, CalendarGoneFirstLeavesNothingToUndo) {
  fl::GameObject& other = t.object("Listener", nullptr, false);
  other.addComponent<IntegrationDailyRewards>();
  other.setActive(true);
  t->destroy(calendar->gameObject());
  t.step();
  other.setActive(false);
  EXPECT_TRUE(t.errors().empty()) << t.errors()[0];
}

TEST(IntegrationDailyRewardsAlone, WithoutACalendarReportsTheMissingOneOnce) {
  fl::test::TestEngine t;
  t.make<IntegrationDailyRewards>("Listener").gameObject().setActive(true);
  ASSERT_EQ(t.errors().size(), 1u);
  EXPECT_NE(t.errors()[0].find("onEnable"), std::string::npos) << t.errors()[0];
}

}  // namespace
