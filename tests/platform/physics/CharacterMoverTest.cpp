/*
 * Moves a capsule through a PhysicsWorld with moveCharacter and checks where it ends up and
 * whether it counts as grounded. The fixture supplies a floor and a standing player; walk() plays
 * the per-frame loop of a game, feeding the grounded state of one move into the fall speed of the
 * next. A body at rest keeps a small gap to what it touches, so the checks accept a band from
 * kRadius to kRadius + kSkin plus a tolerance instead of one exact distance. Tests that need a
 * known start place the body with setPosition, which also clears its grounded state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "PhysicsTestHelpers.h"
#include "tests/support/CaseName.h"

namespace fl::physics {
namespace {

constexpr float kDt = 0.02f;
constexpr float kGravity = 9.8f;

// A flat floor whose top is y = 0, and a capsule standing on it at the origin.
class MoverTest : public ::testing::Test {
 protected:
  // Must stay above floor and player, whose initializers use it; members are initialised in the
  // order they are declared.
  PhysicsWorld world;
  ShapeId floor = world.createStaticBox({.center = {0, -0.5f, 0}, .halfExtents = {50, 0.5f, 50}});
  ShapeId player = world.createBody(capsuleAt({0, 0, 0}));

  // position() gives the capsule's centre, so half the height comes off to reach the soles.
  Vec3 feet() const { return *world.position(player) - Vec3{0, kHalfHeight, 0}; }

  // The box is 1 thick and stands on y = 0 with its near face at faceX: for faceX = 3 it has
  // centre x 3.5 and spans 3 to 4.
  ShapeId wallFacingMinusX(float faceX, float height = 3) {
    return world.createStaticBox({.center = {faceX + 0.5f, height / 2, 0}, .halfExtents = {0.5f, height / 2, 20}});
  }

  // What a game does each frame: walk at `velocity` (units/s, horizontal),
  // fall under gravity, stop falling once grounded, and press down a little
  // all the time to stay in touch with the floor.
  MoveResult walk(Vec3 velocity, int frames) {
    MoveResult last;
    for (int i = 0; i < frames; ++i) {
      // Each airborne frame adds 9.8 * 0.02 = 0.196 units/s of fall. The speed is a member, so a
      // fall carries over from one walk() call to the next.
      fallSpeed = world.isGrounded(player) ? 0.0f : fallSpeed - kGravity * kDt;
      // Multiplying by kDt turns speed into this frame's displacement; on the ground the steady
      // press of 0.5 units/s comes to 0.01 units down.
      last = world.moveCharacter(player, Vec3{velocity.x, fallSpeed - 0.5f, velocity.z} * kDt);
    }
    return last;
  }
  float fallSpeed = 0;
};

TEST_F(MoverTest, WalkingIntoAWallStopsARadiusAwayFromIt) {
  wallFacingMinusX(3);
  // 60 frames at 5 units/s ask for 6 units, twice the distance to the wall.
  MoveResult last = walk({5, 0, 0}, 60);
  EXPECT_TRUE(last.applied);
  EXPECT_TRUE(last.collisions.sides);
  EXPECT_TRUE(last.grounded);
  float gap = 3 - last.position.x;
  EXPECT_GE(gap, kRadius);
  EXPECT_LE(gap, kRadius + kSkin + 0.01f);
  EXPECT_NEAR(feet().y, kSkin, 0.01f) << "still on the floor";
}

TEST_F(MoverTest, MovingDiagonallySlidesAlongTheWall) {
  wallFacingMinusX(1);
  walk({4, 0, 4}, 50);  // 4 units of z asked for
  Vec3 p = *world.position(player);
  EXPECT_GE(1 - p.x, kRadius);
  EXPECT_LE(1 - p.x, kRadius + kSkin + 0.01f);
  EXPECT_GT(p.z, 3.9f) << "the part along the wall is kept";
  // Sliding must not add speed: no more z than was asked for.
  EXPECT_LE(p.z, 4.0f + 1e-4f);
}

TEST_F(MoverTest, StopsInACornerOfTwoWalls) {
  wallFacingMinusX(1);
  world.createStaticBox({.center = {0, 1.5f, 2.5f}, .halfExtents = {20, 1.5f, 0.5f}});  // face at z = 2
  // Two seconds ask for 6 units of x and 4 of z, enough to reach both walls.
  walk({3, 0, 2}, 100);
  Vec3 p = *world.position(player);
  EXPECT_GE(1 - p.x, kRadius);
  EXPECT_LE(1 - p.x, kRadius + kSkin + 0.01f);
  EXPECT_GE(2 - p.z, kRadius);
  EXPECT_LE(2 - p.z, kRadius + kSkin + 0.01f);
}

TEST_F(MoverTest, GroundedOnlyWithSomethingUnderfoot) {
  struct Case {
    const char* what;
    Vec3 feetAt;
    Vec3 delta;
    bool grounded;
  };
  const Case cases[] = {
      {"standing, falling onto the floor", {0, 0, 0}, {0, -0.05f, 0}, true},
      {"standing still", {0, 0, 0}, {0, 0, 0}, true},
      {"walking on the floor", {0, 0, 0}, {0.1f, 0, 0}, true},
      {"landing from a little above", {0, 0.3f, 0}, {0, -0.5f, 0}, true},
      {"high in the air", {0, 5, 0}, {0, -0.05f, 0}, false},
      {"just above the skin", {0, 0.1f, 0}, {0.1f, 0, 0}, false},
      {"moving up off the floor", {0, 0, 0}, {0, 0.2f, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts each case one skin above the given height, the gap at which a standing body rests. It
    // also clears the ground left by the case before, so the answer comes from this move alone.
    world.setPosition(player, c.feetAt + Vec3{0, kHalfHeight + kSkin, 0});
    MoveResult r = world.moveCharacter(player, c.delta);
    EXPECT_EQ(r.grounded, c.grounded);
    EXPECT_EQ(world.isGrounded(player), c.grounded);
    EXPECT_GE(feet().y, 0) << "never below the floor";
  }
}

TEST_F(MoverTest, JumpsUpAndLandsBack) {
  // Settles the capsule on the floor first, so that the jump height is measured from a standing
  // start.
  ASSERT_TRUE(world.moveCharacter(player, {0, -0.01f, 0}).grounded);
  float speed = 5;  // up; peak near v^2 / 2g = 1.28
  float peak = 0;
  int airborne = 0;
  for (int frame = 0; frame < 200; ++frame) {
    MoveResult r = world.moveCharacter(player, {0, speed * kDt, 0});
    // Gravity is applied after the move, so the first frame rises by the full 5 * 0.02 = 0.1 units
    // and leaves the ground; otherwise the loop would end at once.
    speed = r.grounded ? 0 : speed - kGravity * kDt;
    peak = std::max(peak, feet().y);
    if (r.grounded) break;
    ++airborne;
    EXPECT_FALSE(r.collisions.below);
  }
  EXPECT_NEAR(peak, 5 * 5 / (2 * kGravity), 0.1f);
  // Up and down take 2 * 5 / 9.8 = 1.02 s, about 51 frames; the tolerance allows three frames
  // either way.
  EXPECT_NEAR(airborne * kDt, 2 * 5 / kGravity, 0.06f) << "flight time";
  EXPECT_TRUE(world.isGrounded(player));
  EXPECT_NEAR(feet().y, kSkin, 0.01f);
}

TEST_F(MoverTest, HeadStopsAtACeiling) {
  world.createStaticBox({.center = {0, 2.5f, 0}, .halfExtents = {5, 0.25f, 5}});  // underside at 2.25
  MoveResult r = world.moveCharacter(player, {0, 1, 0});
  EXPECT_TRUE(r.collisions.above);
  EXPECT_FALSE(r.grounded);
  float head = r.position.y + kHalfHeight;
  EXPECT_LE(head, 2.25f);
  EXPECT_GT(head, 2.25f - kSkin - 0.01f);
}

// A ledge height and walking speed with the expected outcome. The table brackets the step offset:
// 0.3 is climbed and 0.38 is not.
struct LedgeCase {
  float height;
  float speed;  // units/s
  bool climbs;
};

// gtest finds this overload through the type's namespace and uses it to describe the parameter
// when a test fails.
void PrintTo(const LedgeCase& c, std::ostream* os) {
  *os << "ledge " << c.height << " high at " << c.speed << "/s, " << (c.climbs ? "climbs" : "blocked");
}

class LedgeTest : public MoverTest, public ::testing::WithParamInterface<LedgeCase> {};

TEST_P(LedgeTest, ClimbsLedgesUpToTheStepOffset) {
  const LedgeCase& c = GetParam();
  // A raised floor from x = 1 on.
  world.createStaticBox({.center = {11, c.height / 2, 0}, .halfExtents = {10, c.height / 2, 10}});
  // Picks the frames for about 3 units of travel at any speed: at 4 units/s, 3 / 0.08 = 37.5 is
  // cut to 37 frames.
  walk({c.speed, 0, 0}, static_cast<int>(3.0f / (c.speed * kDt)));
  Vec3 p = *world.position(player);
  if (c.climbs) {
    // The ledge begins at x = 1, so the centre is a full unit past its edge.
    EXPECT_GT(p.x, 2.0f) << "walked on over the ledge";
    EXPECT_NEAR(feet().y, c.height + kSkin, 0.01f);
    EXPECT_TRUE(world.isGrounded(player));
  } else {
    EXPECT_GE(1 - p.x, kRadius - 1e-4f);
    EXPECT_LE(1 - p.x, kRadius + kSkin + 0.01f);
    EXPECT_NEAR(feet().y, kSkin, 0.01f);
  }
}

// The height of 0.3 is tried at 0.5, 4 and 10 units/s, which is 0.01, 0.08 and 0.2 units per
// frame, so climbing may not depend on the length of one move.
INSTANTIATE_TEST_SUITE_P(Heights, LedgeTest,
                         ::testing::Values(LedgeCase{0.1f, 4, true}, LedgeCase{0.2f, 4, true}, LedgeCase{0.3f, 4, true},
                                           LedgeCase{0.3f, 0.5f, true}, LedgeCase{0.3f, 10, true},
                                           LedgeCase{0.38f, 10, false}, LedgeCase{0.45f, 4, false},
                                           LedgeCase{0.6f, 4, false}, LedgeCase{1.2f, 4, false}),
                         [](const auto& p) {
                           // Test names may hold only letters, digits and underscores, so the
                           // numbers can't be printed with a decimal point.
                           return "Height" + fl::test::caseName(p.param.height) + "_Speed" +
                                  fl::test::caseName(p.param.speed);
                         });

struct ThinWallCase {
  const char* what;
  Aabb wall;
  Vec3 delta;
};

// The boxes are 0.05 thick and each delta goes far beyond them in a single move, so checking only
// the end position would miss the hit.
TEST_F(MoverTest, LongMovesNeverPassThroughThinBoxes) {
  const ThinWallCase cases[] = {
      {"thin wall ahead, 2 units", {{1, 0, -5}, {1.05f, 3, 5}}, {2, 0, 0}},
      {"thin wall ahead, 10 units", {{1, 0, -5}, {1.05f, 3, 5}}, {10, 0, 0}},
      {"thin wall, diagonal", {{1, 0, -5}, {1.05f, 3, 5}}, {1.5f, 0, 1.5f}},
      {"thin wall behind", {{-1.05f, 0, -5}, {-1, 3, 5}}, {-2, 0, 0}},
      {"thin board under a fall", {{-5, -2, -5}, {5, -1.95f, 5}}, {0, -3, 0}},
  };
  for (const ThinWallCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh world without a floor, so that the box under test is the only thing that can stop
    // the body.
    PhysicsWorld w;
    w.createStaticBox({.center = c.wall.center(), .halfExtents = c.wall.halfExtents()});
    ShapeId body = w.createBody(BodyDef{.position = {0, 1, 0}, .radius = kRadius, .height = 2 * kHalfHeight});
    Vec3 start = *w.position(body);
    MoveResult r = w.moveCharacter(body, c.delta);
    // The capsule stayed on its side: its centre is no nearer the box than a radius.
    Aabb reach = c.wall.grown(Vec3{0, kHalfHeight - kRadius, 0});
    // Growing the box up and down by the half length of the capsule's inner segment lets the
    // centre stand for that whole segment. The distance from the centre then equals the distance
    // from the segment to the real box.
    float centreGap = std::sqrt(reach.distanceSquared(r.position));
    EXPECT_GE(centreGap, kRadius - 1e-4f);
    // Compares progress along delta with its full length: for a delta of {2, 0, 0} a finished move
    // gives 4, so x must have grown by less than 2.
    EXPECT_LT((r.position - start).dot(c.delta), c.delta.dot(c.delta)) << "stopped short";
    Vec3 toWall = c.wall.closestPoint(start) - start;
    Vec3 toWallAfter = c.wall.closestPoint(r.position) - r.position;
    // Both vectors point from the body to the box. Past the box the second would point back, and
    // the product would turn negative.
    EXPECT_GT(toWall.dot(toWallAfter), 0) << "still on the same side";
  }
}

TEST_F(MoverTest, PushesOutOfWhatItWasTeleportedInto) {
  const Aabb wall{{1, 0, -20}, {2, 3, 20}};
  const Aabb crate{{-6.5f, 0, -1.5f}, {-3.5f, 3, 1.5f}};
  for (const Aabb& box : {wall, crate}) {
    world.createStaticBox({.center = box.center(), .halfExtents = box.halfExtents()});
  }
  struct Case {
    const char* what;
    Vec3 centre;
  };
  const Case cases[] = {
      {"half into the wall", {0.9f, kHalfHeight + kSkin, 0}},
      {"deep inside the crate", {-5, 1.5f, 0.5f}},
      {"sunk into the floor", {-1, 0.5f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world.setPosition(player, c.centre);
    // A move of zero length is enough to trigger the push out of an overlap.
    Vec3 p = world.moveCharacter(player, {0, 0, 0}).position;
    float nearest = 1e9f;
    for (const Aabb& box : {wall, crate, Aabb{{-50, -1, -50}, {50, 0, 50}}}) {
      // A centre inside the grown box has distance 0, which gives a gap of -kRadius and fails the
      // check below.
      float gap = std::sqrt(box.grown(Vec3{0, kHalfHeight - kRadius, 0}).distanceSquared(p)) - kRadius;
      EXPECT_GE(gap, 0) << "still overlapping a box";
      nearest = std::min(nearest, gap);
    }
    EXPECT_LE(nearest, kSkin + 0.01f) << "pushed out no further than the skin";
    // The centre in the crate lies 1 from the face at z = 1.5 but 1.5 from either x face. With the
    // radius added, only the way through z stays within the bound.
    EXPECT_LE((p - c.centre).length(), 1.5f) << "the short way out";
  }
}

TEST_F(MoverTest, OtherBodiesBlockUnlessMaskedOut) {
  ShapeId other = world.createBody(capsuleAt({3, 0, 0}));
  walk({5, 0, 0}, 50);
  // Measured between centres, so two touching capsules are two radii apart.
  float gap = world.position(other)->x - world.position(player)->x;
  EXPECT_GE(gap, 2 * kRadius);
  EXPECT_LE(gap, 2 * kRadius + kSkin + 0.01f);
  EXPECT_EQ(world.position(other)->x, 3) << "the other body is not pushed";

  // Takes the player out of the way, since the ghost starts at the origin where the player first
  // stood.
  world.setPosition(player, {0, 1, 10});
  world.setLayer(other, 2);
  BodyDef ghostDef = capsuleAt({0, 0, 0});
  // Layers are bits: setLayer gives the other body bit 2, and this mask clears just that bit.
  ghostDef.collisionMask = kAllLayers & ~2u;
  ShapeId ghost = world.createBody(ghostDef);
  // The path crosses x = 3, where the other body stands, so arriving at 6 shows that it was
  // ignored.
  MoveResult r = world.moveCharacter(ghost, {6, 0, 0});
  EXPECT_NEAR(r.position.x, 6, 1e-4f) << "layer 2 is outside the ghost's collision mask";
}

TEST_F(MoverTest, StopsStillAtAGapNarrowerThanItself) {
  world.createBody(capsuleAt({2, 0, 0.5f}));
  world.createBody(capsuleAt({2, 0, -0.5f}));  // 0.2 apart, the capsule is 0.8 wide
  // Slightly off the middle line, so the two contacts don't balance and a solver could swing from
  // one to the other.
  world.setPosition(player, *world.position(player) + Vec3{0, 0, 0.05f});
  walk({5, 0, 0}, 40);
  Vec3 settled = *world.position(player);
  // After 40 frames to settle, ten more pushes must leave the capsule where it is, without jitter.
  for (int frame = 0; frame < 10; ++frame) {
    Vec3 p = walk({5, 0, 0}, 1).position;
    EXPECT_NEAR(p.x, settled.x, 1e-4f);
    EXPECT_NEAR(p.z, settled.z, 1e-4f);
  }
  EXPECT_LT(settled.x, 2 - kRadius) << "did not squeeze between them";
}

TEST_F(MoverTest, SphereBodiesLandOnTheFloorToo) {
  ShapeId ball = world.createBody({.shape = BodyShape::Sphere, .position = {5, 3, 0}, .radius = 0.5f});
  MoveResult r = world.moveCharacter(ball, {0, -5, 0});
  EXPECT_TRUE(r.grounded);
  // The ball rests its radius above the floor plus the skin, here written out as 0.02.
  EXPECT_NEAR(r.position.y, 0.5f + 0.02f, 0.01f);
}

TEST_F(MoverTest, InvalidOrDisabledBodiesDoNotMove) {
  world.setEnabled(player, false);
  // A disabled body still has a position that can be read.
  Vec3 before = *world.position(player);
  EXPECT_FALSE(world.moveCharacter(player, {1, 0, 0}).applied);
  EXPECT_EQ(*world.position(player), before);
  EXPECT_FALSE(world.moveCharacter(floor, {1, 0, 0}).applied) << "a static box is not a body";
  EXPECT_EQ(world.position(floor)->x, 0);
}

TEST_F(MoverTest, TeleportForgetsTheGroundUntilTheNextMove) {
  ASSERT_TRUE(world.moveCharacter(player, {0, -0.1f, 0}).grounded);
  world.setPosition(player, {0, 0.95f, 4});
  // The new place is close to the floor, yet grounded is false: the flag records the last move and
  // isn't worked out from the position.
  EXPECT_FALSE(world.isGrounded(player));
  world.moveCharacter(player, {0, -0.1f, 0});
  EXPECT_TRUE(world.isGrounded(player));
}

}  // namespace
}  // namespace fl::physics
