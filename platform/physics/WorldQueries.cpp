// Ray casts, line of sight and overlap queries. Static boxes and triggers
// are found through their trees, bodies through their bounds index.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Sweep.h"

namespace fl::physics {
namespace {

// Scales to length 1, so distances along the ray come out in world units: (0, 0, 5) becomes (0, 0,
// 1), and a maxDistance of 10 then means 10 units, not 50. The finite check comes first because a
// NaN length would pass the zero test.
Vec3 unitDirection(Vec3 dir) {
  requireFinite(dir, "ray direction");
  float len = dir.length();
  if (len <= 1e-12f) throw std::invalid_argument("physics: ray direction must not be zero");
  return dir / len;
}

// Whether the ray can come within `reach` of `centre` before maxDistance.
bool rayPassesNear(Vec3 origin, Vec3 dir, float maxDistance, Vec3 centre, float reach) {
  // The dot product is the distance along the ray to the point nearest `centre`, clamped to the
  // part that is cast. From the origin along +x with maxDistance 10, a centre at (14, 1, 0) gives
  // 14, clamped to 10; the squared gap is 16 + 1 = 17, so a reach of 2 (squared 4) misses.
  float along = std::clamp((centre - origin).dot(dir), 0.0f, maxDistance);
  return (origin + dir * along - centre).lengthSquared() <= reach * reach;
}

std::optional<SweepHit> rayVsTrigger(Vec3 origin, Vec3 dir, float maxDistance, const detail::Trigger& t) {
  if (t.shape == TriggerShape::Sphere) return sweepSphere(origin, dir, t.center, t.radius, maxDistance);
  // A rounding radius of 0 sweeps against the plain box.
  return sweepRoundedBox(origin, dir, t.bounds(), 0, maxDistance);
}

}  // namespace

std::optional<RayHit> PhysicsWorld::raycast(Vec3 origin, Vec3 dir, float maxDistance, uint32_t layerMask,
                                            ShapeId ignore, QueryTriggers triggers) const {
  requireFinite(origin, "ray origin");
  Vec3 unit = unitDirection(dir);
  // NaN needs its own test, as `NaN < 0` is false. Infinity is accepted and means an unlimited
  // ray.
  if (std::isnan(maxDistance) || maxDistance < 0) {
    throw std::invalid_argument("physics: ray maxDistance must be zero or more");
  }
  return castRay(origin, unit, maxDistance, layerMask, ignore, {}, triggers);
}

bool PhysicsWorld::lineOfSight(Vec3 a, Vec3 b, uint32_t layerMask, ShapeId ignoreA, ShapeId ignoreB) const {
  requireFinite(a, "line of sight start");
  requireFinite(b, "line of sight end");
  Vec3 d = b - a;
  float len = d.length();
  // Points this close count as visible, and returning here avoids dividing by a length near zero.
  if (len <= 1e-6f) return true;
  return !castRay(a, d / len, len, layerMask, ignoreA, ignoreB, QueryTriggers::Ignore);
}

// Expects a unit `dir` and checked arguments; both callers see to that. Statics, bodies and
// triggers are tried in that order and share `best` and `limit`, so each hit shortens the ray for
// whatever follows.
std::optional<RayHit> PhysicsWorld::castRay(Vec3 origin, Vec3 dir, float maxDistance, uint32_t layerMask,
                                            ShapeId ignoreA, ShapeId ignoreB, QueryTriggers triggers) const {
  std::optional<RayHit> best;
  float limit = maxDistance;
  auto skip = [&](ShapeId id, uint32_t layer, bool enabled) {
    return !enabled || (layer & layerMask) == 0 || id == ignoreA || id == ignoreB;
  };
  // Keeps the nearest; of two at the same distance, the first found.
  auto offer = [&](ShapeId id, uint64_t userData, const std::optional<SweepHit>& hit) {
    // A shape that already contains the origin does not block the ray.
    if (!hit || hit->startedInside) return;
    // The first hit may lie exactly at maxDistance; later ones must be strictly nearer. With a
    // limit of 10, a static box at 10 is kept and a body also at 10 is then refused.
    if (best ? hit->distance >= limit : hit->distance > limit) return;
    best = RayHit{id, origin + dir * hit->distance, hit->normal, hit->distance, userData};
    limit = hit->distance;
  };

  state_.staticTree().raycast(origin, dir, maxDistance, [&](uint32_t i, float& reach) {
    const detail::StaticBox& s = state_.statics[i];
    if (skip(s.id, s.layer, s.enabled)) return;
    offer(s.id, s.userData, sweepRoundedBox(origin, dir, s.bounds(), 0, limit));
    // Passes the shortened limit back to the tree's walk.
    reach = limit;
  });
  // The body index is queried with a box, here the one spanning the ray up to the nearest static
  // hit. The cap keeps an infinite limit from making NaN: 0 * infinity on an axis the ray does not
  // move along.
  Vec3 end = origin + dir * std::min(limit, 1e30f);
  state_.bodyBounds.query({Vec3::min(origin, end), Vec3::max(origin, end)}, [&](uint32_t i) {
    const detail::Body& b = state_.bodies[i];
    if (skip(b.id, b.layer, b.enabled)) return;
    // A long diagonal ray has a box full of bodies far from it, so a cheap test against the sphere
    // enclosing the capsule comes before the full sweep.
    if (!rayPassesNear(origin, dir, limit, b.position, b.radius + b.halfSegment)) return;
    offer(b.id, b.userData, sweepCapsule(origin, dir, b.segmentBottom(), b.segmentTop(), b.radius, limit));
  });
  if (triggers == QueryTriggers::Include) {
    state_.triggerTree().raycast(origin, dir, maxDistance, [&](uint32_t i, float& reach) {
      const detail::Trigger& t = state_.triggers[i];
      if (skip(t.id, t.layer, t.enabled)) return;
      offer(t.id, t.userData, rayVsTrigger(origin, dir, limit, t));
      reach = limit;
    });
  }
  return best;
}

std::vector<ShapeId> PhysicsWorld::overlapSphere(Vec3 center, float radius, uint32_t layerMask,
                                                 QueryTriggers triggers) const {
  requireFinite(center, "sphere centre");
  requireFinite(radius, "sphere radius");
  if (radius < 0) throw std::invalid_argument("physics: sphere radius must not be negative");
  std::vector<ShapeId> found;
  Aabb region = Aabb::fromCenter(center, {radius, radius, radius});

  state_.staticTree().query(region, [&](uint32_t i) {
    const detail::StaticBox& s = state_.statics[i];
    // No enabled test is needed, since the tree is built from enabled boxes only.
    if ((s.layer & layerMask) && penetrationRoundedBox(center, s.bounds(), radius)) found.push_back(s.id);
  });
  state_.bodyBounds.query(region, [&](uint32_t i) {
    const detail::Body& b = state_.bodies[i];
    // Adding the radii turns sphere against capsule into point against a fatter capsule: 0.5 and 2
    // make 2.5.
    if ((b.layer & layerMask) && penetrationCapsule(center, b.segmentBottom(), b.segmentTop(), b.radius + radius)) {
      found.push_back(b.id);
    }
  });
  if (triggers == QueryTriggers::Include) {
    state_.triggerTree().query(region, [&](uint32_t i) {
      const detail::Trigger& t = state_.triggers[i];
      if ((t.layer & layerMask) == 0) return;
      // A capsule whose two ends coincide is a sphere.
      bool touching = t.shape == TriggerShape::Sphere ? penetrationCapsule(center, t.center, t.center, t.radius + radius).has_value()
                                                       : penetrationRoundedBox(center, t.bounds(), radius).has_value();
      if (touching) found.push_back(t.id);
    });
  }
  // Sorting by index makes the result independent of the order in which the shapes were visited.
  std::sort(found.begin(), found.end(), [](ShapeId a, ShapeId b) { return a.index < b.index; });
  return found;
}

}  // namespace fl::physics
