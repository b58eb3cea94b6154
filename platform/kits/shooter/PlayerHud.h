// The play screen's readouts of the player on foot: a health bar and label,
// the weapon in hand, its rounds (magazine / reserve; the magazine alone for
// an unlimited reserve, "RELOADING" while reloading) and the grenades left.
// It follows whichever player of the shooter kit is active; every readout
// is optional (unset: not shown), so a layout shows what it has room for.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Widgets.h"

namespace fl::kits {

class PlayerHud : public Behaviour {
 public:
  Ref<Image> healthBar;  // fill: hit points over the maximum
  Ref<Text> healthText;
  Ref<Text> weaponText;
  Ref<Text> ammoText;
  Ref<Text> grenadeText;

  void update() override;
};

}  // namespace fl::kits
