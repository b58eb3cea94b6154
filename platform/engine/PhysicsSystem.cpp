/*
 * Links engine components with shapes in the physics world. Each shape carries its component's
 * handle as user data, which is how events and ray hits find their way back to components. A step
 * first syncs the active shapes, then runs the world, then delivers the trigger events, so
 * handlers see overlaps for the positions objects had when the step began.
 */
#include "platform/engine/PhysicsSystem.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace fl {

// Generation in the high half, index in the low half: generation 3, index 7 gives
// 0x0000000300000007. componentOf() must unpack it the same way.
uint64_t PhysicsSystem::userDataOf(const Component& c) {
  Handle h = c.handle();
  return (static_cast<uint64_t>(h.generation) << 32) | h.index;
}

// Gives null when the handle does not lead to a component, so callers test the result.
Component* PhysicsSystem::componentOf(uint64_t userData) {
  Handle h{static_cast<uint32_t>(userData & 0xFFFFFFFFu), static_cast<uint32_t>(userData >> 32)};
  return dynamic_cast<Component*>(HandleTable::lookup(h));
}

void PhysicsSystem::registerShape(PhysicsShape& s) { shapes_.push_back(&s); }

void PhysicsSystem::unregisterShape(PhysicsShape& s) {
  auto it = std::find(shapes_.begin(), shapes_.end(), &s);
  // The last entry fills the gap, so the order of shapes_ is not kept.
  if (it != shapes_.end()) {
    *it = shapes_.back();
    shapes_.pop_back();
  }
}

void PhysicsSystem::sync(PhysicsShape& s) {
  if (s.shape_.isNull()) return;
  Vec3 p = s.gameObject().position() + s.center;
  // hasSynced_ is needed because synced_ starts at zero, which would otherwise pass for a shape
  // already placed at the origin.
  if (s.hasSynced_ && p == s.synced_) return;
  world_.setPosition(s.shape_, p);
  s.synced_ = p;
  s.hasSynced_ = true;
}

void PhysicsSystem::deliverTrigger(GameObject& receiver, GameObject& other, bool enter) {
  if (receiver.destroyed() || !receiver.activeInHierarchy()) return;
  const auto& comps = receiver.components();
  // The size is read again each turn because a handler may change the component list.
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (!c->classInfo().callbacks.trigger || !c->isActiveAndEnabled()) continue;
    if (enter) engine_.guard(c, "onTriggerEnter", [&] { c->onTriggerEnter(other); });
    else engine_.guard(c, "onTriggerExit", [&] { c->onTriggerExit(other); });
  }
}

void PhysicsSystem::step() {
  for (PhysicsShape* s : shapes_)
    if (s->isActiveAndEnabled()) sync(*s);
  world_.step();
  // Copy: delivering may create or destroy shapes.
  std::vector<physics::TriggerEvent> events(world_.events().begin(), world_.events().end());
  for (const auto& ev : events) {
    auto trigger = world_.userData(ev.trigger);
    auto body = world_.userData(ev.body);
    if (!trigger || !body) continue;  // one side is gone: nobody left to tell
    Component* t = componentOf(*trigger);
    Component* b = componentOf(*body);
    if (!t || !b) continue;
    // Held as Refs because the first delivery may destroy either object; both are tested again
    // before the second.
    Ref<GameObject> to(&t->gameObject()), bo(&b->gameObject());
    deliverTrigger(*to, *bo, ev.enter);
    if (bo && to) deliverTrigger(*bo, *to, ev.enter);
  }
}

physics::ShapeId PhysicsSystem::shapeOf(const GameObject* o) const {
  if (!o) return {};
  // The first component with a shape decides; an object without one gives the null id.
  for (const auto& c : o->components())
    if (auto* s = dynamic_cast<const PhysicsShape*>(c.get()); s && !s->shapeId().isNull()) return s->shapeId();
  return {};
}

std::optional<RaycastHit> PhysicsSystem::raycast(Vec3 origin, Vec3 dir, float maxDistance, int layerMask,
                                                 const GameObject* ignore) {
  // A direction shorter than about 1e-6 has no usable heading and hits nothing.
  if (dir.lengthSquared() < 1e-12f) return std::nullopt;
  auto hit = world_.raycast(origin, dir, maxDistance, static_cast<uint32_t>(layerMask), shapeOf(ignore));
  if (!hit) return std::nullopt;
  Component* c = componentOf(hit->userData);
  if (!c) return std::nullopt;
  return RaycastHit{&c->gameObject(), c, hit->point, hit->normal, hit->distance};
}

bool PhysicsSystem::lineOfSight(Vec3 from, Vec3 to, int layerMask, const GameObject* ignoreA, const GameObject* ignoreB) {
  return world_.lineOfSight(from, to, static_cast<uint32_t>(layerMask), shapeOf(ignoreA), shapeOf(ignoreB));
}

}  // namespace fl
