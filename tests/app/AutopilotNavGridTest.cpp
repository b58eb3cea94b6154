// The autopilot's walking grid: floors, walls, stairs, hazards and edges,
// checked on small hand-made layouts.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/autopilot/NavGrid.h"
#include "tests/support/CaseName.h"

namespace fl::app::autopilot {
namespace {

Box box(Vec3 centre, Vec3 size) { return {centre - size * 0.5f, centre + size * 0.5f}; }

// A yard 40 x 40 with its floor at height 0.
std::vector<Box> yard() { return {box({0, -0.5f, 0}, {40, 1, 40})}; }

// A flight of `steps` steps of 0.25 m up along +z from z0, 4 m wide at x,
// resting on height `base`, ending against a terrace whose top is level
// with the last step.
void addFlight(std::vector<Box>& boxes, float x, float z0, float base, int steps) {
  for (int k = 1; k <= steps; ++k) {
    const float h = 0.25f * static_cast<float>(k);
    boxes.push_back(box({x, base + h / 2, z0 + 0.25f + 0.5f * static_cast<float>(k - 1)}, {4, h, 0.5f}));
  }
  const float top = base + 0.25f * static_cast<float>(steps);
  boxes.push_back(box({x, base + (top - base) / 2, z0 + 0.5f * static_cast<float>(steps) + 5}, {8, top - base, 10}));
}

NavGrid gridOf(const std::vector<Box>& solids, const std::vector<Box>& hazards = {}, float offset = 0) {
  NavGrid g;
  BodyShape body;  // 1.8 m high, 0.4 m radius, steps 0.35 m
  g.build(solids, hazards, body, {-20 + offset, -20 + offset, 20 + offset, 20 + offset}, 0.5f);
  return g;
}

TEST(AutopilotNavGrid, AWallIsWalkedRoundAndTheWayEndsAtTheGoal) {
  std::vector<Box> level = yard();
  level.push_back(box({0, 1.5f, 0}, {12, 3, 1}));  // a wall across the straight line
  NavGrid g = gridOf(level);
  auto way = g.path({0, 0, -5}, {0, 0, 5});
  ASSERT_TRUE(way.has_value());
  ASSERT_GE(way->size(), 2u) << "a straight walk would cross the wall";
  EXPECT_NEAR(way->back().x, 0, 0.5f);
  EXPECT_NEAR(way->back().z, 5, 0.5f);
  for (const Vec3& p : *way) EXPECT_FALSE(std::fabs(p.x) < 6.4f && std::fabs(p.z) < 0.9f) << p.x << ", " << p.z;
}

TEST(AutopilotNavGrid, AHazardIsKeptClearOf) {
  const std::vector<Box> minefield{box({0, 1, 0}, {30, 2, 4})};
  NavGrid g = gridOf(yard(), minefield);
  EXPECT_FALSE(g.open({0, 0, 0}));
  EXPECT_FALSE(g.open({0, 0, 3})) << "the margin around a hazard is closed too";
  auto way = g.path({0, 0, -8}, {0, 0, 8});
  ASSERT_TRUE(way.has_value());
  for (const Vec3& p : *way) EXPECT_FALSE(std::fabs(p.x) < 15 && std::fabs(p.z) < 2) << p.x << ", " << p.z;
}

TEST(AutopilotNavGrid, AWalledInGoalHasNoWay) {
  std::vector<Box> level = yard();
  for (Vec3 c : {Vec3{5, 1.5f, 0}, Vec3{-5, 1.5f, 0}}) level.push_back(box(c, {0.5f, 3, 10.5f}));
  for (Vec3 c : {Vec3{0, 1.5f, 5}, Vec3{0, 1.5f, -5}}) level.push_back(box(c, {10.5f, 3, 0.5f}));
  NavGrid g = gridOf(level);
  EXPECT_FALSE(g.path({12, 0, 12}, {0, 0, 0}).has_value());
  EXPECT_FALSE(g.connected({12, 0, 12}, {0, 0, 0}));
  EXPECT_TRUE(g.connected({12, 0, 12}, {-12, 0, -12}));
}

TEST(AutopilotNavGrid, TheEdgeOfAFloorIsNotWalkedAlong) {
  // A raised walkway 3 m wide, 1 m up: its rim is closed, its middle open.
  std::vector<Box> level = yard();
  level.push_back(box({0, 0.5f, 0}, {3, 1, 30}));
  NavGrid g = gridOf(level);
  EXPECT_TRUE(g.open({0, 1, 0}));
  EXPECT_FALSE(g.open({1.4f, 1, 0}));
}

class AutopilotStairs : public ::testing::TestWithParam<float> {};

TEST_P(AutopilotStairs, AFlightUpToATerraceIsClimbedWhateverTheGridOffset) {
  std::vector<Box> level = yard();
  addFlight(level, 0, 0, 0, 8);  // up to 2 m
  NavGrid g = gridOf(level, {}, GetParam());
  const Vec3 below{0, 0, -5}, onTop{0, 2, 9};
  EXPECT_TRUE(g.connected(below, onTop));
  auto way = g.path(below, onTop);
  ASSERT_TRUE(way.has_value());
  EXPECT_NEAR(way->back().y, 2, 0.01f) << "the way ends on the terrace, not under it";
  // Beside the flight the terrace's face is a wall: the way goes up the stairs.
  for (const Vec3& p : *way)
    if (p.z > 0.5f && p.z < 4) {
      EXPECT_LT(std::fabs(p.x), 2) << p.x << ", " << p.z;
    }
}

INSTANTIATE_TEST_SUITE_P(Offsets, AutopilotStairs, ::testing::Values(0.0f, 0.1f, 0.2f, 0.3f, 0.4f),
                         [](const auto& p) { return "Offset" + fl::test::caseName(p.param); });

TEST(AutopilotNavGrid, ATerraceWithoutStairsIsOutOfReach) {
  std::vector<Box> level = yard();
  level.push_back(box({0, 1, 10}, {8, 2, 10}));
  NavGrid g = gridOf(level);
  EXPECT_TRUE(g.open({0, 2, 10})) << "its top is a floor";
  EXPECT_FALSE(g.connected({0, 0, -5}, {0, 2, 10}));
  EXPECT_FALSE(g.path({0, 0, -5}, {0, 2, 10}).has_value());
}

}  // namespace
}  // namespace fl::app::autopilot
