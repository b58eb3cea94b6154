/*
 * Ties each physics component to one shape in the physics world. The first enable calls the
 * subclass's create(), which turns the component's fields into a shape definition; later enables
 * and disables only switch that shape, and onDestroy gives it up. Positions normally flow from
 * object to shape through PhysicsSystem::sync, but CharacterMover::move also writes the world's
 * answer back to the object.
 */
#include "platform/engine/Physics.h"

#include <cmath>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PhysicsSystem.h"

FL_ENUM_NAMES(fl::TriggerShape, "Box", "Sphere");

namespace fl {

namespace {
// Mirrored objects have negative scale, but extents must stay positive: size (1,1,1) at scale
// (-2,1,1) gives half extents (1, 0.5, 0.5).
Vec3 absScale(const GameObject& o) {
  Vec3 s = o.lossyScale();
  return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}
float maxAxis(Vec3 v) { return std::max(v.x, std::max(v.y, v.z)); }
}  // namespace

void PhysicsShape::onEnable() {
  auto& sys = engine().physics();
  // The shape outlives a disable, so its id stays the same when the component is enabled again.
  if (shape_.isNull()) {
    shape_ = create();
    sys.registerShape(*this);
  } else {
    sys.world().setEnabled(shape_, true);
  }
  // Disabled shapes are not synced by the step, so the object may have moved since the shape was
  // last placed.
  sys.sync(*this);
}

void PhysicsShape::onDisable() {
  if (!shape_.isNull()) engine().physics().world().setEnabled(shape_, false);
}

void PhysicsShape::onDestroy() {
  if (shape_.isNull()) return;
  // The system holds a raw pointer to this component, so it has to leave that list before it goes
  // away.
  engine().physics().unregisterShape(*this);
  engine().physics().world().destroy(shape_);
  shape_ = {};
}

physics::ShapeId BoxCollider::create() {
  physics::StaticBoxDef d;
  d.center = gameObject().position() + center;
  d.halfExtents = Vec3::scale(size, absScale(gameObject())) * 0.5f;
  d.layer = static_cast<uint32_t>(layer);
  d.userData = PhysicsSystem::userDataOf(*this);
  return engine().physics().world().createStaticBox(d);
}

physics::ShapeId TriggerVolume::create() {
  physics::TriggerDef d;
  d.shape = shape == TriggerShape::Sphere ? physics::TriggerShape::Sphere : physics::TriggerShape::Box;
  d.center = gameObject().position() + center;
  d.halfExtents = Vec3::scale(size, absScale(gameObject())) * 0.5f;
  // A sphere cannot stretch, so it takes the largest axis: radius 0.5 at scale (1,3,2) becomes
  // 1.5.
  d.radius = radius * maxAxis(absScale(gameObject()));
  d.layer = static_cast<uint32_t>(layer);
  d.bodyMask = static_cast<uint32_t>(bodyMask);
  d.userData = PhysicsSystem::userDataOf(*this);
  return engine().physics().world().createTrigger(d);
}

physics::ShapeId PhysicsBody::create() {
  physics::BodyDef d;
  d.shape = sphere ? physics::BodyShape::Sphere : physics::BodyShape::Capsule;
  d.position = gameObject().position() + center;
  d.radius = radius;
  // A capsule is at least as tall as its two round ends: radius 0.4 with height 0.5 gives 0.8.
  // Unlike boxes and triggers, bodies ignore the object's scale.
  d.height = std::max(height, 2 * radius);
  d.layer = static_cast<uint32_t>(layer);
  d.userData = PhysicsSystem::userDataOf(*this);
  return engine().physics().world().createBody(d);
}

physics::ShapeId CharacterMover::create() {
  physics::BodyDef d;
  d.shape = sphere ? physics::BodyShape::Sphere : physics::BodyShape::Capsule;
  d.position = gameObject().position() + center;
  d.radius = radius;
  d.height = std::max(height, 2 * radius);
  d.stepOffset = stepOffset;
  d.layer = static_cast<uint32_t>(layer);
  d.userData = PhysicsSystem::userDataOf(*this);
  return engine().physics().world().createBody(d);
}

MoveOutcome CharacterMover::move(Vec3 delta) {
  MoveOutcome out;
  if (shape_.isNull() || !isActiveAndEnabled()) {
    // Without its shape (inactive or disabled) the mover moves nothing, like
    // a character controller that is switched off.
    return out;
  }
  auto& sys = engine().physics();
  // Code may have moved the object since the last step; the move has to start from where the
  // object is now.
  sys.sync(*this);
  physics::MoveResult r = sys.world().moveCharacter(shape_, delta);
  // A move that was not applied leaves the object in place and all flags false.
  if (!r.applied) return out;
  gameObject().setPosition(r.position - center);
  // Records the shape's new place, so the next sync() need not push back a position the world
  // already has.
  synced_ = r.position;
  hasSynced_ = true;
  out.grounded = r.grounded;
  out.hitSides = r.collisions.sides;
  out.hitAbove = r.collisions.above;
  out.hitBelow = r.collisions.below;
  return out;
}

bool CharacterMover::isGrounded() const { return !shape_.isNull() && engine().physics().world().isGrounded(shape_); }

}  // namespace fl

using namespace fl;

namespace {
// Registers the fields every shape has; shape_, synced_ and hasSynced_ are run-time state and are
// left out.
template <class T>
void shapeFields(ClassBuilder<T>& c) {
  c.field("center", &T::center).field("layer", &T::layer);
}
}  // namespace

FL_CLASS(BoxCollider, "BoxCollider") {
  shapeFields(c);
  c.field("size", &BoxCollider::size);
}

FL_CLASS(TriggerVolume, "TriggerVolume") {
  shapeFields(c);
  c.field("shape", &TriggerVolume::shape).field("size", &TriggerVolume::size).field("radius", &TriggerVolume::radius)
      .field("bodyMask", &TriggerVolume::bodyMask);
}

FL_CLASS(PhysicsBody, "PhysicsBody") {
  shapeFields(c);
  c.field("sphere", &PhysicsBody::sphere).field("radius", &PhysicsBody::radius).field("height", &PhysicsBody::height);
}

FL_CLASS(CharacterMover, "CharacterMover") {
  shapeFields(c);
  c.field("sphere", &CharacterMover::sphere).field("radius", &CharacterMover::radius)
      .field("height", &CharacterMover::height).field("stepOffset", &CharacterMover::stepOffset);
}
