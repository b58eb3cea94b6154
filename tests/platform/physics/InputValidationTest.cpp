// Bad input is refused with a message naming what was wrong, and the world
// is left as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>

#include "PhysicsTestHelpers.h"

namespace fl::physics {
namespace {

// Ordered comparisons with NaN are false, so a check written as "x < 0" would let it through. It
// has to be tried separately from negative values.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(InputValidation, BadInputThrowsNamingTheField) {
  struct Case {
    const char* what;
    // Takes the world and the one body already in it. Cases that create a shape or cast a ray
    // leave the id unnamed; the teleport and the move need it.
    std::function<void(PhysicsWorld&, ShapeId body)> call;
    // Must occur somewhere in the exception's message; the rest of the wording is free.
    const char* mentions;
  };
  // Limits are tried close to the edge where that matters: a capsule of radius 1 needs a height of
  // at least 2, so 1.5 is refused, and a skin of 0.3 on a radius of 0.3 is refused because equal
  // is already too wide.
  const Case cases[] = {
      {"negative box size", [](PhysicsWorld& w, ShapeId) { w.createStaticBox({.halfExtents = {1, -1, 1}}); },
       "StaticBoxDef.halfExtents"},
      {"NaN box centre", [](PhysicsWorld& w, ShapeId) { w.createStaticBox({.center = {kNaN, 0, 0}}); },
       "StaticBoxDef.center"},
      {"zero trigger radius",
       [](PhysicsWorld& w, ShapeId) { w.createTrigger({.shape = TriggerShape::Sphere, .radius = 0}); },
       "TriggerDef.radius"},
      {"infinite trigger size", [](PhysicsWorld& w, ShapeId) { w.createTrigger({.halfExtents = {kInf, 1, 1}}); },
       "TriggerDef.halfExtents"},
      {"capsule shorter than its width", [](PhysicsWorld& w, ShapeId) { w.createBody({.radius = 1, .height = 1.5f}); },
       "BodyDef.height"},
      {"negative body radius", [](PhysicsWorld& w, ShapeId) { w.createBody({.radius = -0.5f}); }, "BodyDef.radius"},
      {"skin as wide as the body", [](PhysicsWorld& w, ShapeId) { w.createBody({.radius = 0.3f, .skinWidth = 0.3f}); },
       "BodyDef.skinWidth"},
      {"negative step offset", [](PhysicsWorld& w, ShapeId) { w.createBody({.stepOffset = -1}); },
       "BodyDef.stepOffset"},
      {"NaN teleport", [](PhysicsWorld& w, ShapeId b) { w.setPosition(b, {0, kNaN, 0}); }, "position"},
      {"NaN move", [](PhysicsWorld& w, ShapeId b) { w.moveCharacter(b, {kInf, 0, 0}); }, "move delta"},
      {"ray without direction", [](PhysicsWorld& w, ShapeId) { w.raycast({}, {0, 0, 0}, 10, kAllLayers); },
       "ray direction"},
      {"ray of negative length", [](PhysicsWorld& w, ShapeId) { w.raycast({}, {1, 0, 0}, -1, kAllLayers); },
       "maxDistance"},
      {"ray of NaN length", [](PhysicsWorld& w, ShapeId) { w.raycast({}, {1, 0, 0}, kNaN, kAllLayers); },
       "maxDistance"},
      {"NaN line of sight", [](PhysicsWorld& w, ShapeId) { w.lineOfSight({}, {kNaN, 0, 0}, kAllLayers); },
       "line of sight end"},
      {"negative overlap radius", [](PhysicsWorld& w, ShapeId) { w.overlapSphere({}, -1, kAllLayers); },
       "sphere radius"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own world, so whatever one bad call leaves behind cannot affect the next.
    PhysicsWorld world;
    ShapeId body = world.createBody({.position = {0, 1, 0}, .userData = 9});
    try {
      c.call(world, body);
      // Reached only if the call returned normally. It records the failure and carries on, so the
      // state checks below still run.
      ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
    // Nothing was made or changed: the body is the only shape and is where it was.
    EXPECT_EQ(world.position(body), (Vec3{0, 1, 0}));
    // Triggers are left out of overlaps by default, so they are asked for here; otherwise a
    // trigger made by a refused createTrigger would go unseen.
    EXPECT_EQ(world.overlapSphere({0, 1, 0}, 100, kAllLayers, QueryTriggers::Include), std::vector<ShapeId>{body});
    // Looks at the index right after the body's, which also covers a shape that was created but
    // lies beyond the overlap sphere.
    EXPECT_FALSE(world.isValid(ShapeId{body.index + 1, 1}));
  }
}

TEST(InputValidation, UnboundedRaysAreFine) {
  PhysicsWorld world;
  ShapeId wall = world.createStaticBox({.center = {1000, 0, 0}, .halfExtents = {1, 10, 10}});
  // Infinity is a legal maxDistance, unlike NaN or a negative length, and unlike infinite sizes
  // and moves. The wall's near face is at 1000 - 1 = 999.
  auto hit = world.raycast({0, 0, 0}, {1, 0, 0}, kInf, kAllLayers);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->shape, wall);
}

}  // namespace
}  // namespace fl::physics
