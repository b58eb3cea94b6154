#include "platform/physics/CharacterMover.h"

#include <cmath>

#include "platform/physics/PhysicsWorld.h"

namespace fl::physics {
namespace detail {
namespace {

constexpr int kMaxSlideLegs = 5;
constexpr int kMaxPushOuts = 4;
constexpr float kContactOffset = 1e-3f;  // stop this short of a contact, for float headroom
constexpr float kMinMove = 1e-5f;
constexpr float kTangent = 1e-4f;  // a leg this close to parallel to a contact slides past it
constexpr Vec3 kDown{0, -1, 0};

struct Contact {
  float distance = 0;
  Vec3 normal;
};

void classify(Vec3 normal, CollisionFlags& flags) {
  if (normal.y > kGroundNormalY) {
    flags.below = true;
  } else if (normal.y < -kGroundNormalY) {
    flags.above = true;
  } else {
    flags.sides = true;
  }
}

float horizontalLength(Vec3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }

class Mover {
 public:
  Mover(const std::vector<Obstacle>& obstacles, float skin) : obstacles_(obstacles), skin_(skin) {}

  // First obstacle met going from p along unit dir within length. Contacts
  // being left, or run along, do not count.
  std::optional<Contact> sweep(Vec3 p, Vec3 dir, float length) const {
    std::optional<Contact> best;
    for (const Obstacle& o : obstacles_) {
      auto hit = o.sweep(p, dir, length);
      if (!hit || hit->normal.dot(dir) > -kTangent) continue;
      if (!best || hit->distance < best->distance) best = Contact{hit->distance, hit->normal};
    }
    return best;
  }

  // Pushes p out of what the capsule itself overlaps, deepest first, back
  // to the skin width.
  Vec3 pushOut(Vec3 p) const {
    for (int round = 0; round < kMaxPushOuts; ++round) {
      std::optional<Penetration> deepest;
      for (const Obstacle& o : obstacles_) {
        auto pen = o.penetration(p);
        if (pen && pen->depth > skin_ && (!deepest || pen->depth > deepest->depth)) deepest = pen;
      }
      if (!deepest) break;
      p += deepest->normal * (deepest->depth + kContactOffset);
    }
    return p;
  }

  // Collide and slide from p by delta. `planar` keeps every leg level (the
  // across part of a step).
  Vec3 slide(Vec3 p, Vec3 delta, bool planar, CollisionFlags& flags) const {
    Vec3 remaining = delta;
    Vec3 intent = delta;  // what the move still asks for
    for (int leg = 0; leg < kMaxSlideLegs; ++leg) {
      float len = remaining.length();
      if (len <= kMinMove) break;
      Vec3 dir = remaining / len;
      auto hit = sweep(p, dir, len);
      if (!hit) {
        p += remaining;
        break;
      }
      p += dir * std::max(0.0f, hit->distance - kContactOffset);
      classify(hit->normal, flags);
      remaining = dir * (len - hit->distance);
      // Ground carries the body: pressing down into it moves nothing, so
      // walking across a slope or an edge does not slide back down it.
      if (hit->normal.y > kGroundNormalY && remaining.y < 0) {
        remaining.y = 0;
        intent.y = std::max(intent.y, 0.0f);
      }
      Vec3 plane = slidePlane(hit->normal, remaining);
      remaining -= plane * remaining.dot(plane);
      if (planar) remaining.y = 0;
      if (remaining.dot(intent) <= 0) break;  // never turn back against the move
    }
    return p;
  }

 private:
  // A steep contact slides like a wall so the capsule does not ride up it.
  static Vec3 slidePlane(Vec3 normal, Vec3 remaining) {
    if (normal.y <= 0 || normal.y >= kGroundNormalY || remaining.y > 0) return normal;
    Vec3 along = remaining - normal * remaining.dot(normal);
    if (along.y <= 0) return normal;
    Vec3 flat{normal.x, 0, normal.z};
    return flat.lengthSquared() > 1e-12f ? flat.normalized() : normal;
  }

