// What the shooter kit (and anything else that plays) reads from the
// touch-input kit. Axes come from the engine's input, where the stick and
// the look pad write them; buttons are found among the scene's active
// TouchButton components by their control name.
//
//   fl::kits::touch::ButtonLink fire{fl::kits::touch::control::Fire};
//   if (fire.wentDown(engine())) shoot();
//   Vec2 move = fl::kits::touch::movement(engine());
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/kits/touch/AxisFeed.h"
#include "platform/kits/touch/TouchButton.h"

namespace fl::kits::touch {

// Control names as the touch-control scenes give them.
namespace control {
inline constexpr std::string_view Fire = "Fire", Zoom = "Zoom", GunChange = "GunChange", GunPickup = "GunPickup",
                                  GunDrop = "GunDrop", Jump = "Jump", Movement = "Movement", Reload = "Reload",
                                  Run = "Run", Crouch = "Crouch", Gernade = "Gernade";
}  // namespace control

// Movement: "Horizontal" and "Vertical", -1..1 each.
Vec2 movement(Engine& engine);
// Look: "Mouse X" and "Mouse Y", this frame's swipe.
Vec2 look(Engine& engine);

// The first active, enabled button with that control name, or null.
TouchButton* findButton(Engine& engine, std::string_view controlName);

// A button found once and kept while it stays active and enabled; looked up
// again when it is gone (a new scene, a switched HUD). Absent reads as up.
class ButtonLink {
 public:
  explicit ButtonLink(std::string_view controlName) : name_(controlName) {}
  TouchButton* get(Engine& engine);
  bool held(Engine& engine) {
    TouchButton* b = get(engine);
    return b && b->held();
  }
  bool wentDown(Engine& engine) {
    TouchButton* b = get(engine);
    return b && b->wentDown();
  }

 private:
  std::string name_;
  Ref<TouchButton> cached_;
};

}  // namespace fl::kits::touch
