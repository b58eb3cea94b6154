// Physics components. Their shapes live in the physics world and follow
// their object: the engine copies each object's world position into its
// shape before every physics step (only when it moved), so code and tweens
// simply move objects. Enabling or disabling a component switches its shape
// on or off; a trigger volume switched on while a body is inside reports the
// enter at the next step.
#pragma once

#include <optional>

#include "platform/engine/Component.h"
#include "platform/physics/ShapeId.h"

namespace fl {

// Layers of bodies and geometry, for masks (ints in scene files).
namespace layers {
constexpr int Geometry = 1, Player = 2, Enemy = 4, Vehicle = 8, Pickup = 16, Probe = 32;
constexpr int All = -1;
}  // namespace layers

// Shared part: a shape owned by the component.
class PhysicsShape : public Component {
 public:
  Vec3 center{};  // offset from the object's position (not rotated: boxes stay axis-aligned)
  int layer = layers::Geometry;

  physics::ShapeId shapeId() const { return shape_; }
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 protected:
  virtual physics::ShapeId create() = 0;
  friend class PhysicsSystem;
  physics::ShapeId shape_{};
  Vec3 synced_{};
  bool hasSynced_ = false;
};

// Static level geometry: an axis-aligned box.
class BoxCollider : public PhysicsShape {
 public:
  Vec3 size = Vec3::one();  // full extents, times the object's scale

 protected:
  physics::ShapeId create() override;
};

enum class TriggerShape { Box, Sphere };

// A volume that reports bodies entering and leaving it.
class TriggerVolume : public PhysicsShape {
 public:
  TriggerShape shape = TriggerShape::Box;
  Vec3 size = Vec3::one();
  float radius = 0.5f;
  int bodyMask = layers::All;

 protected:
  physics::ShapeId create() override;
};

// An actor moved by code (enemies, pickups that move): an upright capsule
// or a sphere that follows its object and blocks character movers.
class PhysicsBody : public PhysicsShape {
 public:
  bool sphere = false;
  float radius = 0.4f;
  float height = 1.8f;

 protected:
  physics::ShapeId create() override;
};

struct MoveOutcome {
  bool grounded = false;
  bool hitSides = false, hitAbove = false, hitBelow = false;
};

// The character mover: moves its object by a vector with collisions against
// level geometry and other bodies, and says whether it stands on the ground.
class CharacterMover : public PhysicsBody {
 public:
  float stepOffset = 0.3f;

  MoveOutcome move(Vec3 delta);
  bool isGrounded() const;

 protected:
  physics::ShapeId create() override;
};

struct RaycastHit {
  GameObject* object = nullptr;
  Component* component = nullptr;  // the shape's component
  Vec3 point, normal;
  float distance = 0;
};

}  // namespace fl
