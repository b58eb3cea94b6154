// Axis-aligned box by its corners; the one bounding volume of the library.
#pragma once

#include "platform/base/Math.h"

namespace fl::physics {

// Plain value arithmetic on a box whose faces belong to it: boxes that merely touch overlap, and a
// point on a face is contained.
struct Aabb {
  Vec3 min;
  Vec3 max;

  static Aabb fromCenter(Vec3 center, Vec3 halfExtents) { return {center - halfExtents, center + halfExtents}; }

  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 halfExtents() const { return (max - min) * 0.5f; }

  Aabb grown(Vec3 by) const { return {min - by, max + by}; }
  Aabb grown(float by) const { return grown(Vec3{by, by, by}); }
  Aabb merged(const Aabb& o) const { return {Vec3::min(min, o.min), Vec3::max(max, o.max)}; }

  bool overlaps(const Aabb& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y && min.z <= o.max.z &&
           o.min.z <= max.z;
  }
  bool contains(Vec3 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
  }
  // Clamps each axis on its own, so a point inside comes back unchanged. Needs min <= max on every
  // axis, as std::clamp does.
  Vec3 closestPoint(Vec3 p) const {
    return {std::clamp(p.x, min.x, max.x), std::clamp(p.y, min.y, max.y), std::clamp(p.z, min.z, max.z)};
  }
  // Zero inside the box; with max.x = 1, a point level with that face at x = 3 gives 4.
  float distanceSquared(Vec3 p) const { return (p - closestPoint(p)).lengthSquared(); }
};

}  // namespace fl::physics
