// The data behind PhysicsWorld, shared by the files that implement it.
// Shapes live in one packed array per kind (iteration touches only live
// shapes); the handle table maps ids to those arrays. The trees over static
// boxes and triggers hold only enabled shapes and are rebuilt on first use
// after a change, so a burst of edits costs one rebuild. Body bounds are
// kept current at every change instead (BodyBoundsIndex.h says why). Not
// thread-safe: even const queries may rebuild a tree.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/physics/AabbTree.h"
#include "platform/physics/TriggerGrid.h"
#include "platform/physics/BodyBoundsIndex.h"
#include "platform/base/SlotTable.h"
#include "platform/physics/ShapeDefs.h"

namespace fl::physics::detail {

// What a live id's slot says: the kind of shape and where it sits in that
// kind's packed array.
struct ShapeSlot {
  uint32_t dense = 0;
  ShapeKind kind = ShapeKind::StaticBox;
};
using ShapeTable = SlotTable<ShapeId, ShapeSlot>;

struct StaticBox {
  ShapeId id;
  Vec3 center;
  Vec3 halfExtents;
  uint32_t layer = 0;
  uint64_t userData = 0;
  bool enabled = true;

  Aabb bounds() const { return Aabb::fromCenter(center, halfExtents); }
};

struct Trigger {
  ShapeId id;
  TriggerShape shape = TriggerShape::Box;
  Vec3 center;
  Vec3 halfExtents;
  float radius = 0;
  uint32_t layer = 0;
  uint32_t bodyMask = 0;
  uint64_t userData = 0;
  bool enabled = true;

  Aabb bounds() const {
    return Aabb::fromCenter(center, shape == TriggerShape::Box ? halfExtents : Vec3{radius, radius, radius});
  }
};

struct Body {
  ShapeId id;
  Vec3 position;  // centre
  float radius = 0;
  float halfSegment = 0;  // half the distance between the cap centres; 0 for a sphere
  float stepOffset = 0;
  float skinWidth = 0;
  uint32_t layer = 0;
  uint32_t collisionMask = 0;
  uint64_t userData = 0;
  bool enabled = true;
  bool grounded = false;  // as found by the last move

  Vec3 segmentBottom() const { return position - Vec3{0, halfSegment, 0}; }
  Vec3 segmentTop() const { return position + Vec3{0, halfSegment, 0}; }
  Aabb bounds() const { return Aabb::fromCenter(position, {radius, radius + halfSegment, radius}); }
};

class WorldState {
 public:
  ShapeTable handles;
  std::vector<StaticBox> statics;
  std::vector<Trigger> triggers;
  std::vector<Body> bodies;

  const StaticBox* findStatic(ShapeId id) const { return find(statics, ShapeKind::StaticBox, id); }
  const Trigger* findTrigger(ShapeId id) const { return find(triggers, ShapeKind::Trigger, id); }
  const Body* findBody(ShapeId id) const { return find(bodies, ShapeKind::Body, id); }
  StaticBox* findStatic(ShapeId id) { return const_cast<StaticBox*>(std::as_const(*this).findStatic(id)); }
  Trigger* findTrigger(ShapeId id) { return const_cast<Trigger*>(std::as_const(*this).findTrigger(id)); }
  Body* findBody(ShapeId id) { return const_cast<Body*>(std::as_const(*this).findBody(id)); }

  // Entry i is bodies[i]; call bodyChanged(i) after changing where body i
  // is or whether it is enabled.
  BodyBoundsIndex bodyBounds;
  void bodyChanged(uint32_t dense) {
    const Body& b = bodies[dense];
    if (b.enabled) {
      bodyBounds.set(dense, b.bounds());
    } else {
      bodyBounds.setEmpty(dense);
    }
  }

  // Item ids in these trees are indices into statics / triggers.
  const AabbTree& staticTree() const;
  const AabbTree& triggerTree() const;
  // The same volumes in a grid, for the trigger step's many small queries.
  const TriggerGrid& triggerGrid() const;
  void staticsChanged() { staticsDirty_ = true; }
  void triggersChanged() { triggersDirty_ = triggerGridDirty_ = true; }

 private:
  template <class Shape>
  const Shape* find(const std::vector<Shape>& shapes, ShapeKind kind, ShapeId id) const {
    const ShapeSlot* slot = handles.find(id);
    return slot && slot->kind == kind ? &shapes[slot->dense] : nullptr;
  }

  mutable AabbTree staticTree_;
  mutable AabbTree triggerTree_;
  mutable bool staticsDirty_ = false;
  mutable bool triggersDirty_ = false;
  mutable TriggerGrid triggerGrid_;
  mutable bool triggerGridDirty_ = false;
};

}  // namespace fl::physics::detail
