// A repeating seven-day reward calendar. Claims on consecutive calendar days
// walk through days 1..7 and then start again at day 1; a day without a
// claim (or a device clock that went back) restarts the walk at day 1. One
// claim per calendar day. The game listens to `onClaimPrize` and credits the
// reward itself; the calendar only keeps its own two keys.
//
// Today's day number comes from the device's local date, or from the run
// setting "dailyRewards.today" (a whole day number) when it is set, so tests
// and the driver can move through the days.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/adsdk/Event.h"
#include "platform/engine/Behaviour.h"

namespace fl::kits {

struct DailyReward {
  std::string unit;
  int32_t amount = 0;
};

class RewardCalendar : public Behaviour {
 public:
  static constexpr int kDays = 7;
  // Stored state, kept apart from the game's keys.
  static constexpr std::string_view kLastClaimDayKey = "dailyRewards.lastClaimDay";  // int: day number
  static constexpr std::string_view kStreakKey = "dailyRewards.streak";  // int: consecutive days claimed
  static constexpr std::string_view kTodaySetting = "dailyRewards.today";

  // The most recently created calendar.
  static Ref<RewardCalendar> instance;

  // Scene: the reward of each day, day 1 first; both hold seven entries.
  std::vector<std::string> units;
  std::vector<int> amounts;

  // Raised after a claim has been stored, with the claimed day (1..7).
  adsdk::Event<RewardCalendar, int> onClaimPrize;

  // The reward of a day 1..7; throws BadValue for another day or a calendar
  // that is not seven non-negative rewards.
  DailyReward GetReward(int day) const;

  // Claims today's reward: stores the claim, flushes, then raises
  // onClaimPrize. False, changing nothing, when today is already claimed.
  bool ClaimPrize();
  bool CanClaim();
  // The day a claim today would give; once today is claimed, the day a
  // claim tomorrow would give.
  int NextDay();
  // Consecutive days claimed, up to today or yesterday; 0 once broken.
  int Streak();
  int Today();

  void awake() override;

 private:
  struct Plan {
    bool claimable;
    int day;             // the day claimed today, or claimable today (1..7)
    int32_t streakNow;   // consecutive days claimed so far
    int32_t streakNext;  // after the next claim
  };
  Plan plan(int32_t today) const;
  void checkDays() const;
};

}  // namespace fl::kits
