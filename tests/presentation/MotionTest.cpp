/*
 * Checks three behaviours that move things on screen, by running a test engine frame by frame and
 * comparing poses or texture offsets with values worked out by hand. The tests set a behaviour's
 * fields first and activate its object afterwards, so the very first frame runs with those values.
 * Sixty steps make one second of game time, and a time scale of zero separates motion tied to
 * scaled time from motion counted per frame. Rotations are compared through turned vectors with a
 * small tolerance.
 */
#include <gtest/gtest.h>

#include "platform/engine/Media.h"
#include "presentation/CameraRotator.h"
#include "presentation/OffSetMoving.h"
#include "presentation/WheelMover.h"
#include "tests/support/TestEngine.h"

namespace fl::test {
namespace {

// Headings compared through a turned vector, which does not care about the
// sign or wrap of angles.
Vec3 facing(const GameObject& o) { return o.rotation() * Vec3::forward(); }
Vec3 facingOf(float headingDeg) { return Quat::euler(0, headingDeg, 0) * Vec3::forward(); }

void expectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}

class CameraRotatorTest : public ::testing::Test {
 protected:
  // The speed is stored before the object becomes active, so no frame runs with another value.
  CameraRotator& rotator(float speedRotator) {
    CameraRotator& r = t.make<CameraRotator>("Showpiece");
    r.speedRotator = speedRotator;
    r.gameObject().setActive(true);
    return r;
  }
  void swipe(float axis) { t->input().setAxis("Mouse X", axis); }
  TestEngine t;
};

TEST_F(CameraRotatorTest, DefaultStandsStillUntilSwiped) {
  CameraRotator& r = rotator(0.0f);
  t.step(120);
  EXPECT_EQ(r.gameObject().rotation(), Quat::identity());
}

TEST_F(CameraRotatorTest, IdleSpinFollowsScaledTime) {
  CameraRotator& r = rotator(30.0f);
  t.step(60);  // one second
  expectNear(facing(r.gameObject()), facingOf(30));
  t->time().setTimeScale(0);
  t.step(60);
  expectNear(facing(r.gameObject()), facingOf(30));
}

TEST_F(CameraRotatorTest, SwipeOfOneTurnsTheHeadingBySpeedTouchDegrees) {
  CameraRotator& r = rotator(0.0f);
  // An axis value set here stays until it is changed, so each swipe takes two steps: one to feed
  // it and one, with the axis back at zero, that reads it.
  swipe(1.0f);
  t.step();  // fed axes read from the next frame
  swipe(0.0f);
  t.step();
  EXPECT_FLOAT_EQ(r.yaw, 2.0f);
  // yaw grows with the swipe while the heading turns the other way: an axis of 1 gives yaw 2 and
  // heading -2.
  expectNear(facing(r.gameObject()), facingOf(-2));
  t.step(30);
  expectNear(facing(r.gameObject()), facingOf(-2));  // no idle spin by default
}

TEST_F(CameraRotatorTest, SwipeAfterIdleSpinJumpsBackToTheSwipeHeading) {
  CameraRotator& r = rotator(90.0f);
  t.step(60);
  expectNear(facing(r.gameObject()), facingOf(90));
  swipe(-5.0f);
  t.step();
  swipe(0.0f);
  t.step();
  // The swipe heading comes from yaw alone, so the 90 degrees of idle spin are dropped: -5 * 2
  // gives yaw -10, hence heading 10.
  EXPECT_FLOAT_EQ(r.yaw, -10.0f);
  // The swipe frame set heading 10; the following frame spun 1.5 degrees on.
  expectNear(facing(r.gameObject()), facingOf(10 + 90.0f / 60.0f));
}

TEST(OffSetMovingTest, ScrollsItsOwnMaterialWithScaledTime) {
  TestEngine t;
  auto shared = std::make_shared<Material>();
  shared->name = "water_flow";
  GameObject& stream = t.object("Stream", nullptr, false);
  t.add<Renderer>(stream).sharedMaterial = shared;
  t.add<OffSetMoving>(stream);
  GameObject& other = t.object("Other", nullptr, false);
  // Both renderers start from the same material, so a scroll written to the shared one would show
  // up on this object too.
  t.add<Renderer>(other).sharedMaterial = shared;
  stream.setActive(true);
  other.setActive(true);
  t.step(60);
  const Material* shown = stream.getComponent<Renderer>()->current();
  // One second of scrolling moves the offset by -0.5, and the paused second further down must add
  // nothing.
  EXPECT_NEAR(shown->textureOffset.x, -0.5f, 1e-4);
  EXPECT_EQ(shown->textureOffset.y, 0.0f);
  EXPECT_EQ(other.getComponent<Renderer>()->current()->textureOffset.x, 0.0f) << "only the own copy scrolls";
  t->time().setTimeScale(0);
  t.step(60);
  EXPECT_NEAR(stream.getComponent<Renderer>()->current()->textureOffset.x, -0.5f, 1e-4);
}

TEST(OffSetMovingTest, WithoutARendererEachFrameEndsWithAnError) {
  TestEngine t;
  t.make<OffSetMoving>("Bare").gameObject().setActive(true);
  t.step(2);
  EXPECT_EQ(t.errors().size(), 2u);
}

struct WheelCase {
  const char* label;
  bool x, y, z;
  float direction;
  friend void PrintTo(const WheelCase& c, std::ostream* os) { *os << c.label; }
};

class WheelMoverTest : public ::testing::TestWithParam<WheelCase> {};

TEST_P(WheelMoverTest, TurnsAboutTheChosenOwnAxesPerFrameEvenWhenPaused) {
  const WheelCase& wc = GetParam();
  TestEngine t;
  WheelMover& w = t.make<WheelMover>("Fan");
  w.turnSpeed = 10.0f;
  w.direction = wc.direction;
  w.X = wc.x;
  w.Y = wc.y;
  w.Z = wc.z;
  w.gameObject().setLocalRotation(Quat::euler(0, 30, 0));
  w.gameObject().setActive(true);
  // With time stopped, any turn that still happens must be counted per frame and not per second.
  t->time().setTimeScale(0);
  const int frames = 3;
  t.step(frames);
  Quat expected = Quat::euler(0, 30, 0);
  const float a = 10.0f * wc.direction;
  for (int i = 0; i < frames; ++i) {
    // Multiplying on the right turns about the object's own, already turned axis. The order x, y,
    // z matters because rotations do not commute; "all_half" turns 10 * 0.5 = 5 degrees about each
    // axis in every frame.
    if (wc.x) expected = expected * Quat::angleAxis(a, Vec3::right());
    if (wc.y) expected = expected * Quat::angleAxis(a, Vec3::up());
    if (wc.z) expected = expected * Quat::angleAxis(a, Vec3::forward());
  }
  // Two directions are needed to pin down a rotation, since a turn about forward would leave
  // forward itself unchanged.
  for (Vec3 v : {Vec3::forward(), Vec3::up()}) expectNear(w.gameObject().rotation() * v, expected * v);
}

INSTANTIATE_TEST_SUITE_P(Cases, WheelMoverTest,
                         ::testing::Values(WheelCase{"none", false, false, false, 1}, WheelCase{"x", true, false, false, 1},
                                           WheelCase{"x_and_z", true, false, true, 1},
                                           WheelCase{"y_backwards", false, true, false, -1},
                                           WheelCase{"all_half", true, true, true, 0.5f}),
                         [](const auto& param) { return std::string(param.param.label); });

}  // namespace
}  // namespace fl::test
