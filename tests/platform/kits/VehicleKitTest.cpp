/*
 * Drives a car by setting input axes and advancing time, then checks its speed, position and
 * heading, and has a camera follow a plain object standing in for the car. Some tests use a bare
 * controller with no ground; those about walls, braking and steering build a car with a mover and
 * let it settle first. A step is one sixtieth of a second, which the expected changes in speed
 * rely on.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Physics.h"
#include "platform/kits/vehicle/CarCamera.h"
#include "platform/kits/vehicle/CarController.h"
#include "tests/platform/kits/KitRig.h"

namespace {

using kits_test::box;
using kits_test::ground;
using kits_test::TestEngine;

// A car on the ground with its mover, as the template builds it.
fl::kits::CarController& carOnGround(TestEngine& t, fl::Vec3 at = {0, 1, 0}) {
  fl::GameObject& o = t.object("Car", nullptr, false);
  o.setTag("Player");
  o.setPosition(at);
  auto& mover = t.add<fl::CharacterMover>(o);
  mover.layer = fl::layers::Vehicle;
  mover.radius = 1;
  mover.height = 2;
  auto& car = t.add<fl::kits::CarController>(o);
  o.setActive(true);
  t.advance(0.5);  // settled on the ground
  return car;
}

float headingOf(const fl::GameObject& o) { return o.rotation().eulerAngles().y; }

TEST(CarControllerTest, ThrottleSpeedsTheCarUpToItsTopSpeedAndItCoastsToAStop) {
  TestEngine t;
  auto& car = t.add<fl::kits::CarController>(t.object("Car"));
  car.maxSpeed = 10;
  car.acceleration = 5;
  car.drag = 5;
  t->input().setAxis("Vertical", 1);
  t.advance(1);
  EXPECT_NEAR(car.speed, 5, 0.2);
  t.advance(5);
  EXPECT_FLOAT_EQ(car.speed, 10);
  // About 50 by now: 10 while speeding up for two seconds, then four seconds at 10. Coasting down
  // takes 10 / 5 = 2 seconds, within the three given below.
  const float z = car.gameObject().position().z;
  EXPECT_GT(z, 30);
  t->input().setAxis("Vertical", 0);
  t.advance(3);
  EXPECT_FLOAT_EQ(car.speed, 0);
  const float stopped = car.gameObject().position().z;
  t.advance(1);
  EXPECT_FLOAT_EQ(car.gameObject().position().z, stopped);
}

TEST(CarControllerTest, AStandingCarDoesNotTurnAndAPausedCarDoesNotMove) {
  TestEngine t;
  auto& car = t.add<fl::kits::CarController>(t.object("Car"));
  t->input().setAxis("Horizontal", 1);
  t.advance(1);
  EXPECT_NEAR(car.gameObject().rotation().eulerAngles().y, 0, 1e-3);
  t->input().setAxis("Vertical", 1);
  // With the time scale at 0 no game time passes, so full throttle adds neither speed nor
  // distance.
  t->time().setTimeScale(0);
  t.advance(2);
  EXPECT_FLOAT_EQ(car.speed, 0);
  EXPECT_EQ(car.gameObject().position(), fl::Vec3{});
}

TEST(CarControllerTest, DrivingIntoAWallStopsTheCar) {
  TestEngine t;
  ground(t);
  box(t, "Wall", {0, 2, 30}, {20, 4, 1});  // its face at z = 29.5
  auto& car = carOnGround(t);
  t->input().setAxis("Vertical", 1);
  t.advance(6);
  const float z = car.gameObject().position().z;
  EXPECT_FLOAT_EQ(car.speed, 0);
  // The car's radius is 1, so its centre can come no closer than z = 28.5; the next check allows
  // it to stop up to 0.1 short.
  EXPECT_LT(z, 29.5f - 1 + 1e-3f);
  EXPECT_GT(z, 29.5f - 1 - 0.1f);
  t.advance(1);
  EXPECT_FLOAT_EQ(car.gameObject().position().z, z);  // held against it, not through it
  // Reversing away from it works.
  t->input().setAxis("Vertical", -1);
  t.advance(1);
  EXPECT_LT(car.gameObject().position().z, z - 1);
  EXPECT_TRUE(t.errors().empty());
}

TEST(CarControllerTest, PushingBackBrakesFirstThenReverses) {
  TestEngine t;
  ground(t);
  auto& car = carOnGround(t);
  car.speed = 20;
  t->input().setAxis("Vertical", -1);
  t.step();
  const float braking = car.speed;
  // The loss is measured over this one frame, hence the division by 60.
  t.step();
  EXPECT_NEAR(braking - car.speed, car.brakeDeceleration / 60, 1e-3f);  // harder than the engine pulls
  EXPECT_GT(car.brakeDeceleration, car.acceleration);
  t.advance(3);
  EXPECT_FLOAT_EQ(car.speed, -car.reverseSpeed);
}

TEST(CarControllerTest, SteeringGrowsWithSpeedAndTheCarRollsTheWayItPoints) {
  // Returns the degrees turned at a given speed, in a fresh engine each time. Without drag or
  // throttle the speed set here lasts through the measurement.
  auto turnedAt = [](float speed) {
    TestEngine t;
    ground(t);
    auto& car = carOnGround(t);
    car.drag = 0;
    car.speed = speed;
    t->input().setAxis("Horizontal", 1);
    t.step();
    const float heading = headingOf(car.gameObject());
    t.advance(0.5);
    // No drift: the last frame's way is the heading.
    const fl::Vec3 p0 = car.gameObject().position();
    t.step();
    fl::Vec3 way = car.gameObject().position() - p0;
    way.y = 0;
    // A standing car covers no distance, so it has no direction to compare. In reverse the way
    // points against forward, which the sign makes up for.
    if (speed != 0) {
      EXPECT_GT(way.normalized().dot(car.gameObject().forward()) * (speed > 0 ? 1.0f : -1.0f), 0.9999f);
    }
    float turned = headingOf(car.gameObject()) - heading;
    // Headings wrap at 360: going from 350 to 10 gives -340, which becomes 20. This holds as long
    // as the car turns less than half a circle.
    if (turned > 180) turned -= 360;
    if (turned < -180) turned += 360;
    return turned;
  };
  EXPECT_FLOAT_EQ(turnedAt(0), 0);
  const float slow = turnedAt(2), brisk = turnedAt(8), reverse = turnedAt(-4);
  EXPECT_GT(slow, 0);
  EXPECT_GT(brisk, slow * 2);
  EXPECT_LT(reverse, 0);  // backing up turns the other way
}

TEST(CarCameraTest, TakingUpTheTargetPutsTheCameraBehindTheCarAndKeepsItThere) {
  TestEngine t;
  fl::GameObject& car = t.object("Car");
  car.setRotation(fl::Quat::euler(0, 90, 0));
  auto& camera = t.add<fl::kits::CarCamera>(t.object("Camera"));
  camera.offset = {0, 4, -8};
  camera.smoothing = 0;  // fixed behind it
  EXPECT_THROW(camera.TakeTarget(), fl::MissingReference);
  EXPECT_FALSE(camera.following());
  camera.targetCar = &car;
  camera.TakeTarget();
  EXPECT_TRUE(camera.following());
  fl::Vec3 p = camera.gameObject().position();
  // The car is turned 90 degrees and faces along x, so 8 behind it is x = -8, and z is 0.
  EXPECT_NEAR(p.x, -8, 1e-4);
  EXPECT_NEAR(p.y, 4, 1e-4);
  EXPECT_NEAR(p.z, 0, 1e-4);
  car.setPosition({10, 0, 0});
  t.step();
  EXPECT_NEAR(camera.gameObject().position().x, 2, 1e-4);
  EXPECT_GT(camera.gameObject().forward().x, 0.8f);  // looking at the car
}

TEST(CarCameraTest, ASmoothedCameraGlidesAfterTheCar) {
  TestEngine t;
  fl::GameObject& car = t.object("Car");
  auto& camera = t.add<fl::kits::CarCamera>(t.object("Camera"));
  camera.smoothing = 4;
  camera.targetCar = &car;
  camera.TakeTarget();
  car.setPosition({0, 0, 20});
  t.step();
  const float first = camera.gameObject().position().z;
  // The camera starts at z = -8, and its goal is 20 - 8 = 12. The first frame must cover some of
  // those 20, but less than 10.
  EXPECT_GT(first, -8);
  EXPECT_LT(first, 12 - 10);  // part of the way only
  t.advance(3);
  EXPECT_NEAR(camera.gameObject().position().z, 12, 0.01f);
}

}  // namespace
