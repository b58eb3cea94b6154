/*
 * Finds where a ray or moving point first touches a box, capsule or sphere, and how deep a point
 * sits inside a rounded shape. The capsule and rounded-box sweeps look for a starting overlap
 * first, so their later steps can assume a start outside or on the surface. The box sweep takes
 * its entry point from the slab test and hands edges and corners to the capsule sweep, which uses
 * the sphere sweep for its ends. No state is kept between calls.
 */
#include "platform/physics/Sweep.h"

#include <cmath>
#include <limits>

namespace fl::physics {
namespace {

constexpr float kParallel = 1e-12f;
constexpr float kInf = std::numeric_limits<float>::infinity();

Vec3 axisVector(int axis, float sign) {
  Vec3 v;
  v[axis] = sign;
  return v;
}

// Nearest face of b from a point inside it.
Penetration exitThroughNearestFace(Vec3 p, const Aabb& b) {
  Penetration best{kInf, {}};
  for (int i = 0; i < 3; ++i) {
    float toMin = p[i] - b.min[i];
    float toMax = b.max[i] - p[i];
    // The strict tests keep the first of equal faces, so the centre of a cube leaves through the
    // minimum x face.
    if (toMin < best.depth) best = {toMin, axisVector(i, -1)};
    if (toMax < best.depth) best = {toMax, axisVector(i, 1)};
  }
  return best;
}

void keepNearer(std::optional<SweepHit>& best, const std::optional<SweepHit>& candidate) {
  if (candidate && (!best || candidate->distance < best->distance)) best = candidate;
}

}  // namespace

Vec3 closestOnSegment(Vec3 p, Vec3 a, Vec3 b) {
  Vec3 ab = b - a;
  float len2 = ab.lengthSquared();
  // A segment of no length, as between two spheres, would otherwise divide by zero.
  if (len2 <= kParallel) return a;
  float s = std::clamp((p - a).dot(ab) / len2, 0.0f, 1.0f);
  return a + ab * s;
}

// Narrows [enter, exit] axis by axis to the values of t inside all three slabs. enter is negative
// when p starts inside or past the box, so callers must look at the signs. From x = -3 along +x, a
// box from -1 to 1 gives enter 2 and exit 4.
std::optional<SlabHit> raySlab(Vec3 p, Vec3 dir, const Aabb& b) {
  SlabHit hit{-kInf, kInf, -1};
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(dir[i]) < kParallel) {
      // Nearly parallel to this slab, so p[i] hardly changes with t: being outside settles the
      // answer, and a division by zero is avoided.
      if (p[i] < b.min[i] || p[i] > b.max[i]) return std::nullopt;
      continue;
    }
    float inv = 1.0f / dir[i];
    float t0 = (b.min[i] - p[i]) * inv;
    float t1 = (b.max[i] - p[i]) * inv;
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > hit.enter) {
      hit.enter = t0;
      hit.axis = i;
    }
    hit.exit = std::min(hit.exit, t1);
    if (hit.enter > hit.exit) return std::nullopt;
  }
  return hit;
}

std::optional<Penetration> penetrationRoundedBox(Vec3 p, const Aabb& b, float r) {
  Vec3 offset = p - b.closestPoint(p);
  float dist2 = offset.lengthSquared();
  if (dist2 > 0) {
    if (dist2 >= r * r) return std::nullopt;
    float dist = std::sqrt(dist2);
    return Penetration{r - dist, offset / dist};
  }
  // Here p is in the box itself and the offset gives no direction, so the way out is through the
  // nearest face and then the rounding.
  Penetration out = exitThroughNearestFace(p, b);
  out.depth += r;
  if (out.depth <= 0) return std::nullopt;
  return out;
}

std::optional<Penetration> penetrationCapsule(Vec3 p, Vec3 a, Vec3 b, float r) {
  Vec3 offset = p - closestOnSegment(p, a, b);
  float dist2 = offset.lengthSquared();
  if (dist2 >= r * r) return std::nullopt;
  float dist = std::sqrt(dist2);
  if (dist > 1e-6f) return Penetration{r - dist, offset / dist};
  // On the segment itself: any direction across it will do; pick a fixed one.
  Vec3 ab = b - a;
  Vec3 across = std::fabs(ab.y) > std::fabs(ab.x) ? Vec3::right() : Vec3::up();
  return Penetration{r, across};
}

