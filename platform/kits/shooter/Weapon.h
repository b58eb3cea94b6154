// A weapon of the shooter kit, one object per weapon under the player's gun
// parent. The player can only use a weapon that is owned.
#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace fl::kits {

class Weapon : public Component {
 public:
  bool owned = false;
  std::string weaponName;  // shown to the player
};

}  // namespace fl::kits
