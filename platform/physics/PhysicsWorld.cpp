// Making, destroying and editing shapes. Queries, the trigger step and the
// mover have their own files.
#include "platform/physics/PhysicsWorld.h"

namespace fl::physics {
namespace {

using detail::Body;
using detail::ShapeSlot;
using detail::StaticBox;
using detail::Trigger;
using detail::WorldState;

// Files a new shape at the end of its packed array. The index is read before push_back, so it is
// the place the shape is about to take. The id is kept in the shape too, so that remove can find
// the slot of a shape it moves.
template <class Shape>
ShapeId add(WorldState& w, std::vector<Shape>& shapes, ShapeKind kind, Shape shape) {
  shape.id = w.handles.acquire({static_cast<uint32_t>(shapes.size()), kind});
  shapes.push_back(shape);
  return shape.id;
}

// Packed removal: the last shape fills the hole.
template <class Shape>
void remove(WorldState& w, std::vector<Shape>& shapes, uint32_t dense) {
  // With four shapes and dense 1, shape 3 is copied into place 1 and its slot is pointed there, so
  // its id still leads to it. When the last shape itself goes, nothing moves and no slot needs
  // changing.
  if (dense + 1 != shapes.size()) {
    shapes[dense] = shapes.back();
    w.handles.find(shapes[dense].id)->dense = dense;
  }
  shapes.pop_back();
}

// Calls edit(shape) on the live shape behind id, whatever its kind, then
// marks the tree that holds it as changed when edit says so.
template <class Edit>
bool editShape(WorldState& w, ShapeId id, Edit&& edit) {
  const ShapeSlot* slot = w.handles.find(id);
  if (!slot) return false;
  switch (slot->kind) {
    case ShapeKind::StaticBox:
      if (edit(w.statics[slot->dense])) w.staticsChanged();
      break;
    case ShapeKind::Trigger:
      if (edit(w.triggers[slot->dense])) w.triggersChanged();
      break;
    case ShapeKind::Body:
      // The edit's answer is dropped for a body: bodyChanged runs after every edit, even one that
      // left the body as it was.
      edit(w.bodies[slot->dense]);
      w.bodyChanged(slot->dense);
      break;
  }
  // Says only that the id was live, not that the edit changed anything.
  return true;
}

// Calls read(shape) on the live shape behind id, or gives nullopt. The result type is that of
// reading a Body, so what read returns for the other kinds must convert to it. The w.bodies[0] in
// it is never evaluated, so an empty list does no harm.
template <class Read>
auto readShape(const WorldState& w, ShapeId id, Read&& read) -> std::optional<decltype(read(w.bodies[0]))> {
  const ShapeSlot* slot = w.handles.find(id);
  if (!slot) return std::nullopt;
  switch (slot->kind) {
    case ShapeKind::StaticBox:
      return read(w.statics[slot->dense]);
    case ShapeKind::Trigger:
      return read(w.triggers[slot->dense]);
    case ShapeKind::Body:
      return read(w.bodies[slot->dense]);
  }
  return std::nullopt;
}

Vec3 centreOf(const StaticBox& s) { return s.center; }
Vec3 centreOf(const Trigger& t) { return t.center; }
Vec3 centreOf(const Body& b) { return b.position; }

void moveTo(StaticBox& s, Vec3 p) { s.center = p; }
void moveTo(Trigger& t, Vec3 p) { t.center = p; }
void moveTo(Body& b, Vec3 p) {
  b.position = p;
  // The contact that made it grounded belonged to the old place.
  b.grounded = false;
}

}  // namespace

ShapeId PhysicsWorld::createStaticBox(const StaticBoxDef& def) {
  validate(def);
  StaticBox box{{}, def.center, def.halfExtents, def.layer, def.userData, def.enabled};
  state_.staticsChanged();
  return add(state_, state_.statics, ShapeKind::StaticBox, box);
}

ShapeId PhysicsWorld::createTrigger(const TriggerDef& def) {
  validate(def);
  Trigger trigger{{},        def.shape,    def.center,   def.halfExtents, def.radius,
                  def.layer, def.bodyMask, def.userData, def.enabled};
  state_.triggersChanged();
  return add(state_, state_.triggers, ShapeKind::Trigger, trigger);
}

ShapeId PhysicsWorld::createBody(const BodyDef& def) {
  validate(def);
  Body body;
  body.position = def.position;
  body.radius = def.radius;
  // Half the straight part between the round ends: 1.8 * 0.5 - 0.4 = 0.5 by default. validate has
  // made sure that height is at least 2 * radius, so this is not negative. A sphere has no
  // straight part, and its height is not read.
  body.halfSegment = def.shape == BodyShape::Capsule ? def.height * 0.5f - def.radius : 0.0f;
  body.stepOffset = def.stepOffset;
  body.skinWidth = def.skinWidth;
  body.layer = def.layer;
  body.collisionMask = def.collisionMask;
  body.userData = def.userData;
  body.enabled = def.enabled;
  ShapeId id = add(state_, state_.bodies, ShapeKind::Body, body);
  // Bounds share the index of their body, so an entry is added for the new body before bodyChanged
  // is given its index.
  state_.bodyBounds.push({});
  state_.bodyChanged(static_cast<uint32_t>(state_.bodies.size() - 1));
  return id;
}

bool PhysicsWorld::destroy(ShapeId id) {
  const ShapeSlot* slot = state_.handles.find(id);
  if (!slot) return false;
  uint32_t dense = slot->dense;
  switch (slot->kind) {
    case ShapeKind::StaticBox:
      remove(state_, state_.statics, dense);
      // Tree queries answer with array indices and remove may renumber a box, so the tree is
      // marked even when the destroyed box was disabled.
      state_.staticsChanged();
      break;
    case ShapeKind::Trigger:
      remove(state_, state_.triggers, dense);
      state_.triggersChanged();
      break;
    case ShapeKind::Body:
      remove(state_, state_.bodies, dense);
      // The same swap as in remove keeps each entry at its body's index.
      state_.bodyBounds.removeSwap(dense);
      break;
  }
  state_.handles.release(id);
  return true;
}

bool PhysicsWorld::isValid(ShapeId id) const { return state_.handles.find(id) != nullptr; }

std::optional<ShapeKind> PhysicsWorld::kindOf(ShapeId id) const {
  const ShapeSlot* slot = state_.handles.find(id);
  return slot ? std::optional(slot->kind) : std::nullopt;
}

bool PhysicsWorld::setEnabled(ShapeId id, bool enabled) {
  return editShape(state_, id, [enabled](auto& shape) {
    // Setting the value a box or trigger already has leaves its tree unmarked, yet the call still
    // returns true.
    bool changed = shape.enabled != enabled;
    shape.enabled = enabled;
    return changed;
  });
}

bool PhysicsWorld::isEnabled(ShapeId id) const {
  return readShape(state_, id, [](const auto& shape) { return shape.enabled; }).value_or(false);
}

bool PhysicsWorld::setPosition(ShapeId id, Vec3 position) {
  // Checked before the id is looked up, so a NaN throws even for a dead id.
  requireFinite(position, "position");
  return editShape(state_, id, [position](auto& shape) {
    moveTo(shape, position);
    return shape.enabled;  // disabled shapes are not in a tree
  });
}

std::optional<Vec3> PhysicsWorld::position(ShapeId id) const {
  return readShape(state_, id, [](const auto& shape) { return centreOf(shape); });
}

bool PhysicsWorld::setLayer(ShapeId id, uint32_t layer) {
  return editShape(state_, id, [layer](auto& shape) {
    shape.layer = layer;
    return false;  // queries filter by layer; the trees do not care
  });
}

std::optional<uint32_t> PhysicsWorld::layer(ShapeId id) const {
  return readShape(state_, id, [](const auto& shape) { return shape.layer; });
}

std::optional<uint64_t> PhysicsWorld::userData(ShapeId id) const {
  return readShape(state_, id, [](const auto& shape) { return shape.userData; });
}

std::optional<Aabb> PhysicsWorld::bounds(ShapeId id) const {
  return readShape(state_, id, [](const auto& shape) { return shape.bounds(); });
}

bool PhysicsWorld::isGrounded(ShapeId body) const {
  const detail::Body* b = state_.findBody(body);
  return b && b->grounded;
}

}  // namespace fl::physics
