/*
 * Drives a car from the two movement axes. Each update changes the signed speed from the throttle,
 * turns the car by an amount that depends on that speed, then moves it along its heading. The
 * order matters: steering uses the new speed, and the move uses the new rotation. With an active
 * CharacterMover the move reports contacts and gravity applies; otherwise the car is translated
 * directly, without gravity.
 */
#include "platform/kits/vehicle/CarController.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Input.h"
#include "platform/engine/Physics.h"
#include "platform/kits/GroundPlane.h"

namespace fl::kits {

namespace {
constexpr float kTopSpeedSteering = 0.6f;  // share of the steering left at top speed
constexpr float kCarTerminalSpeed = 50;

// Stops exactly at the target instead of overshooting, so braking ends at 0 and the next frame's
// throttle can set off the other way.
float approach(float from, float to, float step) { return from < to ? std::min(to, from + step) : std::max(to, from - step); }
float axisValue(const Input& in, const char* name) {
  const float v = in.axis(name);
  return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
}
}  // namespace

void CarController::update() {
  const float dt = time().frameDelta();
  if (dt <= 0) return;
  accelerate(axisValue(input(), "Vertical"), dt);
  steer(axisValue(input(), "Horizontal"), dt);
  roll(dt);
}

void CarController::accelerate(float throttle, float dt) {
  // Negative limits count as 0, which keeps the clamp's lower bound from passing its upper one.
  const float top = std::max(0.0f, maxSpeed), back = std::max(0.0f, reverseSpeed);
  // speed is a registered field that can be set from outside; a NaN left in it would survive every
  // later sum.
  if (!std::isfinite(speed)) speed = 0;
  if (throttle == 0) {
    speed = approach(speed, 0, std::max(0.0f, drag) * dt);
  } else if (speed == 0 || (throttle > 0) == (speed > 0)) {
    speed = std::clamp(speed + throttle * std::max(0.0f, acceleration) * dt, -back, top);
  } else {
    // Pushing against the roll brakes first.
    speed = approach(speed, 0, std::fabs(throttle) * std::max(0.0f, brakeDeceleration) * dt);
  }
}

void CarController::steer(float lock, float dt) {
  if (lock == 0 || speed == 0) return;
  // Keeps the division by top away from zero when maxSpeed is 0 or less.
  const float top = std::max(maxSpeed, 1e-3f);
  const float pace = std::fabs(speed);
  float grip = steerFullSpeed > 0 ? std::min(1.0f, pace / steerFullSpeed) : 1.0f;
  // Once past steerFullSpeed, half of top speed leaves 1 - 0.4 * 0.5 = 0.8 of the steering, and
  // top speed or more leaves 0.6.
  grip *= 1.0f - (1.0f - kTopSpeedSteering) * std::min(1.0f, pace / top);
  // Backing up turns the other way round, as a real car does.
  const float turn = lock * turnRate * dt * grip * (speed > 0 ? 1.0f : -1.0f);
  if (std::isfinite(turn) && turn != 0) self().setRotation(Quat::angleAxis(turn, Vec3::up()) * self().rotation());
}

void CarController::roll(float dt) {
  const Vec3 ahead = groundDirection(self().forward());
  auto* mover = self().getComponent<CharacterMover>();
  if (!mover || !mover->isActiveAndEnabled()) {
    if (speed != 0) self().translate(ahead * (speed * dt));
    return;
  }
  verticalSpeed_ = std::max(-kCarTerminalSpeed, verticalSpeed_ - gravity * dt);
  const Vec3 before = self().position();
  const MoveOutcome out = mover->move(ahead * (speed * dt) + Vec3::up() * (verticalSpeed_ * dt));
  // Landing clears the fall speed; otherwise it would build up while driving and the next drop
  // would start at that pace.
  if (out.grounded && verticalSpeed_ < 0) verticalSpeed_ = 0;
  if (out.hitAbove && verticalSpeed_ > 0) verticalSpeed_ = 0;
  if (!out.hitSides) return;
  // The speed the wall let through along the heading, never more than before.
  const float made = (self().position() - before).dot(ahead) / dt;
  // At speed 10, a wall that lets 3 through leaves 3, and being pushed backwards leaves 0. In
  // reverse speed is the lower bound, so the limits swap.
  speed = speed > 0 ? std::clamp(made, 0.0f, speed) : std::clamp(made, speed, 0.0f);
}

}  // namespace fl::kits

using fl::kits::CarController;

FL_CLASS(CarController, "CarController") {
  c.field("maxSpeed", &CarController::maxSpeed)
      .field("reverseSpeed", &CarController::reverseSpeed)
      .field("acceleration", &CarController::acceleration)
      .field("brakeDeceleration", &CarController::brakeDeceleration)
      .field("drag", &CarController::drag)
      .field("turnRate", &CarController::turnRate)
      .field("steerFullSpeed", &CarController::steerFullSpeed)
      .field("gravity", &CarController::gravity)
      .field("speed", &CarController::speed);
}
