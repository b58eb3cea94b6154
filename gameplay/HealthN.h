// A health pickup: heals a hurt player by healthToAdd and goes, also when
// the player was at full health.
#pragma once

#include "platform/engine/Behaviour.h"

class HealthN : public fl::Behaviour {
 public:
  float healthToAdd = 50;

  void onTriggerEnter(fl::GameObject& other) override;
};
