// Credits every daily reward the player claims to the stored running total.
// Subscribed to the calendar while enabled. The calendar must be created
// first (earlier in the scene, or earlier on the same object).
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/kits/dailyrewards/RewardCalendar.h"

class IntegrationDailyRewards : public fl::Behaviour {
 public:
  void onEnable() override;
  void onDisable() override;
  void OnClaimPrizeDailyRewards(int day);

 private:
  // The calendar subscribed to, so the same one is left even after
  // RewardCalendar::instance has moved on.
  fl::Ref<fl::kits::RewardCalendar> calendar_;
  uint64_t subscription_ = 0;
};
