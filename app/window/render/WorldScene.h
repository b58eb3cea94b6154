// What the 3-D pass draws this frame: the renderers of active objects, as
// instances grouped by mesh, texture and transparency, culled against the
// view. Pure data, no OpenGL.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/window/render/Mat4.h"
#include "platform/engine/Media.h"

namespace fl {
class Engine;
class Camera;
}

namespace fl::window {

struct Instance {
  Mat4 model;
  Color color;
  float uv[4];  // offset x, y; scale x, y
};

struct BatchKey {
  MeshShape mesh = MeshShape::Box;
  std::string texture;  // empty: plain colour
  bool transparent = false;
  friend bool operator<(const BatchKey& a, const BatchKey& b) {
    return std::tie(a.transparent, a.mesh, a.texture) < std::tie(b.transparent, b.mesh, b.texture);
  }
};

struct View {
  Vec3 eye;
  Vec3 right, up;  // the camera's axes in the world (billboards face the camera)
  Mat4 viewProj;
  float farClip = 500;
  Color background;
};

// The view of a camera for a screen of that aspect.
// referenceAspect: the game's screen; a narrower aspect sees more above and below.
View viewOf(const Camera& camera, float aspect, float referenceAspect = 0);

class WorldScene {
 public:
  // Rebuilt each frame; the instance lists keep their memory.
  void collect(Engine& engine, const View& view);
  const std::map<BatchKey, std::vector<Instance>>& batches() const { return batches_; }
  size_t drawn() const { return drawn_; }
  size_t culled() const { return culled_; }

 private:
  std::map<BatchKey, std::vector<Instance>> batches_;
  size_t drawn_ = 0, culled_ = 0;
};

// Whether a sphere (world centre, radius) can be seen by the clip matrix.
bool sphereVisible(const Mat4& viewProj, Vec3 centre, float radius);

}  // namespace fl::window
