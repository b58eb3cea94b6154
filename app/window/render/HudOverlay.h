// The head-up display the window draws over the first-person view while
// the player is on foot and the controls are up: the crosshair (its gap
// opens while moving and firing, a ring flashes on it when a shot lands),
// the health bar (green to red with the hit points, flashing when hit),
// the magazine and reserve over Fire with their caption (red "LOW AMMO"
// when low, "RELOADING" with its progress), an
// arrow at the edge towards the last attacker, a short kill message
// with the coins it earned, and the nearest objective marked in the world
// with its distance (held at the screen's edge while out of sight). Pure data: it reads the game and the shot
// effects, keeps what it needs between frames, and hands the UI pass
// items in display units, placed on the layout as the controls are.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/window/render/UiScene.h"
#include "app/window/render/WorldScene.h"
#include "platform/engine/ScreenLayout.h"
#include "platform/engine/Widgets.h"

namespace fl {
class Engine;
}

namespace fl::window {

// What the display shows this frame (tests read it as well as the picture).
struct HudState {
  bool shown = false;
  float health = 1;      // hit points over the maximum, 0..1
  float hitFlash = 0;    // 1 just hit, fading to 0
  float spread = 0;      // 0 still, 1 moving and firing
  float hitMarker = 0;   // 1 a shot just landed, fading to 0
  std::optional<float> attackFrom;  // radians clockwise from straight ahead, while the arrow shows
  float attackAlpha = 0;
  std::string ammo;      // magazine and reserve, "12 / 48", "12 / ∞"; empty: no weapon
  bool lowAmmo = false;  // a quarter of the magazine or less
  std::optional<float> reload;  // 0..1 of the way through a reload, while one runs
  std::string killMessage;
  float killAlpha = 0;
  std::optional<Vec3> objective;  // the nearest objective on the minimap, where it stands
  float objectiveDistance = 0;    // metres on the ground
};

// Where a world point shows on a display of `display` units through the
// view's clip matrix, and whether it is in sight; a point out of sight or
// behind the eye is held `inset` units inside the display's edge, on the
// side it lies towards.
struct ScreenMark {
  Vec2 at;
  bool inSight = false;
};
ScreenMark markOnScreen(const Mat4& viewProj, Vec3 world, Vec2 display, float inset);

class HudOverlay {
 public:
  // Reads this frame's state; call once a frame, after the game's frame.
  const HudState& update(Engine& engine);
  const HudState& state() const { return state_; }
  // The items to draw, over the widgets; the objective's marker needs the view.
  std::vector<UiItem> items(const ScreenLayout& layout, const View* view = nullptr) const;

  // Where the readouts sit on the reference screen (placed like the
  // controls): the health bar under the counters at the top left; the
  // rounds' panel just over the fire control, wherever that is drawn,
  // in the gap below the reload and zoom controls.
  static constexpr float kHealthLeft = 20, kHealthBottom = 530, kHealthWidth = 200, kHealthHeight = 22;
  static constexpr float kAmmoOverFire = 4, kAmmoWidth = 256, kAmmoHeight = 42;

 private:
  HudState state_;
  Ref<RectWidget> fire_;  // the fire control's picture, which the rounds follow
  uint64_t seenSerial_ = 0;
  double lastHitAt_ = -1e9, lastLandedAt_ = -1e9, lastShotAt_ = -1e9, lastAttackAt_ = -1e9, lastKillAt_ = -1e9;
  Vec3 attacker_{};
  int kills_ = -1;
  int coinsBeforeKill_ = 0, coinsLastFrame_ = 0;
  float spread_ = 0;
  Vec3 lastPosition_{};
  bool havePosition_ = false;
};

}  // namespace fl::window
