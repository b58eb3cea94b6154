// A small physics world for the game: static boxes for level geometry,
// trigger volumes, and bodies (upright capsules or spheres) that the game
// moves itself. It knows nothing of scene objects: it deals in ShapeIds and
// hands back each shape's userData.
//
// Rules every call keeps:
// - A destroyed or stale id is simply invalid: queries about it answer
//   false / nullopt / empty, mutators ignore it and return false.
// - Bad input (a definition with a negative size, a NaN position, a ray with
//   no direction) throws std::invalid_argument before anything changes.
// - Disabled shapes take part in nothing: no events, no hits, no blocking.
// - A query sees a shape when (shape layer & query mask) != 0.
// - Not thread-safe; use one world from one thread.
//
// Triggers: step() samples every enabled body against every enabled
// trigger once and buffers the changes (TriggerTracker.h says what counts
// and in what order); events() reads them until the next step(). A trigger
// reports a body when its bodyMask has a bit of the body's layer.
//
// Bodies block each other in moveCharacter when the mover's collisionMask
// has a bit of the other body's layer (the default mask has all of them);
// the other body is not pushed. Rays hit static boxes and bodies, and
// triggers only when asked. A ray that starts inside a shape does not hit
// that shape, so an eye inside its own capsule sees out.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/physics/Obstacle.h"
#include "platform/physics/Results.h"
#include "platform/physics/ShapeDefs.h"
#include "platform/physics/TriggerTracker.h"
#include "platform/physics/WorldState.h"

namespace fl::physics {

class PhysicsWorld {
 public:
  ShapeId createStaticBox(const StaticBoxDef& def);
  ShapeId createTrigger(const TriggerDef& def);
  ShapeId createBody(const BodyDef& def);
  // Its overlaps end with exit events at the next step.
  bool destroy(ShapeId id);

  bool isValid(ShapeId id) const;
  std::optional<ShapeKind> kindOf(ShapeId id) const;

  bool setEnabled(ShapeId id, bool enabled);
  bool isEnabled(ShapeId id) const;  // false for an invalid id
  // Box or trigger centre, or body centre (a teleport: no collision, and
  // isGrounded() reads false until the next move).
  bool setPosition(ShapeId id, Vec3 position);
  std::optional<Vec3> position(ShapeId id) const;
  bool setLayer(ShapeId id, uint32_t layer);
  std::optional<uint32_t> layer(ShapeId id) const;
  std::optional<uint64_t> userData(ShapeId id) const;
  std::optional<Aabb> bounds(ShapeId id) const;

  // Finds this step's trigger overlaps and replaces events().
  void step();
  // Valid until the next step(); exits first, then enters, each by
  // trigger index, then body index.
  std::span<const TriggerEvent> events() const { return tracker_.events(); }

  // Nearest hit along dir (any length but zero) within maxDistance.
  std::optional<RayHit> raycast(Vec3 origin, Vec3 dir, float maxDistance, uint32_t layerMask, ShapeId ignore = {},
                                QueryTriggers triggers = QueryTriggers::Ignore) const;
  // True when nothing solid in layerMask lies between a and b, leaving out
  // the two ignored shapes (typically the looker's and the target's bodies).
  bool lineOfSight(Vec3 a, Vec3 b, uint32_t layerMask, ShapeId ignoreA = {}, ShapeId ignoreB = {}) const;
  // Shapes overlapping the sphere, by id index.
  std::vector<ShapeId> overlapSphere(Vec3 center, float radius, uint32_t layerMask,
                                     QueryTriggers triggers = QueryTriggers::Ignore) const;

  // Moves a body by delta with collide-and-slide, climbing ledges up to its
  // stepOffset (CharacterMover.h has the details).
  MoveResult moveCharacter(ShapeId body, Vec3 delta);
  // Whether the body's last move left it standing on something.
  bool isGrounded(ShapeId body) const;

 private:
  // The first hit, leaving out up to two shapes.
  std::optional<RayHit> castRay(Vec3 origin, Vec3 dir, float maxDistance, uint32_t layerMask, ShapeId ignoreA,
                                ShapeId ignoreB, QueryTriggers triggers) const;

  detail::WorldState state_;
  TriggerTracker tracker_;
  std::vector<OverlapPair> overlaps_;         // reused by step()
  std::vector<detail::Obstacle> obstacles_;  // reused by moveCharacter()
};

}  // namespace fl::physics
