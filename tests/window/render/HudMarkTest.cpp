// Where the head-up display marks a point of the world: on it while in
// sight, else at the screen's edge on the side it lies to.
#include <gtest/gtest.h>

#include "app/window/render/HudOverlay.h"

namespace fl::window {
namespace {

TEST(HudMark, InSightOnThePointElseAtTheEdgeOnItsSide) {
  // The eye at the origin looking along +z, a 1280 x 720 display, marks kept 60 units in.
  const Mat4 viewProj = Mat4::perspective(60, 16.0f / 9.0f, 0.1f, 100) * Mat4::view({0, 0, 0}, Quat::identity());
  const Vec2 display{1280, 720};
  struct Case {
    const char* what;
    Vec3 world;
    bool inSight;
    Vec2 at;  // a coordinate below 0 is not checked
  } cases[] = {
      {"straight ahead", {0, 0, 10}, true, {640, 360}},
      {"ahead and up", {0, 2, 10}, true, {640, -1}},
      {"far to the right", {100, 0, 10}, false, {1220, 360}},
      {"far to the left", {-100, 0, 10}, false, {60, 360}},
      {"behind, to the right", {5, 0, -10}, false, {1220, 360}},
      {"behind, to the left", {-5, 0, -10}, false, {60, 360}},
      {"right behind", {0, 0, -10}, false, {640, 60}},  // no side: the bottom edge
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScreenMark m = markOnScreen(viewProj, c.world, display, 60);
    EXPECT_EQ(m.inSight, c.inSight);
    if (c.at.x >= 0) {
      EXPECT_NEAR(m.at.x, c.at.x, 0.5f);
    }
    if (c.at.y >= 0) {
      EXPECT_NEAR(m.at.y, c.at.y, 0.5f);
    }
    if (c.world.y > 0) {
      EXPECT_GT(m.at.y, 360) << "above the eye shows above the middle";
    }
    EXPECT_GE(m.at.x, 60 - 0.01f);
    EXPECT_LE(m.at.x, 1220 + 0.01f);
    EXPECT_GE(m.at.y, 60 - 0.01f);
    EXPECT_LE(m.at.y, 660 + 0.01f);
  }
}

}  // namespace
}  // namespace fl::window
