// A weapon or ammunition lying in the level (the one a dead soldier drops,
// the one the player drops). The player takes it with GunPickup when it
// lies within reach. It falls to the ground it was dropped over.
//
// `weapon` names a weapon object under the player's gun parent ("AK47",
// "Shotgun" ...): the player gets that weapon for this run (if not owned)
// or its ammunition (if owned). Empty: ammunition for the weapon in hand,
// or, when that one needs none, for the first owned weapon that does.
#pragma once

#include <string>

#include "platform/engine/Behaviour.h"

namespace fl::kits {

class WeaponPickup : public Behaviour {
 public:
  std::string weapon;
  int ammo = 30;  // rounds it gives
  float restHeight = 0.15f;  // above the ground it falls to

  bool settled() const { return settled_; }

  void update() override;

 private:
  bool settled_ = false;
};

}  // namespace fl::kits
