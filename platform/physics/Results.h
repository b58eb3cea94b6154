// What the world hands back: trigger events, ray hits, move outcomes.
#pragma once

#include <cstdint>

#include "platform/base/Math.h"
#include "platform/physics/ShapeId.h"

namespace fl::physics {

// One change of overlap between a trigger and a body, found by step(). An
// exit may name a trigger or body that has since been destroyed: that id is
// then invalid, but still tells the receiver which of its records to drop.
struct TriggerEvent {
  ShapeId trigger;
  ShapeId body;
  bool enter = false;
  friend bool operator==(const TriggerEvent&, const TriggerEvent&) = default;
};

struct RayHit {
  ShapeId shape;
  Vec3 point;
  Vec3 normal;  // unit, facing back along the ray
  float distance = 0;
  uint64_t userData = 0;
};

// Whether a query also sees trigger volumes; by default only solids.
enum class QueryTriggers : uint8_t { Ignore, Include };

// Which sides of the capsule touched something during a move.
struct CollisionFlags {
  bool sides = false;
  bool above = false;
  bool below = false;
};

struct MoveResult {
  bool applied = false;  // false for an invalid or disabled body: nothing moved
  Vec3 position;         // the body's centre after the move
  CollisionFlags collisions;
  bool grounded = false;  // standing on something within the skin width
};

}  // namespace fl::physics
