/*
 * Words the daily reward panel in one of three ways: just collected, ready to collect, or already
 * collected today. A claim reaches it through a subscription held while the component is enabled,
 * which stores the day for the next Show. Show reads the calendar kept by onEnable, so the
 * component has to be enabled first.
 */
#include "menus/DailyRewardPanel.h"

#include <string>

#include "platform/engine/ClassBuilder.h"

using fl::kits::RewardCalendar;

FL_CLASS(DailyRewardPanel, "DailyRewardPanel") {
  c.field("panel", &DailyRewardPanel::panel)
      .field("title", &DailyRewardPanel::title)
      .field("prize", &DailyRewardPanel::prize)
      .field("note", &DailyRewardPanel::note)
      .field("claimedDay", &DailyRewardPanel::claimedDay)
      .op("Show", &DailyRewardPanel::Show)
      .op("Hide", &DailyRewardPanel::Hide);
}

void DailyRewardPanel::onEnable() {
  RewardCalendar& calendar = *RewardCalendar::instance;
  subscription_ = calendar.onClaimPrize.subscribe([this](int day) { claimedDay = day; });
  calendar_ = &calendar;
}

void DailyRewardPanel::onDisable() {
  // The subscription is given back to the same calendar that issued it, and skipped if that
  // calendar is gone.
  if (RewardCalendar* calendar = calendar_.get()) calendar->onClaimPrize.unsubscribe(subscription_);
  calendar_.reset();
  subscription_ = 0;
}

void DailyRewardPanel::Show() {
  RewardCalendar& calendar = *calendar_;
  auto prizeOf = [&](int day) {
    const fl::kits::DailyReward r = calendar.GetReward(day);
    return "+" + std::to_string(r.amount) + " " + r.unit;
  };
  // Days count from 1 here, so 0 means no claim since the last Show.
  if (claimedDay > 0) {
    title->text = "DAY " + std::to_string(claimedDay) + " REWARD";
    prize->text = prizeOf(claimedDay);
    note->text = "Collected! Tomorrow: day " + std::to_string(calendar.NextDay()) + ".";
  } else if (calendar.CanClaim()) {
    title->text = "DAY " + std::to_string(calendar.NextDay()) + " REWARD";
    prize->text = prizeOf(calendar.NextDay());
    note->text = "Ready to collect.";
  } else {
    title->text = "COLLECTED TODAY";
    prize->text = prizeOf(calendar.NextDay());
    note->text = "Tomorrow's reward, day " + std::to_string(calendar.NextDay()) + ".";
  }
  // Cleared only after the texts are built, so the collected message appears once and the next
  // Show asks the calendar.
  claimedDay = 0;
  panel->setActive(true);
}

void DailyRewardPanel::Hide() { panel->setActive(false); }
