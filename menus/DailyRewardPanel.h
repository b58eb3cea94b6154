// The panel that answers the daily-reward button: the prize just collected
// and its day, or, when today's was collected before, tomorrow's prize. The
// button claims first (the calendar), then shows this panel.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Widgets.h"
#include "platform/kits/dailyrewards/RewardCalendar.h"

class DailyRewardPanel : public fl::Behaviour {
 public:
  fl::Ref<fl::GameObject> panel;
  fl::Ref<fl::Text> title, prize, note;
  int claimedDay = 0;  // the day claimed since the panel last showed; 0: none

  void onEnable() override;
  void onDisable() override;
  void Show();
  void Hide();

 private:
  fl::Ref<fl::kits::RewardCalendar> calendar_;
  uint64_t subscription_ = 0;
};
