// The trigger step: which enabled bodies overlap which enabled triggers now.
// Each body's bounds query the trigger grid, so the cost follows the bodies
// and the volumes near them, not bodies x triggers, and stays flat per body
// as a level grows.
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Sweep.h"

namespace fl::physics {
namespace {

// Strict overlap: a body just touching a volume is not in it.
bool inside(const detail::Trigger& trigger, const detail::Body& body) {
  if (trigger.shape == TriggerShape::Sphere) {
    return penetrationCapsule(trigger.center, body.segmentBottom(), body.segmentTop(), trigger.radius + body.radius)
        .has_value();
  }
  Aabb box = Aabb::fromCenter(trigger.center, trigger.halfExtents).grown(Vec3{0, body.halfSegment, 0});
  return penetrationRoundedBox(body.position, box, body.radius).has_value();
}

}  // namespace

void PhysicsWorld::step() {
  overlaps_.clear();
  const TriggerGrid& grid = state_.triggerGrid();
  for (const detail::Body& body : state_.bodies) {
    if (!body.enabled) continue;
    grid.query(body.bounds(), [&](uint32_t t) {
      const detail::Trigger& trigger = state_.triggers[t];
      if ((trigger.bodyMask & body.layer) != 0 && inside(trigger, body)) overlaps_.push_back({trigger.id, body.id});
    });
  }
  tracker_.update(overlaps_);
}

}  // namespace fl::physics
