// What a rewarded video pays: 100 coins on the saved balance, through the
// saved progress on one object (so it also saves), saturating at the
// largest balance.
#pragma once

#include "core/Coins.h"
#include "core/Preferences.h"

namespace videoReward {

inline constexpr int32_t Coins = 100;

inline void pay(fl::store::Store& store) {
  Preferences prefs = Preferences::Instance(store);
  prefs.setScore(coins::raise(prefs.Score(), Coins));
}

}  // namespace videoReward
