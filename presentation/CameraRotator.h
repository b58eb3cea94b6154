// A showpiece (or the camera around it) that spins slowly and follows a
// horizontal swipe: while the look axis "Mouse X" moves, the heading is set
// from the accumulated swipe angle `yaw`; otherwise it turns at
// `speedRotator` degrees per second of scaled time.
#pragma once

#include "platform/engine/Behaviour.h"

class CameraRotator : public fl::Behaviour {
 public:
  float speedRotator = 0.0f;  // idle spin, degrees per second about the vertical axis
  float speedTouch = 2.0f;    // degrees per unit of the look axis
  float yaw = 0.0f;           // accumulated swipe angle

  void update() override;
};
