// Random edits against a plain list of what should be there: the packed
// arrays, handle table, trees and bounds index must agree with it after
// every edit.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "PhysicsTestHelpers.h"

namespace fl::physics {
namespace {

struct Expected {
  ShapeId id;
  ShapeKind kind;
  Vec3 centre;
  bool enabled = true;
  uint32_t layer = kDefaultLayer;
};

// Whether a sphere of radius 1 at `at` touches the shape as made below:
// boxes and triggers are 1 x 1 x 1 cubes, bodies spheres of radius 0.5.
bool touches(const Expected& e, Vec3 at) {
  if (e.kind == ShapeKind::Body) return (at - e.centre).length() < 1.5f;
  return Aabb::fromCenter(e.centre, {0.5f, 0.5f, 0.5f}).distanceSquared(at) < 1.0f;
}

TEST(WorldConsistency, RandomEditsMatchAPlainList) {
  std::mt19937 rng(77);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
  auto somewhere = [&] { return Vec3{uniform(-10, 10), uniform(-2, 2), uniform(-10, 10)}; };

  PhysicsWorld world;
  std::vector<Expected> live;
  std::vector<ShapeId> dead;
  for (int op = 0; op < 3000; ++op) {
    int what = static_cast<int>(pick(live.empty() ? 3 : 7));
    if (what < 3) {
      Vec3 c = somewhere();
      Expected e{{}, static_cast<ShapeKind>(what), c};
      if (e.kind == ShapeKind::StaticBox) e.id = world.createStaticBox({.center = c});
      if (e.kind == ShapeKind::Trigger) e.id = world.createTrigger({.center = c});
      if (e.kind == ShapeKind::Body) e.id = world.createBody({.shape = BodyShape::Sphere, .position = c, .radius = 0.5f});
      live.push_back(e);
    } else {
      size_t i = pick(live.size());
      Expected& e = live[i];
      if (what == 3) {
        ASSERT_TRUE(world.destroy(e.id));
        dead.push_back(e.id);
        live.erase(live.begin() + static_cast<long>(i));
      } else if (what == 4) {
        e.enabled = !e.enabled;
        world.setEnabled(e.id, e.enabled);
      } else if (what == 5) {
        e.centre = somewhere();
        world.setPosition(e.id, e.centre);
      } else {
        e.layer = 1u << pick(3);
        world.setLayer(e.id, e.layer);
      }
    }
    // Look a few places over, as a game would between edits.
    for (int probe = 0; probe < 2; ++probe) {
      Vec3 at = somewhere();
      uint32_t mask = probe == 0 ? kAllLayers : 1u;
      std::vector<ShapeId> expected;
      for (const Expected& e : live) {
        if (e.enabled && (e.layer & mask) && touches(e, at)) expected.push_back(e.id);
      }
      std::sort(expected.begin(), expected.end(), [](ShapeId a, ShapeId b) { return a.index < b.index; });
      ASSERT_EQ(world.overlapSphere(at, 1, mask, QueryTriggers::Include), expected) << "after edit " << op;
    }
  }
  for (ShapeId id : dead) EXPECT_FALSE(world.isValid(id));
  for (const Expected& e : live) {
    EXPECT_EQ(world.kindOf(e.id), e.kind);
    EXPECT_EQ(world.position(e.id), e.centre);
  }
}

}  // namespace
}  // namespace fl::physics
