// The weapon shop's purchases: a price passed by a buy control selects the
// gun, is taken from the coin balance and marks the gun owned. Also keeps the
// balance from staying below 0.
#pragma once

#include "platform/engine/Behaviour.h"

class DeductionMoney : public fl::Behaviour {
 public:
  fl::Ref<fl::GameObject> GunPanel;  // purchases only while it is shown
  bool isGunPanel = false;           // GunPanel shown at the last frame's update
  int coin = 0;                      // balance being worked on by a purchase

  void update() override;
  void DeductCoin(int value);
};
