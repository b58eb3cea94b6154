// Ids that no longer name a shape read as invalid everywhere.
#include <gtest/gtest.h>

#include "PhysicsTestHelpers.h"

namespace fl::physics {
namespace {

// Every call a caller could make with an id; none may touch another shape.
void expectInvalidEverywhere(PhysicsWorld& world, ShapeId id) {
  // These checks don't stop the test on failure, so one run shows which calls still accept the id.
  // destroy comes last, so an id that was wrongly honoured can't be hidden from the calls before
  // it.
  EXPECT_FALSE(world.isValid(id));
  EXPECT_FALSE(world.kindOf(id));
  EXPECT_FALSE(world.setEnabled(id, true));
  EXPECT_FALSE(world.isEnabled(id));
  EXPECT_FALSE(world.setPosition(id, {1, 2, 3}));
  EXPECT_FALSE(world.position(id));
  EXPECT_FALSE(world.setLayer(id, 3));
  EXPECT_FALSE(world.layer(id));
  EXPECT_FALSE(world.userData(id));
  EXPECT_FALSE(world.bounds(id));
  EXPECT_FALSE(world.isGrounded(id));
  EXPECT_FALSE(world.moveCharacter(id, {1, 0, 0}).applied);
  EXPECT_FALSE(world.destroy(id));
}

TEST(Handles, DestroyedAndNullIdsAreInvalid) {
  PhysicsWorld world;
  ShapeId box = world.createStaticBox({.userData = 1});
  ShapeId zone = world.createTrigger({.userData = 2});
  ShapeId body = world.createBody({.userData = 3});
  // The keeper's position differs from the {1, 2, 3} that the invalid calls try to write, so a
  // write that lands on the wrong shape shows up at the end of the test.
  ShapeId keeper = world.createBody({.position = {4, 0, 0}, .userData = 4});
  for (ShapeId id : {box, zone, body}) {
    SCOPED_TRACE(id.index);
    ASSERT_TRUE(world.isValid(id));
    ASSERT_TRUE(world.destroy(id));
    expectInvalidEverywhere(world, id);
  }
  expectInvalidEverywhere(world, ShapeId{});
  // An index far beyond the four shapes made here, with a nonzero generation, so it must be
  // refused by range.
  expectInvalidEverywhere(world, ShapeId{1000, 1});
  // The survivor is untouched by the calls above.
  EXPECT_EQ(world.userData(keeper), 4u);
  EXPECT_EQ(world.position(keeper), (Vec3{4, 0, 0}));
  EXPECT_EQ(world.layer(keeper), kDefaultLayer);
}

TEST(Handles, AReusedSlotDoesNotReviveTheOldId) {
  PhysicsWorld world;
  ShapeId old = world.createBody({.userData = 1});
  world.destroy(old);
  ShapeId fresh = world.createStaticBox({.userData = 2});
  // The rest of the test means something only if the slot really is reused, hence the assert. With
  // equal indices, the generation alone tells the two ids apart.
  ASSERT_EQ(fresh.index, old.index);
  EXPECT_NE(fresh.generation, old.generation);
  expectInvalidEverywhere(world, old);
  EXPECT_EQ(world.kindOf(fresh), ShapeKind::StaticBox);
  EXPECT_EQ(world.userData(fresh), 2u);
}

TEST(Handles, DestroyingOneShapeKeepsTheOthersIntact) {
  PhysicsWorld world;
  std::vector<ShapeId> bodies;
  for (int i = 0; i < 5; ++i) {
    bodies.push_back(world.createBody({.position = {i * 3.0f, 0, 0}, .userData = static_cast<uint64_t>(i)}));
  }
  world.destroy(bodies[1]);
  world.destroy(bodies[3]);
  for (int i : {0, 2, 4}) {
    EXPECT_EQ(world.userData(bodies[i]), static_cast<uint64_t>(i));
    EXPECT_EQ(world.position(bodies[i])->x, i * 3.0f);
  }
  // And a ray still finds the right one.
  auto hit = world.raycast({6, 5, 0}, {0, -1, 0}, 10, kAllLayers);
  ASSERT_TRUE(hit);
  // The ray drops at x = 6, which is 2 * 3.0, the place of body 2. Its neighbours at 3 and 9 were
  // destroyed, so an answer naming another id would mean the bookkeeping had shifted.
  EXPECT_EQ(hit->shape, bodies[2]);
}

TEST(Handles, WrongKindCallsAreRefused) {
  PhysicsWorld world;
  ShapeId box = world.createStaticBox({});
  ShapeId zone = world.createTrigger({.center = {5, 0, 0}});
  EXPECT_FALSE(world.moveCharacter(box, {1, 0, 0}).applied);
  EXPECT_FALSE(world.moveCharacter(zone, {1, 0, 0}).applied);
  EXPECT_FALSE(world.isGrounded(zone));
  // Still 5 and not 6: the refused move of +1 changed nothing. A wrong kind is reported through
  // the applied flag, not by an exception.
  EXPECT_EQ(world.position(zone), (Vec3{5, 0, 0}));
}

}  // namespace
}  // namespace fl::physics