  const std::vector<Obstacle>& obstacles_;
  float skin_;
};

struct Attempt {
  Vec3 end;
  CollisionFlags flags;
  bool grounded = false;
};

// Up by the step offset, across, and down to land; nullopt when it lands on
// nothing, or on something higher than the step offset (the round bottom
// can reach further across than the plain move and land on the very edge
// of a ledge too high to climb).
std::optional<Attempt> tryStep(const Mover& mover, const Body& body, Vec3 start, Vec3 delta) {
  Attempt step;
  float rise = body.stepOffset + body.skinWidth;
  Vec3 up = start;
  if (auto ceiling = mover.sweep(start, Vec3::up(), rise)) {
    up.y += std::max(0.0f, ceiling->distance - kContactOffset);
  } else {
    up.y += rise;
  }
  Vec3 across = mover.slide(up, {delta.x, 0, delta.z}, true, step.flags);
  float drop = (up.y - start.y) - std::min(delta.y, 0.0f);
  auto land = mover.sweep(across, kDown, drop);
  if (!land) return std::nullopt;
  // Where the capsule touches what it lands on, against where its bottom was.
  float reach = body.radius + body.skinWidth;
  float touchY = across.y - land->distance - land->normal.y * reach - body.halfSegment;
  float startBottom = start.y - body.halfSegment - reach;
  if (touchY - startBottom > body.stepOffset + body.skinWidth) return std::nullopt;
  step.end = across + kDown * std::max(0.0f, land->distance - kContactOffset);
  step.flags.below = true;
  step.grounded = true;
  return step;
}

}  // namespace

MoveResult moveBody(WorldState& world, Body& body, Vec3 delta, std::vector<Obstacle>& obstacles) {
  // Everything the centre can reach: the move, the step's rise, the probe.
  float reach = delta.length() + body.stepOffset + 2 * body.skinWidth + body.radius;
  auto gatherAround = [&](Vec3 p) { gatherObstacles(world, body, Aabb::fromCenter(p, {reach, reach, reach}), obstacles); };
  gatherAround(body.position);
  Mover mover(obstacles, body.skinWidth);

  Vec3 start = mover.pushOut(body.position);
  if ((start - body.position).length() > body.radius) {
    // Pushed far (it was deep inside something): look again from there.
    gatherAround(start);
    start = mover.pushOut(start);
  }
  float probe = body.skinWidth + 2 * kContactOffset;
  auto standsAt = [&](Vec3 p) {
    auto below = mover.sweep(p, kDown, probe);
    return below && below->normal.y > kGroundNormalY;
  };

  Attempt plain;
  plain.end = mover.slide(start, delta, false, plain.flags);
  plain.grounded = plain.flags.below || (delta.y <= 0 && standsAt(plain.end));
  Attempt chosen = plain;

  Vec3 across{delta.x, 0, delta.z};
  float acrossLen = horizontalLength(across);
  if (body.stepOffset > 0 && delta.y <= 0 && acrossLen > kMinMove && plain.flags.sides &&
      (body.grounded || plain.grounded)) {
    Vec3 way = across / acrossLen;
    auto progress = [&](Vec3 end) { return (end - start).dot(way); };
    auto step = tryStep(mover, body, start, delta);
    if (step && progress(step->end) > progress(plain.end) + kMinMove) chosen = *step;
  }

  body.position = chosen.end;
  body.grounded = chosen.grounded;
  world.bodyChanged(static_cast<uint32_t>(&body - world.bodies.data()));
  return {true, chosen.end, chosen.flags, chosen.grounded};
}

}  // namespace detail

MoveResult PhysicsWorld::moveCharacter(ShapeId id, Vec3 delta) {
  requireFinite(delta, "move delta");
  detail::Body* body = state_.findBody(id);
  if (!body || !body->enabled) return {};
  return detail::moveBody(state_, *body, delta, obstacles_);
}

}  // namespace fl::physics
