/*
 * Checks the enter and exit events that a PhysicsWorld reports as bodies and trigger volumes start
 * and stop overlapping. Tests change the scene by creating, moving, switching or destroying
 * shapes, then call stepEvents, which runs one step and returns a copy of its events. Overlaps are
 * judged at the step and compared with those of the step before, so a change shows only in the
 * next call, and each call in a test depends on the ones before it. Expected lists are compared in
 * order, not as sets. The fixture supplies one volume and one body; the last two tests build their
 * own worlds.
 */
#include <gtest/gtest.h>

#include "PhysicsTestHelpers.h"

namespace fl::physics {
namespace {

using Events = std::vector<TriggerEvent>;

TriggerEvent enter(ShapeId t, ShapeId b) { return {t, b, true}; }
TriggerEvent exit(ShapeId t, ShapeId b) { return {t, b, false}; }

// A 2 x 2 x 2 volume at the origin and a body standing well outside it.
class TriggerTest : public ::testing::Test {
 protected:
  // Declared before the two ids because their initialisers create shapes in it.
  PhysicsWorld world;
  // Centred at y = 1, so its floor is at y = 0, level with the feet positions used below.
  ShapeId zone = world.createTrigger({.center = {0, 1, 0}, .halfExtents = {1, 1, 1}});
  ShapeId body = world.createBody(capsuleAt(kOutside));

