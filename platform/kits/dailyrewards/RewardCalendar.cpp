/*
 * Works out from the stored day of the last claim and the stored streak whether today's reward is
 * open and which of the seven days it is. Today supplies the day number, plan combines it with the
 * stored values without writing, and CanClaim, NextDay and Streak each read their answer from that
 * Plan. ClaimPrize alone writes to the store, and raises onClaimPrize last.
 */
#include "platform/kits/dailyrewards/RewardCalendar.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/ClassBuilder.h"
#include "platform/kits/dailyrewards/LocalDate.h"
#include "platform/store/Store.h"

namespace fl::kits {

Ref<RewardCalendar> RewardCalendar::instance;

namespace {

// Needs a streak of at least 1: 1 gives day 1, 7 gives day 7 and 8 gives day 1 again, while 0
// would give day 0.
int cycleDay(int32_t streak) { return static_cast<int>((streak - 1) % RewardCalendar::kDays) + 1; }

// Stays at the largest int32_t, since adding one there would overflow.
int32_t nextStreak(int32_t streak) {
  return streak == std::numeric_limits<int32_t>::max() ? streak : streak + 1;
}

}  // namespace

void RewardCalendar::awake() {
  instance = this;
  checkDays();
}

void RewardCalendar::checkDays() const {
  if (units.size() != kDays || amounts.size() != kDays)
    throw BadValue("RewardCalendar needs " + std::to_string(kDays) + " rewards: units has " +
                   std::to_string(units.size()) + ", amounts has " + std::to_string(amounts.size()));
  for (size_t i = 0; i < amounts.size(); ++i)
    if (amounts[i] < 0)
      throw BadValue("RewardCalendar: the amount of day " + std::to_string(i + 1) + " is negative (" +
                     std::to_string(amounts[i]) + ")");
}

DailyReward RewardCalendar::GetReward(int day) const {
  if (day < 1 || day > kDays)
    throw BadValue("RewardCalendar: day " + std::to_string(day) + " is outside 1.." + std::to_string(kDays));
  // Checked again because both lists are public and may have changed since awake; indexing them
  // relies on seven entries each.
  checkDays();
  const size_t i = static_cast<size_t>(day - 1);
  return {units[i], amounts[i]};
}

int RewardCalendar::Today() {
  const double set = settings().getNumber(kTodaySetting, std::nan(""));
  if (std::isnan(set)) return localDayNumber();
  // The range is checked before the cast, as converting a double outside the int range is
  // undefined.
  if (set != std::floor(set) || set < std::numeric_limits<int32_t>::min() ||
      set > std::numeric_limits<int32_t>::max())
    throw BadValue(std::string("setting ") + std::string(kTodaySetting) + " must be a whole day number");
  return static_cast<int>(set);
}

RewardCalendar::Plan RewardCalendar::plan(int32_t today) const {
  const store::Store& s = store();
  if (!s.has(kLastClaimDayKey)) return {true, 1, 0, 1};
  // Held in 64 bits so that last + 1 cannot overflow.
  const int64_t last = s.getInt(kLastClaimDayKey);
  // A damaged streak still counts today's claim.
  const int32_t streak = std::max<int32_t>(s.getInt(kStreakKey), 1);
  if (today == last) return {false, cycleDay(streak), streak, nextStreak(streak)};
  // With last = 100 and a streak of 7, day 101 offers day 1 with streakNext 8; day 102 offers day
  // 1 with streakNext 1.
  if (today == last + 1) return {true, cycleDay(nextStreak(streak)), streak, nextStreak(streak)};
  // A missed day, or a clock set back: the walk starts again.
  return {true, 1, 0, 1};
}

bool RewardCalendar::CanClaim() { return plan(Today()).claimable; }

int RewardCalendar::NextDay() {
  const Plan p = plan(Today());
  // After a claim p.day is the day just taken, so tomorrow's comes from streakNext: a streak of 3
  // gives day 4.
  return p.claimable ? p.day : cycleDay(p.streakNext);
}

int RewardCalendar::Streak() { return plan(Today()).streakNow; }

bool RewardCalendar::ClaimPrize() {
  // Read once, so the plan and the stored day agree even if midnight passes during the claim.
  const int32_t today = Today();
  const Plan p = plan(today);
  if (!p.claimable) return false;
  (void)GetReward(p.day);  // a broken calendar ends here, before anything is stored
  // Both keys are written before the event, so a listener that calls CanClaim already gets false.
  store().setInt(kLastClaimDayKey, today);
  store().setInt(kStreakKey, p.streakNext);
  store().flush();
  onClaimPrize.raise(p.day);
  return true;
}

FL_CLASS(RewardCalendar, "RewardCalendar") {
  c.field("units", &RewardCalendar::units)
      .field("amounts", &RewardCalendar::amounts)
      .op("ClaimPrize", &RewardCalendar::ClaimPrize)
      .op("CanClaim", &RewardCalendar::CanClaim)
      .op("NextDay", &RewardCalendar::NextDay)
      .op("Streak", &RewardCalendar::Streak)
      .op("Today", &RewardCalendar::Today)
      .resetStatics([] { RewardCalendar::instance.reset(); });
}

}  // namespace fl::kits
