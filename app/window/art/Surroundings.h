// The world beyond a level's edge, so no level ends in the void: its ground
// (or its water, when it has a sea, a harbour or a river) carried on out to
// the horizon, a ring of hills far off, and pines outside its bounds where
// the ground is grass or earth. Surveyed from the renderers drawn each
// frame; nothing of it has a collider. Pure data, no OpenGL.
#pragma once

#include "app/window/art/Figure.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Media.h"

namespace fl::window {

struct View;

class Surroundings {
 public:
  // Surfaces at least this big (square metres) count as a level's ground, its water.
  static constexpr float kGroundArea = 300;
  static constexpr float kWaterArea = 1000;

  void begin();
  // One renderer of the level, its world middle and extent.
  void note(MeshShape mesh, const Material& m, Vec3 centre, Vec3 size, Quat rotation);
  // Nothing to add without a ground or water (a menu, a test scene).
  bool found() const { return horizon() != nullptr; }
  // Height of the surface carried to the horizon.
  float horizonHeight() const;
  // The horizon's ground, hills and trees, for that view.
  void emit(Figure& out, const View& view) const;

 private:
  struct Surface {
    float area = 0, top = 0;
    const Material* material = nullptr;
    Vec3 lo, hi;  // its extent
  };
  const Surface* horizon() const;
  static void horizonGround(Figure& out, const Surface& s, const View& view);
  Surface ground_, water_;
  Vec3 lo_, hi_;
  bool any_ = false;
};

}  // namespace fl::window
