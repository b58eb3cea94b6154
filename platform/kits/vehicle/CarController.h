// The player's car, arcade style: the throttle axis ("Vertical") drives it
// forward, brakes it while it rolls backward, and, pushed back, brakes a
// car rolling forward and then reverses; the steering axis ("Horizontal")
// turns it, more as it gathers speed (nothing at a standstill, full from
// steerFullSpeed, a little less towards top speed). It grips the road: it
// always rolls the way it points, without drifting. It moves through the
// character mover on its object under gravity, so level geometry stops it:
// driving into a wall stops it, scraping along one costs the speed the wall
// takes.
#pragma once

#include "platform/engine/Behaviour.h"

namespace fl::kits {

class CarController : public Behaviour {
 public:
  float maxSpeed = 20;          // metres per second, forward
  float reverseSpeed = 6;       // the same, backward
  float acceleration = 8;       // metres per second per second at full throttle
  float brakeDeceleration = 18; // the same, braking
  float drag = 4;               // slowing per second with no throttle
  float turnRate = 70;          // degrees per second at full lock
  float steerFullSpeed = 6;     // speed from which the steering has full effect
  float gravity = 20;
  float speed = 0;              // current speed along the car's heading; negative backward

  float verticalSpeed() const { return verticalSpeed_; }

  void update() override;

 private:
  void accelerate(float throttle, float dt);
  void steer(float lock, float dt);
  void roll(float dt);
  float verticalSpeed_ = 0;
};

}  // namespace fl::kits