  static constexpr Vec3 kInside{0, 0, 0};
  static constexpr Vec3 kOutside{10, 0, 0};
  // Takes the feet, like capsuleAt, and lifts the centre by 0.9 + 0.02 = 0.92. The two must use
  // the same offset, or a placed body would stand at another height than a created one.
  void place(ShapeId b, Vec3 feet) { world.setPosition(b, feet + Vec3{0, kHalfHeight + kSkin, 0}); }
};

TEST_F(TriggerTest, OneEnterWhenAnOverlapBeginsAndOneExitWhenItEnds) {
  // The first step has no earlier overlaps to compare with, and a body outside must not produce an
  // exit.
  EXPECT_EQ(stepEvents(world), Events{});
  place(body, kInside);
  EXPECT_EQ(stepEvents(world), Events{enter(zone, body)});
  EXPECT_EQ(stepEvents(world), Events{}) << "staying inside says nothing";
  place(body, {0.5f, 0, 0.5f});
  EXPECT_EQ(stepEvents(world), Events{}) << "moving about inside says nothing";
  place(body, kOutside);
  EXPECT_EQ(stepEvents(world), Events{exit(zone, body)});
  EXPECT_EQ(stepEvents(world), Events{});
}

TEST_F(TriggerTest, SwitchingTheVolume) {
  place(body, kInside);
  world.setEnabled(zone, false);
  // The body has been inside since before the first step, but a disabled volume overlaps nothing.
  EXPECT_EQ(stepEvents(world), Events{}) << "off: nothing to enter";
  world.setEnabled(zone, true);
  EXPECT_EQ(stepEvents(world), Events{enter(zone, body)}) << "switched on with the body inside";
  world.setEnabled(zone, false);
  EXPECT_EQ(stepEvents(world), Events{exit(zone, body)}) << "switched off with the body inside";
  world.setEnabled(zone, true);
  world.setEnabled(zone, false);
  // The volume was off at the last step and is off at this one, so the brief time in between
  // leaves no trace.
  EXPECT_EQ(stepEvents(world), Events{}) << "on and off between two steps";
}

TEST_F(TriggerTest, EndingTheBodyInsideGivesAnExit) {
  place(body, kInside);
  ASSERT_EQ(stepEvents(world), Events{enter(zone, body)});
  world.setEnabled(body, false);
  EXPECT_EQ(stepEvents(world), Events{exit(zone, body)});
  world.setEnabled(body, true);
  EXPECT_EQ(stepEvents(world), Events{enter(zone, body)});
  // The id is invalid from here on, yet the exit due at the next step must still carry it so that
  // listeners can match it to the earlier enter.
  ASSERT_TRUE(world.destroy(body));
  EXPECT_EQ(stepEvents(world), Events{exit(zone, body)}) << "the exit names the destroyed id";
  // The ended pair is forgotten after its one exit and is not reported again.
  EXPECT_EQ(stepEvents(world), Events{});
}

TEST_F(TriggerTest, DestroyingTheVolumeGivesAnExit) {
  place(body, kInside);
  ASSERT_EQ(stepEvents(world), Events{enter(zone, body)});
  // The same rule from the other side: the exit names a volume that no longer exists.
  ASSERT_TRUE(world.destroy(zone));
  EXPECT_EQ(stepEvents(world), Events{exit(zone, body)});
  EXPECT_EQ(stepEvents(world), Events{});
}

TEST_F(TriggerTest, ANewBodyInAReusedSlotIsANewOverlap) {
  place(body, kInside);
  ASSERT_EQ(stepEvents(world), Events{enter(zone, body)});
  world.destroy(body);
  // Stands in the same place and takes the same index, so only the generation differs. Overlaps
  // remembered by index alone would look unchanged here and give no events at all.
  ShapeId newcomer = world.createBody(capsuleAt(kInside));
  ASSERT_EQ(newcomer.index, body.index) << "the slot is reused";
  EXPECT_EQ(stepEvents(world), (Events{exit(zone, body), enter(zone, newcomer)}));
}

TEST_F(TriggerTest, OverlapsAreSampledAtEachStepOnly) {
  place(body, kInside);
  // Only the last position before a step counts.
  place(body, kOutside);
  EXPECT_EQ(stepEvents(world), Events{}) << "in and out between steps";
  place(body, kInside);
  ASSERT_EQ(stepEvents(world), Events{enter(zone, body)});
  place(body, kOutside);
  place(body, kInside);
  // Inside at both steps, so the overlap is treated as unbroken although the body left in between.
  EXPECT_EQ(stepEvents(world), Events{}) << "out and back in between steps";
}

TEST_F(TriggerTest, MovingTheVolumeOntoABody) {
  // Puts the volume's centre on the body's centre. Events depend on the overlap, whichever of the
  // two shapes moved.
  world.setPosition(zone, *world.position(body));
  EXPECT_EQ(stepEvents(world), Events{enter(zone, body)});
  world.setPosition(zone, {0, 1, 0});
  EXPECT_EQ(stepEvents(world), Events{exit(zone, body)});
}

TEST_F(TriggerTest, ReportsOnlyTheBodyLayersInItsMask) {
  // Same place and size as the fixture's zone, so only the mask can make the results differ.
  ShapeId enemiesOnly = world.createTrigger({.center = {0, 1, 0}, .halfExtents = {1, 1, 1}, .bodyMask = 4});
  BodyDef enemyDef = capsuleAt(kInside);
  enemyDef.layer = 4;
  place(body, kInside);
  ShapeId enemy = world.createBody(enemyDef);
  // The fixture's zone reports both bodies, the masked one only the body on layer 4. Events are
  // grouped by volume, and within a volume the body with the lower index comes first.
  EXPECT_EQ(stepEvents(world), (Events{enter(zone, body), enter(zone, enemy), enter(enemiesOnly, enemy)}));
}

TEST(TriggerShapes, OverlapFollowsTheRealShapes) {
  struct Case {
    const char* what;
    TriggerDef trigger;
    Vec3 bodyCentre;  // of a capsule 1.8 tall, radius 0.4
    bool inside;
  };
  // At centre y = 1 the capsule runs from 0.1 to 1.9, with its top cap centred at 1.5. A sphere at
  // 2.2 with radius 0.5 reaches down to 1.7 and overlaps; at 2.5 it stops at 2.0 and does not. The
  // corner sphere is about 1.09 from the cap's centre, more than 0.5 + 0.4, although it touches
  // the bounds. The small box's nearest corner is about 0.47 away, more than 0.4.
  const Case cases[] = {
      {"sphere above the head", {.shape = TriggerShape::Sphere, .center = {0, 2.2f, 0}, .radius = 0.5f}, {0, 1, 0}, true},
      {"sphere clear of the head", {.shape = TriggerShape::Sphere, .center = {0, 2.5f, 0}, .radius = 0.5f}, {0, 1, 0}, false},
      {"sphere beside the waist", {.shape = TriggerShape::Sphere, .center = {0.8f, 1, 0}, .radius = 0.5f}, {0, 1, 0}, true},
      {"sphere off the corner of the bounds", {.shape = TriggerShape::Sphere, .center = {0.75f, 1.75f, 0.75f}, .radius = 0.5f}, {0, 1, 0}, false},
      {"box beside the capsule", {.center = {0.8f, 1, 0}, .halfExtents = {0.5f, 0.5f, 0.5f}}, {0, 1, 0}, true},
      {"box off the rounded top", {.center = {0.4f, 1.8f, 0.4f}, .halfExtents = {0.1f, 0.1f, 0.1f}}, {0, 1, 0}, false},
      {"flat box under the feet", {.center = {0, 0, 0}, .halfExtents = {2, 0.15f, 2}}, {0, 1, 0}, true},
      {"flat box just under the feet", {.center = {0, 0, 0}, .halfExtents = {2, 0.05f, 2}}, {0, 1, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PhysicsWorld world;
    ShapeId t = world.createTrigger(c.trigger);
    ShapeId b = world.createBody({.position = c.bodyCentre, .radius = 0.4f, .height = 1.8f});
    EXPECT_EQ(stepEvents(world), c.inside ? Events{enter(t, b)} : Events{});
  }
}

// Builds the same scene twice and checks the events come in the documented
// order: exits, then enters, each by trigger index, then body index. Two
// spare shapes destroyed early make the packed order of the shapes differ
// from their index order, and give the last volume the lowest index.
TEST(TriggerOrder, ExitsFirstThenByTriggerThenBody) {
  struct Run {
    std::vector<Events> steps;
    std::vector<ShapeId> zones, bodies;
  };
  auto run = [] {
    Run r;
    PhysicsWorld world;
    // The spares lie 50 below the rest, so they never overlap anything, and being created first
    // they hold lower indices than the shapes made next.
    ShapeId spareTrigger = world.createTrigger({.center = {0, -50, 0}});
    ShapeId spareBody = world.createBody(capsuleAt({0, -50, 0}));
    for (int i = 0; i < 3; ++i) r.zones.push_back(world.createTrigger({.center = {i * 10.0f, 1, 0}, .halfExtents = {2, 2, 2}}));
    // Bodies are placed from right to left, at x = 30, 20, 10 and 0, so body order runs against
    // zone order and the two cannot be confused.
    for (int i = 0; i < 4; ++i) r.bodies.push_back(world.createBody(capsuleAt({(3 - i) * 10.0f, 0, 0})));
    world.destroy(spareTrigger);
    world.destroy(spareBody);
    // Takes a slot freed by one of the spares. It spans x from -5 to 45.
    r.zones.push_back(world.createTrigger({.center = {20, 1, 0}, .halfExtents = {25, 2, 2}}));  // around them all
    r.steps.push_back(stepEvents(world));
    // Every body moves on by one zone: bodies 1..3 change zone, body 0 walks off.
    for (ShapeId b : r.bodies) world.setPosition(b, *world.position(b) + Vec3{10, 0, 0});
    // The bodies are now at 40, 30, 20 and 10, all still within the wide volume, so that one stays
    // silent and only the small zones report.
    r.steps.push_back(stepEvents(world));
    return r;
  };
  Run r = run();
  const auto& z = r.zones;
  const auto& b = r.bodies;
  // If the freed slot were not reused, index order would equal creation order and the checks below
  // could not tell them apart.
  ASSERT_LT(z[3].index, z[0].index);
  // Body 0 starts beyond the small zones, body 3 in zone 0, and so on.
  EXPECT_EQ(r.steps[0], (Events{enter(z[3], b[0]), enter(z[3], b[1]), enter(z[3], b[2]), enter(z[3], b[3]),
                                enter(z[0], b[3]), enter(z[1], b[2]), enter(z[2], b[1])}));
  EXPECT_EQ(r.steps[1], (Events{exit(z[0], b[3]), exit(z[1], b[2]), exit(z[2], b[1]), enter(z[1], b[3]),
                                enter(z[2], b[2])}));
  // The events contain ids, so this also requires a new world to hand out the same ids for the
  // same calls.
  EXPECT_EQ(run().steps, r.steps) << "a second run gives the same events";
}

}  // namespace
}  // namespace fl::physics
