#include <gtest/gtest.h>

#include "platform/kits/vehicle/CarCamera.h"
#include "platform/kits/vehicle/CarController.h"
#include "tests/support/TestEngine.h"

namespace {

using fl::test::TestEngine;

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
  t->time().setTimeScale(0);
  t.advance(2);
  EXPECT_FLOAT_EQ(car.speed, 0);
  EXPECT_EQ(car.gameObject().position(), fl::Vec3{});
}

TEST(CarCameraTest, TakingUpTheTargetPutsTheCameraBehindTheCarAndKeepsItThere) {
  TestEngine t;
  fl::GameObject& car = t.object("Car");
  car.setRotation(fl::Quat::euler(0, 90, 0));
  auto& camera = t.add<fl::kits::CarCamera>(t.object("Camera"));
  camera.offset = {0, 4, -8};
  EXPECT_THROW(camera.TakeTarget(), fl::MissingReference);
  EXPECT_FALSE(camera.following());
  camera.targetCar = &car;
  camera.TakeTarget();
  EXPECT_TRUE(camera.following());
  fl::Vec3 p = camera.gameObject().position();
  EXPECT_NEAR(p.x, -8, 1e-4);
  EXPECT_NEAR(p.y, 4, 1e-4);
  EXPECT_NEAR(p.z, 0, 1e-4);
  car.setPosition({10, 0, 0});
  t.step();
  EXPECT_NEAR(camera.gameObject().position().x, 2, 1e-4);
}

}  // namespace
