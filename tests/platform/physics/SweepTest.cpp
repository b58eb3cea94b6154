// The sweep primitives against a brute-force march along the ray: where the
// exact answer and the march disagree, one of them is wrong.
#include "platform/physics/Sweep.h"

#include <gtest/gtest.h>

#include <random>

namespace fl::physics {
namespace {

constexpr float kMarchStep = 2e-3f;

struct RandomRay {
  Vec3 origin;
  Vec3 dir;
};

class SweepAgainstMarch : public ::testing::Test {
 protected:
  std::mt19937 rng{1234};
  float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
  Vec3 point(float extent) { return {uniform(-extent, extent), uniform(-extent, extent), uniform(-extent, extent)}; }
  RandomRay ray() {
    Vec3 dir;
    do dir = point(1); while (dir.length() < 0.1f);
    return {point(5), dir.normalized()};
  }

  // Checks sweep against a march of `clearance(p)` (distance outside the
  // shape, negative inside) along the ray, skipping rays that only graze.
  template <class Sweep, class Clearance>
  void compare(const RandomRay& r, float maxDistance, Sweep&& sweep, Clearance&& clearance) {
    std::optional<SweepHit> hit = sweep(r.origin, r.dir, maxDistance);
    if (clearance(r.origin) < 0) {
      ASSERT_TRUE(hit && hit->startedInside);
      EXPECT_EQ(hit->distance, 0);
      return;
    }
    float first = -1, deepest = 1e9f;
    for (float t = 0; t <= maxDistance; t += kMarchStep) {
      float c = clearance(r.origin + r.dir * t);
      deepest = std::min(deepest, c);
      if (c <= 0 && first < 0) first = t;
    }
    if (std::fabs(deepest) < 2 * kMarchStep) return;  // grazing: either answer is fine
    if (deepest > 0) {
      EXPECT_FALSE(hit) << "hit at " << hit->distance;
      return;
    }
    ASSERT_TRUE(hit) << "march touched at " << first;
    EXPECT_FALSE(hit->startedInside);
    EXPECT_NEAR(hit->distance, first, 2 * kMarchStep);
    EXPECT_NEAR(hit->normal.length(), 1.0f, 1e-4f);
    EXPECT_LT(hit->normal.dot(r.dir), 0) << "a hit faces back along the ray";
    // Just outside the hit, along the normal, is clear of the shape.
    Vec3 q = r.origin + r.dir * hit->distance;
    EXPECT_GT(clearance(q + hit->normal * 0.01f), 0.005f);
  }
};

TEST_F(SweepAgainstMarch, RoundedBoxes) {
  for (float radius : {0.0f, 0.3f, 1.0f}) {
    for (int i = 0; i < 400; ++i) {
      Vec3 half{uniform(0.1f, 2), uniform(0.1f, 2), uniform(0.1f, 2)};
      Aabb box = Aabb::fromCenter(point(2), half);
      auto clearance = [&](Vec3 p) {
        float outside = std::sqrt(box.distanceSquared(p));
        return outside > 0 || radius > 0 ? outside - radius : -1.0f;
      };
      compare(ray(), 12, [&](Vec3 o, Vec3 d, float m) { return sweepRoundedBox(o, d, box, radius, m); }, clearance);
    }
  }
}

TEST_F(SweepAgainstMarch, Capsules) {
  for (int i = 0; i < 1000; ++i) {
    Vec3 a = point(2), b = i % 4 == 0 ? a : point(2);  // every fourth is a sphere
    float radius = uniform(0.2f, 1.5f);
    auto clearance = [&](Vec3 p) { return (p - closestOnSegment(p, a, b)).length() - radius; };
    compare(ray(), 12, [&](Vec3 o, Vec3 d, float m) { return sweepCapsule(o, d, a, b, radius, m); }, clearance);
  }
}

TEST(Sweep, StopsAtMaxDistance) {
  Aabb box = Aabb::fromCenter({5, 0, 0}, {1, 1, 1});
  EXPECT_FALSE(sweepRoundedBox({0, 0, 0}, {1, 0, 0}, box, 0.5f, 3.4f));
  auto hit = sweepRoundedBox({0, 0, 0}, {1, 0, 0}, box, 0.5f, 3.6f);
  ASSERT_TRUE(hit);
  EXPECT_FLOAT_EQ(hit->distance, 3.5f);
  EXPECT_EQ(hit->normal, (Vec3{-1, 0, 0}));
}

TEST(Sweep, ParallelRayOnAFaceTouchesTheBox) {
  // A ray along the top face of a box lies in it: the slab test must not
  // divide by the zero direction component.
  auto slab = raySlab({-5, 1, 0}, {1, 0, 0}, Aabb::fromCenter({0, 0, 0}, {1, 1, 1}));
  ASSERT_TRUE(slab);
  EXPECT_FLOAT_EQ(slab->enter, 4);
  EXPECT_FLOAT_EQ(slab->exit, 6);
  EXPECT_FALSE(raySlab({-5, 1.01f, 0}, {1, 0, 0}, Aabb::fromCenter({0, 0, 0}, {1, 1, 1})));
}

TEST(Sweep, PenetrationPointsTheShortestWayOut) {
  Aabb box = Aabb::fromCenter({0, 0, 0}, {2, 1, 2});
  auto inside = penetrationRoundedBox({0.5f, 0.8f, 0}, box, 0.25f);
  ASSERT_TRUE(inside);
  EXPECT_EQ(inside->normal, (Vec3{0, 1, 0}));
  EXPECT_NEAR(inside->depth, 0.2f + 0.25f, 1e-6f);
  auto near = penetrationRoundedBox({0, 1.1f, 0}, box, 0.25f);
  ASSERT_TRUE(near);
  EXPECT_NEAR(near->depth, 0.15f, 1e-6f);
  EXPECT_FALSE(penetrationRoundedBox({0, 1.25f, 0}, box, 0.25f)) << "touching is not overlapping";
}

}  // namespace
}  // namespace fl::physics
