/*
 * Daily rewards are claimed on days the tests choose, by writing the day number into a setting
 * that takes the place of the local date. A claim depends on two stored numbers, the last claim
 * day and the streak: a claim on the day after the last one continues the streak, and otherwise it
 * starts again at 1. The streak itself keeps growing past a week, and the reward day is its place
 * within the seven. The later tests cover set-ups the calendar refuses and which calendar is the
 * shared instance.
 */
#include "platform/kits/dailyrewards/RewardCalendar.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <string>
#include <vector>

#include "platform/kits/dailyrewards/LocalDate.h"
#include "platform/store/Store.h"
#include "tests/support/TestEngine.h"

namespace fl::kits {
namespace {

constexpr int kMonday = 20000;  // any day number; the walk does not care which

class RewardCalendarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    calendar = &t.make<RewardCalendar>("Calendar");
    // Units and amounts are parallel lists, entry 0 being day 1. They must be complete before
    // activation, which is when the calendar checks them.
    calendar->units = {"Coins", "Coins", "Gems", "Coins", "Coins", "Gems", "Chest"};
    calendar->amounts = {10, 20, 1, 40, 50, 2, 1};
    calendar->gameObject().setActive(true);
    calendar->onClaimPrize.subscribe([this](int day) { claimed.push_back(day); });
  }

  void setToday(int day) { t->settings().set(std::string(RewardCalendar::kTodaySetting), std::to_string(day)); }
  // Moves the calendar to the given day and claims; false means that the day's reward was already
  // taken.
  bool claimOn(int day) {
    setToday(day);
    return calendar->ClaimPrize();
  }

  test::TestEngine t;
  RewardCalendar* calendar = nullptr;
  std::vector<int> claimed;
};

TEST_F(RewardCalendarTest, ConsecutiveDaysWalkTheWeekAndStartAgain) {
  std::vector<int> expected;
  for (int i = 0; i < 9; ++i) {
    ASSERT_TRUE(claimOn(kMonday + i)) << "day offset " << i;
    // Offset 6 gives day 7, offset 7 starts again with day 1 and offset 8 gives day 2.
    expected.push_back(i % RewardCalendar::kDays + 1);
  }
  EXPECT_EQ(claimed, expected);
  EXPECT_EQ(t->store().getInt(RewardCalendar::kLastClaimDayKey), kMonday + 8);
  // The streak counts all nine days and isn't cut back when the week starts again.
  EXPECT_EQ(t->store().getInt(RewardCalendar::kStreakKey), 9);
  EXPECT_EQ(calendar->Streak(), 9);
}

TEST_F(RewardCalendarTest, OneClaimPerCalendarDay) {
  ASSERT_TRUE(claimOn(kMonday));
  // A snapshot of the whole store, to show that a refused claim writes nothing at all.
  const auto before = t->store().entries();
  EXPECT_FALSE(calendar->CanClaim());
  EXPECT_FALSE(claimOn(kMonday));
  EXPECT_EQ(claimed, std::vector<int>{1});
  EXPECT_EQ(t->store().entries(), before);
  EXPECT_EQ(calendar->NextDay(), 2);  // tomorrow's
  EXPECT_TRUE(claimOn(kMonday + 1));
  EXPECT_EQ(claimed, (std::vector<int>{1, 2}));
}

TEST_F(RewardCalendarTest, ClaimIsFlushedBeforeListenersHearOfIt) {
  // 99 can't be mistaken for a flushed store, so the test also fails if the listener is never
  // called.
  size_t pendingWhenHeard = 99;
  calendar->onClaimPrize.subscribe([&](int) { pendingWhenHeard = t->store().pendingChanges(); });
  ASSERT_TRUE(claimOn(kMonday));
  // Nothing may be pending when listeners run, so a reward handed out there always has its claim
  // already saved.
  EXPECT_EQ(pendingWhenHeard, 0u);
}

// Stored state from an earlier run, and the claim it allows today.
struct ResumeCase {
  // Also becomes the test's name, so it must differ from case to case.
  const char* what;
  int lastClaimOffset;  // last claim relative to today
  int streak;
  int expectedDay;
  int expectedStreak;
};

class RewardCalendarResume : public RewardCalendarTest, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(RewardCalendarResume, ContinuesOrRestartsTheWalk) {
  const ResumeCase& c = GetParam();
  // The store is filled directly, as an earlier run would have left it, with no claim made in this
  // one.
  t->store().setInt(RewardCalendar::kLastClaimDayKey, kMonday + c.lastClaimOffset);
  t->store().setInt(RewardCalendar::kStreakKey, c.streak);
  setToday(kMonday);
  EXPECT_EQ(calendar->NextDay(), c.expectedDay);
  ASSERT_TRUE(calendar->ClaimPrize());
  EXPECT_EQ(claimed, std::vector<int>{c.expectedDay});
  EXPECT_EQ(t->store().getInt(RewardCalendar::kStreakKey), c.expectedStreak);
}

