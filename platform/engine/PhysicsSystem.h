// The engine side of physics: keeps the physics world in step with the
// collider, trigger and body components, runs the step and delivers the
// trigger events to the components of both objects involved (the trigger's
// object hears about the body's object and the other way round).
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Physics.h"
#include "platform/physics/PhysicsWorld.h"

namespace fl {

class Engine;

class PhysicsSystem {
 public:
  explicit PhysicsSystem(Engine& engine) : engine_(engine) {}
  physics::PhysicsWorld& world() { return world_; }

  // One physics step: sync moved shapes, find overlaps, deliver events.
  void step();

  std::optional<RaycastHit> raycast(Vec3 origin, Vec3 dir, float maxDistance, int layerMask = layers::All,
                                    const GameObject* ignore = nullptr);
  bool lineOfSight(Vec3 from, Vec3 to, int layerMask = layers::All, const GameObject* ignoreA = nullptr,
                   const GameObject* ignoreB = nullptr);

  // Used by the components.
  static uint64_t userDataOf(const Component& c);
  static Component* componentOf(uint64_t userData);
  void sync(PhysicsShape& s);
  void registerShape(PhysicsShape& s);
  void unregisterShape(PhysicsShape& s);
  physics::ShapeId shapeOf(const GameObject* o) const;
  // Tells the receiver's trigger callbacks that other entered or left (the
  // step does this for overlaps it finds; the driver for its own events).
  void deliverTrigger(GameObject& receiver, GameObject& other, bool enter);

 private:
  Engine& engine_;
  physics::PhysicsWorld world_;
  std::vector<PhysicsShape*> shapes_;
};

}  // namespace fl
