// What a moving body can bump into, seen from its centre (Sweep.h explains
// the reduction): a static box stretched by the body's half segment, or
// another body's capsule lengthened by it, both rounded by the two radii
// plus the mover's skin width. The mover gathers the few obstacles near a
// move once, then sweeps only those.
#pragma once

#include <optional>
#include <vector>

#include "platform/physics/Sweep.h"
#include "platform/physics/WorldState.h"

namespace fl::physics::detail {

struct Obstacle {
  ShapeId id;
  bool isCapsule = false;
  Aabb box;    // the rounded box's core, when !isCapsule
  Vec3 a, b;   // the capsule's segment, when isCapsule
  float rounding = 0;

  std::optional<SweepHit> sweep(Vec3 p, Vec3 dir, float maxDistance) const;
  std::optional<Penetration> penetration(Vec3 p) const;
};

// Replaces `out` with the obstacles `body` collides with (its collisionMask,
// enabled, not itself) that could matter while its centre stays in `region`.
void gatherObstacles(const WorldState& world, const Body& body, const Aabb& region, std::vector<Obstacle>& out);

}  // namespace fl::physics::detail
