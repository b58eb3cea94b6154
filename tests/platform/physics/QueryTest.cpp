// Ray casts, line of sight and sphere overlaps.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

#include "PhysicsTestHelpers.h"

namespace fl::physics {
namespace {

// Two walls across the +x axis, faces at x = 5 and x = 10; the far one is
// made first so that creation order cannot pass for distance order.
struct TwoWalls {
  // Must stay the first member: members are initialised in declaration order, and both walls are
  // created through it.
  PhysicsWorld world;
  // The near face is at 10.5 - 0.5 = 10, and userData repeats that number. The wall below follows
  // the same pattern with 5.
  ShapeId far = world.createStaticBox({.center = {10.5f, 0, 0}, .halfExtents = {0.5f, 3, 3}, .userData = 10});
  ShapeId near = world.createStaticBox({.center = {5.5f, 0, 0}, .halfExtents = {0.5f, 3, 3}, .userData = 5});
};

constexpr Vec3 kRight{1, 0, 0};

// GoogleTest builds a new fixture for each test, so every test starts with both walls intact and
// may move, disable or destroy them.
class QueryTest : public ::testing::Test, protected TwoWalls {};

TEST_F(QueryTest, RayHitsTheNearestBox) {
  auto hit = world.raycast({0, 0, 0}, kRight, 100, kAllLayers);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->shape, near);
  EXPECT_EQ(hit->userData, 5u);
  EXPECT_FLOAT_EQ(hit->distance, 5);
  EXPECT_EQ(hit->point, (Vec3{5, 0, 0}));
  EXPECT_EQ(hit->normal, (Vec3{-1, 0, 0}));
}

TEST_F(QueryTest, RayLengthAndDirectionScale) {
  // The face is 5 away, so 4.9 misses and the 5.1 used next hits.
  EXPECT_FALSE(world.raycast({0, 0, 0}, kRight, 4.9f, kAllLayers)) << "stops short of the wall";
  auto hit = world.raycast({0, 0, 0}, {7, 0, 0}, 5.1f, kAllLayers);
  ASSERT_TRUE(hit) << "the direction need not be unit length";
  // Distance is measured in world units, not in multiples of the direction. With the raw vector of
  // length 7, the hit parameter would be 5 / 7, about 0.71.
  EXPECT_FLOAT_EQ(hit->distance, 5);
  EXPECT_FALSE(world.raycast({0, 0, 0}, {-1, 0, 0}, 100, kAllLayers)) << "nothing behind";
}

TEST_F(QueryTest, RayFiltersAndSkips) {
  struct Case {
    const char* what;
    // Changes the scene before the ray is cast. It gets the walls as well as the world because the
    // ids it needs live there.
    std::function<void(PhysicsWorld&, TwoWalls&)> setUp;
    Vec3 origin;
    uint32_t mask;
    // A flag and not an id, since the wall's id exists only once the case's own scene has been
    // built.
    bool ignoreNear;
    QueryTriggers triggers;
    // Distance to the expected hit; an empty value would mean that the ray should miss.
    std::optional<float> distance;
  };
  auto nothing = [](PhysicsWorld&, TwoWalls&) {};
  // Most cases take the near wall out of play and expect the far one at 10. Starting at x = 5.5
  // inside the near wall also skips it, leaving 10 - 5.5 = 4.5. The layer case works because 2 & 1
  // is 0, while the far wall keeps its default layer and is still seen.
  const Case cases[] = {
      {"ignored shape", nothing, {0, 0, 0}, kAllLayers, true, QueryTriggers::Ignore, 10},
      {"layer outside the mask",
       [](PhysicsWorld& w, TwoWalls& t) { w.setLayer(t.near, 2); }, {0, 0, 0}, 1, false, QueryTriggers::Ignore, 10},
      {"disabled box", [](PhysicsWorld& w, TwoWalls& t) { w.setEnabled(t.near, false); }, {0, 0, 0}, kAllLayers,
       false, QueryTriggers::Ignore, 10},
      {"destroyed box", [](PhysicsWorld& w, TwoWalls& t) { w.destroy(t.near); }, {0, 0, 0}, kAllLayers, false,
       QueryTriggers::Ignore, 10},
      {"start inside a box", nothing, {5.5f, 0, 0}, kAllLayers, false, QueryTriggers::Ignore, 4.5f},
      {"trigger not asked for",
       [](PhysicsWorld& w, TwoWalls&) { w.createTrigger({.center = {2, 0, 0}, .halfExtents = {0.5f, 1, 1}}); },
       {0, 0, 0}, kAllLayers, false, QueryTriggers::Ignore, 5},
      {"trigger asked for",
       [](PhysicsWorld& w, TwoWalls&) { w.createTrigger({.center = {2, 0, 0}, .halfExtents = {0.5f, 1, 1}}); },
       {0, 0, 0}, kAllLayers, false, QueryTriggers::Include, 1.5f},
      {"sphere trigger asked for",
       [](PhysicsWorld& w, TwoWalls&) {
         // The surface facing the ray is at 3 - 1 = 2, in front of the near wall at 5.
         w.createTrigger({.shape = TriggerShape::Sphere, .center = {3, 0, 0}, .radius = 1});
       },
       {0, 0, 0}, kAllLayers, false, QueryTriggers::Include, 2},
      {"moved box", [](PhysicsWorld& w, TwoWalls& t) { w.setPosition(t.near, {3.5f, 0, 0}); }, {0, 0, 0},
       kAllLayers, false, QueryTriggers::Ignore, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cases use their own walls and not the fixture's, because the setup may destroy or move them.
    TwoWalls fresh;
    c.setUp(fresh.world, fresh);
    // A default ShapeId names no shape, so nothing is ignored.
    auto hit = fresh.world.raycast(c.origin, kRight, 100, c.mask, c.ignoreNear ? fresh.near : ShapeId{}, c.triggers);
    // Asserted before the distances are compared, so that both optionals hold a value when they
    // are read.
    ASSERT_EQ(hit.has_value(), c.distance.has_value());
    if (hit) {
      EXPECT_NEAR(hit->distance, *c.distance, 1e-5f);
    }
  }
}

TEST_F(QueryTest, RayHitsACapsuleBody) {
  // This capsule fills y from 0 to 2 and x from 1.5 to 2.5, with the centre of its top cap at y =
  // 1.5. The shoulder ray below passes 0.45 off that centre in both y and z, about 0.64 away:
  // inside the bounds, but outside the radius of 0.5.
  ShapeId body = world.createBody({.position = {2, 1, 0}, .radius = 0.5f, .height = 2, .userData = 7});
  // Side on, at the waist.
  auto side = world.raycast({0, 1, 0}, kRight, 100, kAllLayers);
  ASSERT_TRUE(side);
  EXPECT_EQ(side->shape, body);
  EXPECT_EQ(side->userData, 7u);
  EXPECT_NEAR(side->distance, 1.5f, 1e-5f);
  EXPECT_NEAR(side->normal.x, -1, 1e-5f);
  // From above, onto the round top (centre 1 + half segment 0.5 + radius 0.5).
  auto top = world.raycast({2, 10, 0}, {0, -1, 0}, 100, kAllLayers);
  ASSERT_TRUE(top);
  EXPECT_NEAR(top->distance, 8, 1e-5f);
  EXPECT_NEAR(top->normal.y, 1, 1e-5f);
  // Past the round top's shoulder: through the capsule's bounds, missing the capsule.
  EXPECT_NE(world.raycast({0, 1.95f, 0.45f}, kRight, 4, kAllLayers).value_or(RayHit{}).shape, body);
  // The eye inside its own capsule sees out.
  auto eye = world.raycast({2, 1.6f, 0}, kRight, 100, kAllLayers);
  ASSERT_TRUE(eye);
  EXPECT_EQ(eye->shape, near);
}

TEST_F(QueryTest, RaysSeeBodiesWhereTheyAreNow) {
  ShapeId body = world.createBody({.position = {2, 0, 0}, .radius = 0.5f, .height = 2});
  // No step() is called in this test: queries must see a teleport, a move or a switch at once. The
  // expected distances are 3 - 0.5 = 2.5, then 1 - 0.5 = 0.5.
  world.setPosition(body, {3, 0, 0});
  EXPECT_NEAR(world.raycast({0, 0, 0}, kRight, 100, kAllLayers)->distance, 2.5f, 1e-5f) << "after a teleport";
  world.moveCharacter(body, {-2, 0, 0});
  EXPECT_NEAR(world.raycast({0, 0, 0}, kRight, 100, kAllLayers)->distance, 0.5f, 1e-5f) << "after a move";
  world.setEnabled(body, false);
  EXPECT_EQ(world.raycast({0, 0, 0}, kRight, 100, kAllLayers)->shape, near) << "switched off";
}

TEST_F(QueryTest, LineOfSight) {
  ShapeId guard = world.createBody({.position = {8, 1, 0}});
  ShapeId player = world.createBody({.position = {2, 1, 0}});
  // The last two ids are ignored by the check. Both end points lie at capsule centres, so without
  // them the bodies at the ends would block the view.
  EXPECT_FALSE(world.lineOfSight({2, 1, 0}, {8, 1, 0}, kAllLayers, player, guard)) << "the near wall is between";
  world.setEnabled(near, false);
  EXPECT_TRUE(world.lineOfSight({2, 1, 0}, {8, 1, 0}, kAllLayers, player, guard));
  EXPECT_FALSE(world.lineOfSight({2, 1, 0}, {8, 1, 0}, kAllLayers, player)) << "the guard's own capsule";
  // Sits where the near wall was, which is disabled by now, so only the crate can block.
  ShapeId crate = world.createBody({.shape = BodyShape::Sphere, .position = {5, 1, 0}, .radius = 0.3f});
  EXPECT_FALSE(world.lineOfSight({2, 1, 0}, {8, 1, 0}, kAllLayers, player, guard)) << "a body between";
  world.setLayer(crate, 8);
  // The mask ~8 drops just the crate's layer; the two end bodies are still skipped by id.
  EXPECT_TRUE(world.lineOfSight({2, 1, 0}, {8, 1, 0}, ~8u, player, guard)) << "its layer is not looked at";
  world.createTrigger({.center = {5, 1, 0}});
  EXPECT_TRUE(world.lineOfSight({2, 1, 0}, {8, 1, 0}, ~8u, player, guard)) << "triggers never block";
  // A ray with zero direction is refused by raycast, so equal end points need their own answer.
  // The point is inside the player's capsule and no id is ignored, yet it still counts as visible.
  EXPECT_TRUE(world.lineOfSight({2, 1, 0}, {2, 1, 0}, kAllLayers)) << "a point sees itself";
}

TEST_F(QueryTest, OverlapSphereFindsWhatItTouchesInIdOrder) {
  ShapeId body = world.createBody({.position = {6, 1, 2}, .radius = 0.5f, .height = 2});
  ShapeId zone = world.createTrigger({.center = {6, 0, -2}});
  // x = 6 is the back face of the near wall, so even a small sphere there touches it.
  EXPECT_EQ(world.overlapSphere({6, 0, 0}, 0.1f, kAllLayers), std::vector<ShapeId>{near});
  // The far wall's face is 4 away, within 4.5. The far wall is listed first because it was created
  // first, not because it is closer.
  EXPECT_EQ(world.overlapSphere({6, 0, 0}, 4.5f, kAllLayers), (std::vector<ShapeId>{far, near, body}));
  EXPECT_EQ(world.overlapSphere({6, 0, 0}, 4.5f, kAllLayers, QueryTriggers::Include),
            (std::vector<ShapeId>{far, near, body, zone}));
  // None of these shapes was given a layer, so leaving out the default layer leaves out all of
  // them.
  EXPECT_EQ(world.overlapSphere({6, 0, 0}, 4.5f, ~kDefaultLayer), std::vector<ShapeId>{});
  // The faces at 6 and 10 are each 2 away, and the body's surface is about 2.3 away.
  EXPECT_EQ(world.overlapSphere({8, 0, 0}, 1.9f, kAllLayers), std::vector<ShapeId>{}) << "between the walls";
  world.setEnabled(body, false);
  EXPECT_EQ(world.overlapSphere({6, 0, 0}, 4.5f, kAllLayers), (std::vector<ShapeId>{far, near}));
}

}  // namespace
}  // namespace fl::physics