std::optional<SweepHit> sweepSphere(Vec3 p, Vec3 dir, Vec3 center, float r, float maxDistance) {
  Vec3 m = p - center;
  float c = m.lengthSquared() - r * r;
  if (c < 0) {
    float dist = m.length();
    Vec3 n = dist > 1e-6f ? m / dist : -dir;
    return SweepHit{0, n, true};
  }
  // Solves |m + dir * t| = r for the nearer root, which relies on dir having unit length. With p
  // at x = -5, dir +x, the centre at 0 and r = 1: c = 24, b = -5, disc = 1 and t = 4.
  float b = m.dot(dir);
  if (b > 0) return std::nullopt;  // outside and moving away
  float disc = b * b - c;
  if (disc < 0) return std::nullopt;
  float t = std::max(0.0f, -b - std::sqrt(disc));
  if (t > maxDistance) return std::nullopt;
  return SweepHit{t, (p + dir * t - center).normalized(), false};
}

std::optional<SweepHit> sweepCapsule(Vec3 p, Vec3 dir, Vec3 a, Vec3 b, float r, float maxDistance) {
  if (auto pen = penetrationCapsule(p, a, b, r)) return SweepHit{0, pen->normal, true};
  std::optional<SweepHit> best;
  Vec3 ab = b - a;
  float len2 = ab.lengthSquared();
  if (len2 > kParallel) {
    // The side: an infinite cylinder around the axis, kept where the hit
    // projects inside the segment.
    float len = std::sqrt(len2);
    Vec3 axis = ab / len;
    Vec3 m = p - a;
    // Taking out the parts along the axis leaves a ray against a circle. dAcross is usually
    // shorter than unit length, hence the division by qa below.
    Vec3 mAcross = m - axis * m.dot(axis);
    Vec3 dAcross = dir - axis * dir.dot(axis);
    float qa = dAcross.lengthSquared();
    float qb = mAcross.dot(dAcross);
    float qc = mAcross.lengthSquared() - r * r;
    // A ray along the axis cannot enter through the side, so only the end spheres count.
    if (qa > kParallel) {
      float disc = qb * qb - qa * qc;
      if (disc >= 0) {
        float t = (-qb - std::sqrt(disc)) / qa;
        float along = (m + dir * t).dot(axis);
        if (t >= 0 && t <= maxDistance && along >= 0 && along <= len) {
          best = SweepHit{t, (mAcross + dAcross * t).normalized(), false};
        }
      }
    }
    keepNearer(best, sweepSphere(p, dir, b, r, maxDistance));
  }
  keepNearer(best, sweepSphere(p, dir, a, r, maxDistance));
  return best;
}

std::optional<SweepHit> sweepRoundedBox(Vec3 p, Vec3 dir, const Aabb& b, float r, float maxDistance) {
  if (auto pen = penetrationRoundedBox(p, b, r)) return SweepHit{0, pen->normal, true};
  auto slab = raySlab(p, dir, b.grown(r));
  if (!slab || slab->exit < 0 || slab->enter > maxDistance) return std::nullopt;
  float t = std::max(slab->enter, 0.0f);
  Vec3 q = p + dir * t;

  // Which sides of the inner box the entry point lies beyond.
  int outsideCount = 0;
  int insideAxis = 0;
  for (int i = 0; i < 3; ++i) {
    if (q[i] < b.min[i] || q[i] > b.max[i]) {
      ++outsideCount;
    } else {
      // Used only when outsideCount is 2; it is then the one axis left, which the edge runs along.
      insideAxis = i;
    }
  }
  if (r <= 0 || outsideCount <= 1) {
    if (slab->axis < 0 || slab->enter < 0) {
      // Touching the surface at the start: a hit only when moving into it.
      Vec3 offset = p - b.closestPoint(p);
      Vec3 n = offset.lengthSquared() > 0 ? offset.normalized() : exitThroughNearestFace(p, b).normal;
      if (n.dot(dir) >= 0) return std::nullopt;
      return SweepHit{0, n, false};
    }
    return SweepHit{t, axisVector(slab->axis, dir[slab->axis] > 0 ? -1.0f : 1.0f), false};
  }

  // Beside an edge or a corner: the corner of the inner box nearest q.
  Vec3 corner;
  Vec3 mid = b.center();
  for (int i = 0; i < 3; ++i) corner[i] = q[i] < mid[i] ? b.min[i] : b.max[i];
  auto edgeAlong = [&](int axis) {
    Vec3 from = corner, to = corner;
    from[axis] = b.min[axis];
    to[axis] = b.max[axis];
    return sweepCapsule(p, dir, from, to, r, maxDistance);
  };
  if (outsideCount == 2) return edgeAlong(insideAxis);
  std::optional<SweepHit> best;
  for (int i = 0; i < 3; ++i) keepNearer(best, edgeAlong(i));
  return best;
}

}  // namespace fl::physics
