// The player's car: the throttle axis ("Vertical") speeds it up or slows it
// down, the steering axis ("Horizontal") turns it while it rolls. It moves
// through the character mover on its object, so level geometry stops it.
#pragma once

#include "platform/engine/Behaviour.h"

namespace fl::kits {

class CarController : public Behaviour {
 public:
  float maxSpeed = 20;      // units per second, forward; a third of it in reverse
  float acceleration = 8;   // units per second per second at full throttle
  float drag = 4;           // slowing per second with no throttle
  float turnRate = 70;      // degrees per second at full lock and full speed
  float speed = 0;          // current forward speed

  void update() override;
};

}  // namespace fl::kits
