// Ray and moving-point tests against rounded shapes: the geometry under ray
// casts and the character mover.
//
// Every moving shape here is reduced to a moving point. An upright capsule
// against a box is its centre against the box stretched up and down by the
// capsule's half segment and rounded by its radius; against another upright
// capsule it is the centre against one capsule whose segment and radius are
// the two added. A ray is the same test with radius 0. So three shapes cover
// the library: a rounded box, a capsule (segment plus radius) and a sphere.
//
// The rounded-box sweep first hits the box grown by the radius on every
// side. Where that entry point lies beside only one face it is the answer;
// beside an edge or a corner the rounded surface is the capsule along that
// edge (or the three edges at that corner), which is tested instead.
#pragma once

#include <optional>

#include "platform/base/Math.h"
#include "platform/physics/Aabb.h"

namespace fl::physics {

struct SweepHit {
  float distance = 0;  // along the unit direction
  Vec3 normal;         // unit, from the shape towards the moving point
  bool startedInside = false;
};

struct Penetration {
  float depth = 0;  // how far the point must move along normal to be clear
  Vec3 normal;
};

struct SlabHit {
  float enter = 0;
  float exit = 0;
  int axis = -1;  // axis of the entry face; -1 when no face bounds the entry
};

// Where the line p + dir * t is inside box b; nullopt when it never is.
std::optional<SlabHit> raySlab(Vec3 p, Vec3 dir, const Aabb& b);

// Overlap of point p with box b rounded by r (r may be 0): nullopt unless p
// is strictly inside.
std::optional<Penetration> penetrationRoundedBox(Vec3 p, const Aabb& b, float r);
// Overlap of point p with the segment a-b rounded by r.
std::optional<Penetration> penetrationCapsule(Vec3 p, Vec3 a, Vec3 b, float r);

// First touch of p + dir * t, t in [0, maxDistance], with the shape; dir is
// unit length. A start inside the shape is a hit at distance 0 with
// startedInside set and the normal pointing the shortest way out.
std::optional<SweepHit> sweepRoundedBox(Vec3 p, Vec3 dir, const Aabb& b, float r, float maxDistance);
std::optional<SweepHit> sweepCapsule(Vec3 p, Vec3 dir, Vec3 a, Vec3 b, float r, float maxDistance);
std::optional<SweepHit> sweepSphere(Vec3 p, Vec3 dir, Vec3 center, float r, float maxDistance);

// Closest point to p on the segment a-b.
Vec3 closestOnSegment(Vec3 p, Vec3 a, Vec3 b);

}  // namespace fl::physics
