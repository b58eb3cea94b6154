// The shooter kit's player: hit points, healing, and the moment at the start
// of each frame where the game attaches its own checks before the player's
// own work runs.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/kits/HookList.h"

namespace fl::kits {

class ShooterPlayer : public Behaviour {
 public:
  float hitPoints = 100;
  float maxHitPoints = 100;
  // Food and drink meters, 0 to 100; a heal from food or drink fills them.
  float hunger = 100;
  float thirst = 100;
  static constexpr float kMaxMeter = 100;

  // An ordinary heal raises hit points up to the maximum; a heal from food
  // or drink (hungerThirst) fills the two meters instead. A negative or
  // non-finite amount is refused.
  void Heal(float amount, bool hungerThirst);

  // Runs first in every frame of the player, before anything else it does.
  HookList<ShooterPlayer&> frameStart;

  void update() override;
};

}  // namespace fl::kits
