/*
 * Turns each claim raised by the reward calendar into an addition to one stored integer. The
 * calendar passes only the day, so the handler looks the reward up again before it raises and
 * flushes the total. onEnable must run before onDisable, which needs both the calendar and the
 * subscription number saved there.
 */
#include "ads/IntegrationDailyRewards.h"

#include <string>

#include "core/Coins.h"
#include "core/StoreKeys.h"
#include "platform/engine/ClassBuilder.h"
#include "platform/store/Store.h"

using fl::kits::RewardCalendar;

void IntegrationDailyRewards::onEnable() {
  RewardCalendar& calendar = *RewardCalendar::instance;
  subscription_ = calendar.onClaimPrize.subscribe([this](int day) { OnClaimPrizeDailyRewards(day); });
  calendar_ = &calendar;
}

void IntegrationDailyRewards::onDisable() {
  // A calendar that has gone took its subscriptions with it.
  if (RewardCalendar* calendar = calendar_.get()) calendar->onClaimPrize.unsubscribe(subscription_);
  calendar_.reset();
  subscription_ = 0;
}

void IntegrationDailyRewards::OnClaimPrizeDailyRewards(int day) {
  const fl::kits::DailyReward reward = RewardCalendar::instance->GetReward(day);
  log().info(reward.unit);
  log().info(std::to_string(reward.amount));
  // A total that was never stored counts as 0, so the first claim starts from there.
  const int32_t total = store().getInt(keys::DailyRewardTotal, 0);
  store().setInt(keys::DailyRewardTotal, coins::raise(total, reward.amount));
  store().flush();
}

FL_CLASS(IntegrationDailyRewards, "IntegrationDailyRewards") {
  c.op("OnClaimPrizeDailyRewards", &IntegrationDailyRewards::OnClaimPrizeDailyRewards);
}
