/*
 * Input axes and on-screen buttons drive a player over simulated time, and its position, height
 * and view angles are compared with its own speed and limit fields. Expected values are taken from
 * those fields where possible, so tuning the defaults need not break the tests. Most tests let the
 * player settle first or measure only after the input has taken hold, which keeps the start-up
 * frames out of the result.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/platform/kits/KitRig.h"

namespace kits_test {
namespace {

TEST(PlayerMovementTest, WalksAlongItsHeadingUntilAWallStopsIt) {
  TestEngine t;
  ground(t);
  box(t, "Wall", {6, 2, 0}, {1, 4, 10});  // its face at x = 5.5
  auto& p = player(t, {0, 0.9f, 0}, 90);  // facing +x
  settle(t);
  t->input().setAxis("Vertical", 1);
  // One second of walking makes the distance equal to the speed; the tolerance leaves room for
  // getting under way.
  t.advance(1);
  const fl::Vec3 walked = p.gameObject().position();
  EXPECT_NEAR(walked.x, p.walkSpeed, 0.3f);  // along the heading, at walking pace
  EXPECT_NEAR(walked.z, 0, 1e-3f);
  t.advance(3);
  const float stopped = p.gameObject().position().x;
  // The body's centre must stop between x = 5.0 and 5.1, as the face is at 5.5 and the radius is
  // 0.4.
  EXPECT_LT(stopped, 5.5f - 0.4f + 1e-3f);  // the body's radius short of the face
  EXPECT_GT(stopped, 5.5f - 0.4f - 0.1f);
  t.advance(1);
  EXPECT_FLOAT_EQ(p.gameObject().position().x, stopped);
  // Sideways along the wall still works.
  t->input().setAxis("Vertical", 0);
  t->input().setAxis("Horizontal", -1);  // left of +x is +z
  // The player is still touching the wall here, so contact must block only the movement into it.
  t.advance(0.5);
  EXPECT_GT(p.gameObject().position().z, 1.5f);
  EXPECT_TRUE(t.errors().empty());
}

TEST(PlayerMovementTest, FallsToTheGroundStandsThereAndJumpsOnlyFromIt) {
  TestEngine t;
  ground(t);
  auto& p = player(t, {0, 4, 0}, 0);
  EXPECT_FALSE(p.grounded());
  t.advance(1);
  EXPECT_TRUE(p.grounded());
  const float standing = p.gameObject().position().y;
  EXPECT_NEAR(standing, 0.9f, 0.05f);

  auto& jump = button(t, "Jump");
  jump.press();
  float peak = standing;
  bool leftGround = false;
  for (int i = 0; i < 30; ++i) {
    t.step();
    peak = std::max(peak, p.gameObject().position().y);
    leftGround = leftGround || !p.grounded();
    // If this press counted, the peak would rise above the height of a single jump checked below.
    if (i == 10) jump.press();  // in the air: no second jump
  }
  EXPECT_TRUE(leftGround);
  // Height of a throw straight up: speed squared over twice the gravity.
  const float rise = p.jumpSpeed * p.jumpSpeed / (2 * p.gravity);
  EXPECT_NEAR(peak - standing, rise, 0.1f);
  t.advance(1);
  EXPECT_TRUE(p.grounded());
  EXPECT_NEAR(p.gameObject().position().y, standing, 0.02f);
}

TEST(PlayerMovementTest, RunningIsFasterAndCrouchingSlowerAndLower) {
  enum class Pace { Walk, Run, Crouch };
  for (Pace pace : {Pace::Walk, Pace::Run, Pace::Crouch}) {
    SCOPED_TRACE(static_cast<int>(pace));
    TestEngine t;
    ground(t);
    auto& p = player(t, {0, 0.9f, 0}, 0);
    auto& run = button(t, "Run");
    auto& crouch = button(t, "Crouch");
    settle(t);
    const float eyes = p.eyes()->gameObject().position().y;
    if (pace == Pace::Run) run.setHeld(true);
    // Run has to be held, but one press of Crouch is enough: the player is still crouching after
    // the measured second.
    if (pace == Pace::Crouch) crouch.press();
    t.step();
    t->input().setAxis("Vertical", 1);
    t.step();
    // Measuring starts after the pace and the axis have each had a frame to take effect.
    const float from = p.gameObject().position().z;
    t.advance(1);
    const float speed = p.gameObject().position().z - from;
    const float expected = pace == Pace::Run ? p.runSpeed : pace == Pace::Crouch ? p.crouchSpeed : p.walkSpeed;
    EXPECT_NEAR(speed, expected, 0.1f);
    EXPECT_EQ(p.crouching(), pace == Pace::Crouch);
    const float sunk = eyes - p.eyes()->gameObject().position().y;
    EXPECT_NEAR(sunk, pace == Pace::Crouch ? p.crouchDrop : 0.0f, 1e-3f);
  }
}

TEST(PlayerMovementTest, MouseXTurnsTheBodyAndMouseYTiltsTheEyesWithinTheLimit) {
  TestEngine t;
  ground(t);
  auto& p = player(t, {0, 0.9f, 0}, 0);
  t->input().setAxis("Mouse X", 10);
  t->input().setAxis("Mouse Y", 5);
  t.step();
  t->input().setAxis("Mouse X", 0);
  t->input().setAxis("Mouse Y", 0);
  // A second frame with the axes back at zero shows that the turn follows the input and doesn't
  // carry on.
  t.step();
  EXPECT_NEAR(p.gameObject().rotation().eulerAngles().y, 10 * p.lookSpeed, 1e-3f);
  EXPECT_NEAR(p.pitch(), 5 * p.lookSpeed, 1e-4f);
  EXPECT_GT(p.aimDirection().y, 0.1f);  // looking up
  EXPECT_NEAR(p.eyes()->gameObject().rotation().eulerAngles().y, 10 * p.lookSpeed, 1e-3f);

  // Far more than the limit allows, so the pitch has to be clamped, here at its lower end.
  t->input().setAxis("Mouse Y", -500);
  t.step();
  EXPECT_FLOAT_EQ(p.pitch(), -p.pitchLimit);
  // The body stays upright whatever the tilt: walking stays on the ground plane.
  EXPECT_NEAR(p.gameObject().forward().y, 0, 1e-5f);
}

TEST(PlayerMovementTest, APausedOrDeadPlayerDoesNotMove) {
  for (bool dead : {false, true}) {
    TestEngine t;
    ground(t);
    auto& p = player(t, {0, 0.9f, 0}, 0);
    settle(t);
    // Damage equal to the remaining hit points brings them to exactly 0.
    if (dead) p.TakeDamage(p.hitPoints);
    else t->time().setTimeScale(0);
    t->input().setAxis("Vertical", 1);
    t.advance(1);
    EXPECT_NEAR(p.gameObject().position().z, 0, 1e-4f) << (dead ? "dead" : "paused");
  }
}

TEST(PlayerMovementTest, APlayerWhoFallsOutOfTheWorldIsLost) {
  TestEngine t;
  auto& p = player(t, {0, 0.9f, 0}, 0);  // no ground
  t.advance(4);
  EXPECT_FLOAT_EQ(p.hitPoints, 0);
  const float y = p.gameObject().position().y;
  t.advance(1);
  // Once lost, the player keeps its height, though there is still nothing beneath it.
  EXPECT_FLOAT_EQ(p.gameObject().position().y, y);  // no endless fall
}

}  // namespace
}  // namespace kits_test
