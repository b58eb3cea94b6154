// What the player asks for in one frame, read from the touch-input kit: the
// movement stick and look pad axes, and the on-screen buttons (or the keys
// that work them). Held controls read as held; the others count in the
// frame they went down.
#pragma once

#include "platform/base/Math.h"
#include "platform/kits/touch/TouchInput.h"

namespace fl::kits {

struct PlayerCommands {
  Vec2 move;  // "Horizontal", "Vertical": -1..1, relative to the heading
  Vec2 look;  // "Mouse X", "Mouse Y": this frame's swipe
  bool fire = false, run = false;  // held
  bool jump = false, crouch = false, zoom = false, reload = false, change = false, pickUp = false, drop = false,
       grenade = false;  // went down this frame
};

class PlayerControls {
 public:
  PlayerCommands read(Engine& engine);

 private:
  touch::ButtonLink fire_{touch::control::Fire}, run_{touch::control::Run}, jump_{touch::control::Jump},
      crouch_{touch::control::Crouch}, zoom_{touch::control::Zoom}, reload_{touch::control::Reload},
      change_{touch::control::GunChange}, pickUp_{touch::control::GunPickup}, drop_{touch::control::GunDrop},
      grenade_{touch::control::Gernade};
};

}  // namespace fl::kits
