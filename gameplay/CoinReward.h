// What coin pickups and enemy kills share: the award drawn for one of them,
// and the reward marker that moves to a random one of its list.
#pragma once

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"

namespace coinReward {

// Coins for one pickup or one kill: [kMinCoins, kMaxCoins).
inline constexpr int kMinCoins = 100, kMaxCoins = 200;

inline int draw(fl::Random& random) { return random.range(kMinCoins, kMaxCoins); }

// Hides the marker at current, then shows one drawn at random and makes it
// current (possibly the same one again). With no markers at all there is
// nothing to move, and the award is still paid.
void moveMarker(fl::Random& random, std::vector<fl::Ref<fl::GameObject>>& markers, int& current);

}  // namespace coinReward