// A stored streak of 13 from yesterday grows to 14, the seventh day of the second week. A last
// claim 3 days in the future restarts at day 1, just like a missed day. The damaged streak of -40
// counts as 1, because there was a claim yesterday, and so leads to day 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, RewardCalendarResume,
    ::testing::Values(ResumeCase{"yesterday, day 3", -1, 3, 4, 4}, ResumeCase{"yesterday, day 7", -1, 7, 1, 8},
                      ResumeCase{"yesterday, second week", -1, 13, 7, 14},
                      ResumeCase{"two days ago", -2, 5, 1, 1}, ResumeCase{"a month ago", -30, 5, 1, 1},
                      ResumeCase{"clock set back", 3, 5, 1, 1},
                      ResumeCase{"damaged streak", -1, -40, 2, 2}),
    [](const auto& tc) {
      std::string n = tc.param.what;
      // Test names may hold only letters, digits and underscores: "yesterday, day 3" becomes
      // "yesterday__day_3". The cast is needed because isalnum is undefined for negative values.
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(RewardCalendarTest, StreakBreaksAfterAMissedDay) {
  ASSERT_TRUE(claimOn(kMonday));
  ASSERT_TRUE(claimOn(kMonday + 1));
  setToday(kMonday + 2);
  EXPECT_EQ(calendar->Streak(), 2);  // still alive today
  // Day +2 went by without a claim, so the streak reads 0 even though the store still holds 2.
  setToday(kMonday + 3);
  EXPECT_EQ(calendar->Streak(), 0);
  EXPECT_EQ(calendar->NextDay(), 1);
}

TEST_F(RewardCalendarTest, RewardOfEachDay) {
  EXPECT_EQ(calendar->GetReward(1).unit, "Coins");
  EXPECT_EQ(calendar->GetReward(1).amount, 10);
  EXPECT_EQ(calendar->GetReward(7).unit, "Chest");
  EXPECT_EQ(calendar->GetReward(7).amount, 1);
  // Days count from 1 to 7; the values on either side are refused with an exception instead of
  // being wrapped round.
  for (int day : {0, 8, -1})
    EXPECT_THROW((void)calendar->GetReward(day), BadValue) << day;
}

TEST_F(RewardCalendarTest, UnsubscribedListenerHearsNothing) {
  int heard = 0;
  const auto id = calendar->onClaimPrize.subscribe([&](int) { ++heard; });
  ASSERT_TRUE(calendar->onClaimPrize.unsubscribe(id));
  ASSERT_TRUE(claimOn(kMonday));
  EXPECT_EQ(heard, 0);
  // The fixture's own listener still hears the claim, so only the one with that id was removed.
  EXPECT_EQ(claimed.size(), 1u);
}

TEST_F(RewardCalendarTest, TodayComesFromTheLocalDateUnlessSet) {
  EXPECT_EQ(calendar->Today(), localDayNumber());
  setToday(kMonday);
  EXPECT_EQ(calendar->Today(), kMonday);
  // A setting that isn't a whole number is an error; it neither gets cut to 1 nor falls back to
  // the clock.
  t->settings().set(std::string(RewardCalendar::kTodaySetting), "1.5");
  EXPECT_THROW((void)calendar->Today(), BadValue);
}

TEST(LocalDate, IsWithinADayOfTheUtcDate) {
  using namespace std::chrono;
  const auto utc = floor<days>(system_clock::now()).time_since_epoch().count();
  // Time zones lie at most 14 hours from UTC, so the local date is the same day or a neighbouring
  // one.
  EXPECT_NEAR(localDayNumber(), utc, 1);
}

TEST(RewardCalendarSetUp, CalendarWithoutSevenRewardsIsRefusedAndStoresNothing) {
  test::TestEngine t;
  auto& calendar = t.make<RewardCalendar>("Calendar");
  calendar.units = {"Coins", "Coins", "Coins", "Coins", "Coins", "Coins"};
  calendar.amounts = {1, 2, 3, 4, 5, 6};
  calendar.gameObject().setActive(true);
  // Activation doesn't throw to the caller: the refusal arrives as one logged error.
  ASSERT_EQ(t.errors().size(), 1u);
  EXPECT_NE(t.errors()[0].find("needs 7 rewards: units has 6, amounts has 6"), std::string::npos) << t.errors()[0];

  int heard = 0;
  calendar.onClaimPrize.subscribe([&](int) { ++heard; });
  t->settings().set(std::string(RewardCalendar::kTodaySetting), "100");
  // The refused calendar stays in the scene, so claiming must fail too, before it tells listeners
  // or writes to the store.
  EXPECT_THROW(calendar.ClaimPrize(), BadValue);
  EXPECT_EQ(heard, 0);
  EXPECT_FALSE(t->store().has(RewardCalendar::kLastClaimDayKey));
}

TEST(RewardCalendarSetUp, NegativeAmountIsRefused) {
  test::TestEngine t;
  auto& calendar = t.make<RewardCalendar>("Calendar");
  calendar.units = std::vector<std::string>(7, "Coins");
  // The fourth entry, index 3, is reported as day 4.
  calendar.amounts = {1, 2, 3, -4, 5, 6, 7};
  calendar.gameObject().setActive(true);
  ASSERT_EQ(t.errors().size(), 1u);
  EXPECT_NE(t.errors()[0].find("amount of day 4 is negative"), std::string::npos) << t.errors()[0];
}

TEST(RewardCalendarInstance, IsTheLatestCalendarCreated) {
  test::TestEngine t;
  auto& first = t.make<RewardCalendar>("First");
  auto& second = t.make<RewardCalendar>("Second");
  for (RewardCalendar* c : {&first, &second}) {
    c->units = std::vector<std::string>(7, "Coins");
    c->amounts = std::vector<int>(7, 1);
  }
  first.gameObject().setActive(true);
  // Second already exists here but is not yet active, so it is activation that takes over the
  // instance, not creation.
  EXPECT_EQ(RewardCalendar::instance.get(), &first);
  second.gameObject().setActive(true);
  EXPECT_EQ(RewardCalendar::instance.get(), &second);
}

}  // namespace
}  // namespace fl::kits
