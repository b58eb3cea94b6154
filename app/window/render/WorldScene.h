// What the 3-D pass draws this frame: the renderers of active objects, as
// instances grouped by mesh, texture and transparency, culled against the
// view. Pure data, no OpenGL.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/window/art/Figure.h"
#include "app/window/art/ObjectLooks.h"
#include "app/window/art/Surroundings.h"
#include "app/window/render/Mat4.h"
#include "app/window/render/MeshData.h"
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
  bool casts = true;  // into the shadow map
};

struct BatchKey {
  MeshId mesh = MeshShape::Box;
  std::string texture;  // empty: plain colour
  bool transparent = false;
  SurfaceStyle style = SurfaceStyle::Plain;  // each style is drawn by a shader of its own
  // Floors, drawn after what stands on them: a software renderer then skips
  // shading the floor where something covers it.
  bool underlay = false;
  friend bool operator<(const BatchKey& a, const BatchKey& b) {
    return std::tie(a.transparent, a.underlay, a.style, a.mesh, a.texture) <
           std::tie(b.transparent, b.underlay, b.style, b.mesh, b.texture);
  }
};

struct View {
  Vec3 eye;
  Vec3 right, up, forward;  // the camera's axes in the world (billboards face the camera)
  Mat4 viewProj;
  float tanHalfFov = 0.6f, aspect = 16.0f / 9.0f;  // of the vertical field of view
  float farClip = 500;
  Color background;
};

// Where the sunlight comes from (towards the sun), for lighting and shadows.
inline Vec3 sunDirection() { return Vec3{0.35f, 0.85f, -0.4f}.normalized(); }

// The view of a camera for a screen of that aspect.
// referenceAspect: the game's screen; a narrower aspect sees more above and below.
View viewOf(const Camera& camera, float aspect, float referenceAspect = 0);

class WorldScene {
 public:
  using Batch = std::pair<const BatchKey, std::vector<Instance>>;
  // Rebuilt each frame; the instance lists keep their memory. Renderers
  // drawn as figures (soldiers, guns, vehicles, props) count as one each.
  void collect(Engine& engine, const View& view);
  const std::map<BatchKey, std::vector<Instance>>& batches() const { return batches_; }
  // The batches with anything in them, in the order they are drawn: the
  // opaque ones by their nearest instance, near to far (a software renderer
  // skips shading what an earlier draw already hides), then floors, then
  // the see-through ones.
  const std::vector<const Batch*>& drawOrder() const { return drawOrder_; }
  size_t drawn() const { return drawn_; }
  size_t culled() const { return culled_; }
  // Where the player's gun has its muzzle, when one is drawn.
  const std::optional<Vec3>& heldMuzzle() const { return looks_.heldMuzzle(); }
  const Surroundings& surroundings() const { return surroundings_; }

 private:
  void addFigure();
  std::map<BatchKey, std::vector<Instance>> batches_;
  std::vector<const Batch*> drawOrder_;
  size_t drawn_ = 0, culled_ = 0;
  ObjectLooks looks_;
  Surroundings surroundings_;
  Figure figure_;
};

// Whether a sphere (world centre, radius) can be seen by the clip matrix.
bool sphereVisible(const Mat4& viewProj, Vec3 centre, float radius);

}  // namespace fl::window
