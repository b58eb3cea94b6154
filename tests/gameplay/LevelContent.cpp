/*
 * Turns the colliders and trigger volumes of a level into world boxes and answers questions about
 * them. The boxes come from position, size and scale alone: rotation is not applied, and the
 * centre offset is added unscaled.
 */
#include "tests/gameplay/LevelContent.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace gameplay_test::content {

namespace {
// Mirrored objects have negative scale, which would swap a box's min and max: size 2 at scale -3
// must give a half extent of 3, not -3.
fl::Vec3 absScale(const fl::GameObject& o) {
  fl::Vec3 s = o.lossyScale();
  return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}
}  // namespace

bool isUnder(const fl::GameObject& o, const fl::GameObject& ancestor) {
  for (const fl::GameObject* p = &o; p; p = p->parent())
    if (p == &ancestor) return true;
  return false;
}

Aabb boxOf(const fl::BoxCollider& c) {
  const fl::Vec3 centre = c.gameObject().position() + c.center;
  const fl::Vec3 half = fl::Vec3::scale(c.size, absScale(c.gameObject())) * 0.5f;
  return {centre - half, centre + half};
}

Aabb boxOf(const fl::TriggerVolume& t) {
  const fl::Vec3 centre = t.gameObject().position() + t.center;
  const fl::Vec3 s = absScale(t.gameObject());
  // A sphere grows by its largest axis scale: radius 2 at scale (1, 3, 1) gives a half extent of 6
  // on every axis.
  const fl::Vec3 half = t.shape == fl::TriggerShape::Sphere
                            ? fl::Vec3::one() * (t.radius * std::max(s.x, std::max(s.y, s.z)))
                            : fl::Vec3::scale(t.size, s) * 0.5f;
  return {centre - half, centre + half};
}

std::vector<Aabb> solids(const fl::GameObject& root) {
  std::vector<Aabb> out;
  for (const fl::BoxCollider* c : below<fl::BoxCollider>(root)) out.push_back(boxOf(*c));
  return out;
}

Aabb bounds(const std::vector<Aabb>& boxes) {
  if (boxes.empty()) throw std::invalid_argument("no boxes to bound");
  // Starts from a real box, as a zeroed one would wrongly pull the origin into the result.
  Aabb b = boxes.front();
  for (const Aabb& x : boxes) {
    b.min = {std::min(b.min.x, x.min.x), std::min(b.min.y, x.min.y), std::min(b.min.z, x.min.z)};
    b.max = {std::max(b.max.x, x.max.x), std::max(b.max.y, x.max.y), std::max(b.max.z, x.max.z)};
  }
  return b;
}

// With tops at 0 and 2, a point at height 1.5 gets 0 and one at 2 gets 2. The 0.001 margin keeps a
// floor that rounding puts just above the point.
std::optional<float> floorBelow(const std::vector<Aabb>& boxes, fl::Vec3 p) {
  std::optional<float> top;
  for (const Aabb& b : boxes)
    if (b.containsXZ(p) && b.max.y <= p.y + 1e-3f && (!top || b.max.y > *top)) top = b.max.y;
  return top;
}

Aabb zoneBox(const fl::Component& zone) {
  const auto* volume = zone.gameObject().getComponent<fl::TriggerVolume>();
  if (!volume) throw std::runtime_error(zone.gameObject().path() + " has no trigger volume");
  return boxOf(*volume);
}

}  // namespace gameplay_test::content
