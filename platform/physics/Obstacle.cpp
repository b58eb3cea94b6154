/*
 * Collects the obstacles near a move and runs sweeps and overlap tests on them, choosing the
 * capsule or the rounded-box routine by isCapsule.
 */
#include "platform/physics/Obstacle.h"

namespace fl::physics::detail {

std::optional<SweepHit> Obstacle::sweep(Vec3 p, Vec3 dir, float maxDistance) const {
  return isCapsule ? sweepCapsule(p, dir, a, b, rounding, maxDistance)
                   : sweepRoundedBox(p, dir, box, rounding, maxDistance);
}

std::optional<Penetration> Obstacle::penetration(Vec3 p) const {
  return isCapsule ? penetrationCapsule(p, a, b, rounding) : penetrationRoundedBox(p, box, rounding);
}

void gatherObstacles(const WorldState& world, const Body& body, const Aabb& region, std::vector<Obstacle>& out) {
  out.clear();
  // The mover's radius and skin go into each obstacle's rounding, so its centre can be tested as a
  // bare point and still stop a skin width short.
  float reach = body.radius + body.skinWidth;
  Vec3 stretch{0, body.halfSegment, 0};
  // A box matters when its stretched, rounded form reaches into the region.
  Aabb boxRegion = region.grown(Vec3{reach, reach + body.halfSegment, reach});
  world.staticTree().query(boxRegion, [&](uint32_t i) {
    const StaticBox& s = world.statics[i];
    if ((s.layer & body.collisionMask) == 0) return;
    out.push_back({s.id, false, s.bounds().grown(stretch), {}, {}, reach});
  });
  // The same growth applies to another body's bounds.
  world.bodyBounds.query(boxRegion, [&](uint32_t i) {
    const Body& other = world.bodies[i];
    if (other.id == body.id || (other.layer & body.collisionMask) == 0) return;
    Vec3 half{0, body.halfSegment + other.halfSegment, 0};
    // With two default bodies (radius 0.4, height 1.8, skin 0.02) the half segments add up to 1.0
    // and the rounding is 0.42 + 0.4 = 0.82.
    out.push_back({other.id, true, {}, other.position - half, other.position + half, reach + other.radius});
  });
}

}  // namespace fl::physics::detail
