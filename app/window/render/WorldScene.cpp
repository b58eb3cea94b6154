/*
 * Turns the engine's renderers into sorted instance lists for one frame of the 3-D pass. A View is
 * computed first and handed to collect, which culls against it, turns each remaining renderer into
 * a figure's parts or a single instance, and files both under a BatchKey. The batches live on in
 * the map between frames and drawOrder_ holds pointers into it, so that list is rebuilt after the
 * batches are filled and sorted. figure_ is one shared scratch buffer, emptied into the batches by
 * addFigure after each use.
 */
#include "app/window/render/WorldScene.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"

namespace fl::window {

View viewOf(const Camera& camera, float aspect, float referenceAspect) {
  const GameObject& o = camera.gameObject();
  // Near stays above zero and far beyond near, so the projection's depth range cannot collapse
  // into a division by zero.
  const float nearClip = std::max(camera.nearClip, 0.01f);
  const float farClip = std::max(camera.farClip, nearClip + 0.1f);
  float fov = std::clamp(camera.fieldOfView, 1.0f, 179.0f);
  if (referenceAspect > 0 && aspect > 0 && aspect < referenceAspect) {
    // Narrower than the game's screen: open the vertical view half way (in
    // tangent, geometrically) towards the side view the screen had, so a
    // tall window still sees what is beside the crosshair.
    const float half = std::tan(fov * 3.14159265f / 360.0f) * std::sqrt(referenceAspect / aspect);
    // For example, a 60 degree view on a screen four times narrower than the reference has tan 30°
    // = 0.577 doubled to 1.155, which opens it to about 98 degrees.
    fov = std::clamp(std::atan(half) * 360.0f / 3.14159265f, 1.0f, 179.0f);
  }
  View v;
  v.eye = o.position();
  v.right = o.rotation() * Vec3::right();
  v.up = o.rotation() * Vec3::up();
  v.forward = o.rotation() * Vec3::forward();
  v.tanHalfFov = std::tan(fov * kDegToRad * 0.5f);
  v.aspect = aspect;
  v.viewProj = Mat4::perspective(fov, aspect, nearClip, farClip) * Mat4::view(v.eye, o.rotation());
  v.farClip = farClip;
  v.background = camera.background;
  return v;
}

bool sphereVisible(const Mat4& m, Vec3 c, float r) {
  // Gribb-Hartmann planes: row 3 plus or minus rows 0, 1, 2.
  for (int row = 0; row < 3; ++row)
    for (int sign = -1; sign <= 1; sign += 2) {
      float a = m.at(3, 0) + sign * m.at(row, 0), b = m.at(3, 1) + sign * m.at(row, 1);
      float cc = m.at(3, 2) + sign * m.at(row, 2), d = m.at(3, 3) + sign * m.at(row, 3);
      const float len = std::sqrt(a * a + b * b + cc * cc);
      // The planes are not unit length, so the distance is divided by len; a plane without a
      // direction cannot reject anything and is skipped.
      if (len <= 0) continue;
      // Rejects only a sphere wholly behind one plane. One just outside a corner of the view can
      // still pass, which costs a draw but loses nothing visible.
      if ((a * c.x + b * c.y + cc * c.z + d) / len < -r) return false;
    }
  return true;
}

namespace {
float distance2(const Instance& i, Vec3 eye) {
  const Vec3 p{i.model.m[12], i.model.m[13], i.model.m[14]};
  return (p - eye).lengthSquared();
}
}  // namespace

void WorldScene::collect(Engine& engine, const View& view) {
  // Emptied batches keep their keys and memory, so the map can hold empty lists; they are filtered
  // out when drawOrder_ is built.
  for (auto& [_, list] : batches_) list.clear();
  drawn_ = culled_ = 0;
  surroundings_.begin();
  looks_.setSideView(view.tanHalfFov * view.aspect);
  const double now = engine.time().time;
  const Material plain;
  for (Renderer* r : engine.findObjectsOfType<Renderer>()) {
    if (!r->visible || !r->isActiveAndEnabled()) continue;
    const GameObject& o = r->gameObject();
    const Vec3 scale = Vec3::scale(o.lossyScale(), r->size);
    const Vec3 pos = o.position();
    // Half the box's diagonal encloses it at any rotation: a 2 by 3 by 6 box has a diagonal of 7
    // and a radius of 3.5.
    const float radius = 0.5f * scale.length();
    if (radius <= 0) continue;
    const Material* m = r->current();
    if (!m) m = &plain;
    if (m->color.a <= 0) continue;
    const Quat rotation = o.rotation();
    // Noted before the cull, so what surroundings_ learns does not depend on which way the camera
    // looks.
    surroundings_.note(r->mesh, *m, pos, scale, rotation);
    if (!sphereVisible(view.viewProj, pos, radius)) {
      ++culled_;
      continue;
    }
    ++drawn_;
    if (looks_.figureOf(*r, *m, {pos, rotation, scale}, now, figure_)) {
      addFigure();
      continue;
    }
    const bool transparent = m->color.a < 0.999f;
    // A level's floor (its top at the ground, y 0 or below) only takes
    // shadows: it has nothing below to cast on.
    const bool floor = scale.x * scale.z >= Surroundings::kGroundArea && pos.y + scale.y / 2 <= 0.25f;
    BatchKey key{r->mesh, m->texture, transparent,
                 looksLikeBuilding(r->mesh, *m, scale) ? SurfaceStyle::Building : SurfaceStyle::Plain, floor};
    batches_[key].push_back({Mat4::trs(pos, rotation, scale), m->color,
                             {m->textureOffset.x, m->textureOffset.y, m->textureScale.x, m->textureScale.y}, !floor});
  }
  looks_.endFrame();
  surroundings_.emit(figure_, view);
  addFigure();
  // Near to far: hidden fragments then fail the depth test early.
  for (auto& [key, list] : batches_) {
    // Blending needs what lies behind to be drawn first, so see-through instances run far to near
    // instead.
    if (key.transparent) {
      std::sort(list.begin(), list.end(), [&](const Instance& a, const Instance& b) {
        return distance2(a, view.eye) > distance2(b, view.eye);
      });
    } else {
      std::sort(list.begin(), list.end(), [&](const Instance& a, const Instance& b) {
        return distance2(a, view.eye) < distance2(b, view.eye);
      });
    }
  }
  drawOrder_.clear();
  for (const Batch& b : batches_)
    if (!b.second.empty()) drawOrder_.push_back(&b);
  // front() is the nearest instance because opaque lists were just sorted that way, and empty
  // batches are already gone. Transparent and floor batches all return 0, so the stable sort
  // leaves them in key order.
  const auto nearest = [&](const Batch* b) {
    return b->first.transparent || b->first.underlay ? 0.0f : distance2(b->second.front(), view.eye);
  };
  std::stable_sort(drawOrder_.begin(), drawOrder_.end(), [&](const Batch* a, const Batch* b) {
    if (a->first.transparent != b->first.transparent) return b->first.transparent;
    if (a->first.underlay != b->first.underlay) return b->first.underlay;
    return nearest(a) < nearest(b);
  });
}

// Must run before the batches are sorted, since it appends to them and may create new ones.
void WorldScene::addFigure() {
  for (const Part& p : figure_.parts) {
    auto& list = batches_[BatchKey{p.mesh, std::string(p.texture), p.color.a < 0.999f, p.style, p.underlay}];
    list.push_back({p.model, p.color, {p.uvOffset[0], p.uvOffset[1], 1, 1}, p.style != SurfaceStyle::Unshadowed});
  }
  figure_.clear();
}

}  // namespace fl::window
