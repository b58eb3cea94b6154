// A wheel or fan that turns about its own axes by a fixed angle per frame
// (so it follows the frame rate and keeps turning while the game is paused).
#pragma once

#include "platform/engine/Behaviour.h"

class WheelMover : public fl::Behaviour {
 public:
  float turnSpeed = 10.0f;  // degrees per frame
  float direction = 1.0f;   // -1 turns the other way
  bool X = false, Y = false, Z = false;

  void update() override;
};
