// A coin pickup: the player touching it is paid through the coin pickups'
// singleton, and the pickup goes.
#pragma once

#include "platform/engine/Behaviour.h"

class PickupScore : public fl::Behaviour {
 public:
  void onTriggerEnter(fl::GameObject& other) override;
};
