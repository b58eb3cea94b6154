// Keyboard speed keys: the first of the four keys, in field order, that went
// down in this frame sets the engine's time scale (frozen, very slow, slow,
// normal). Keys held from an earlier frame do nothing.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Input.h"

class KeyPressPaused : public fl::Behaviour {
 public:
  int motionSlow0 = fl::key::Digit7;   // time scale 0.0
  int motionSlow1 = fl::key::Digit8;   // 0.05
  int motionMedium = fl::key::Digit9;  // 0.3
  int motionFast = fl::key::Digit0;    // 1.0

  void update() override;
};
