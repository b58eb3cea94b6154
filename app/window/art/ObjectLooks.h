// Which figure the 3-D pass draws for a renderer in place of its simple
// shape, from what its object is to the game: a soldier of the shooter kit,
// a held weapon, a weapon or ammunition lying about, a medkit, a coin, the
// player's car, a truck or a wreck, a crate, a drum, a fence or a tree (by
// the material the scenes give them).
// Anything else keeps its shape; a tall box of brick, concrete or wood is
// drawn as a building (windows, a roof).
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>

#include "app/window/art/Figure.h"
#include "app/window/art/SoldierFigure.h"
#include "platform/engine/Media.h"

namespace fl {
class GameObject;
}

namespace fl::window {

class ObjectLooks {
 public:
  struct Placed {
    Vec3 position;
    Quat rotation;
    Vec3 size;  // the renderer's size times its object's scale
  };
  // True when the object has a figure of its own, added to `out` in world
  // space (nothing added: it is not drawn at all, as a soldier's own
  // rifle, which the soldier's figure holds).
  bool figureOf(const Renderer& r, const Material& m, const Placed& at, double now, Figure& out);
  // How far the view reaches to each side (the tangent of half its width):
  // a narrower view than the game's screen holds the gun further off, so
  // an upright phone sees it no larger across than a wide one.
  void setSideView(float tanHalfWidth) { sideView_ = tanHalfWidth; }
  // Forgets the soldiers not seen since the last call.
  void endFrame();
  // Where the player's held gun has its muzzle this frame, if one is drawn.
  const std::optional<Vec3>& heldMuzzle() const { return heldMuzzle_; }

  // Seconds the held gun takes to settle after a shot.
  static constexpr double kRecoilSeconds = 0.1;

 private:
  struct Track {
    SoldierMotion motion;
    bool seen = false;
  };
  std::unordered_map<const GameObject*, Track> soldiers_;
  std::optional<Vec3> heldMuzzle_, nextMuzzle_;
  float sideView_ = kWideSideView;
  // The player's camera on the game's screen: 65 degrees high, 16:9.
  static constexpr float kWideSideView = 1.133f;
};

// A box the shader dresses as a building: tall and wide enough, of a
// walling material.
bool looksLikeBuilding(MeshShape mesh, const Material& m, Vec3 size);

}  // namespace fl::window
