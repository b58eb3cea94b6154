// Ends the level when the player is down to 1 hit point or less (1, not 0).
// Runs at the start of every frame of the shooter kit's player on the same
// object, before anything else the player does, and asks again every frame
// while the condition holds: the game manager acts on the first.
#pragma once

#include "platform/engine/Behaviour.h"

namespace fl::kits {
class ShooterPlayer;
}

class PlayerDeathCheck : public fl::Behaviour {
 public:
  static constexpr float kDeadAtOrBelow = 1.0f;

  void awake() override;

 private:
  void check(const fl::kits::ShooterPlayer& player);
};
