#include "platform/kits/vehicle/CarController.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Physics.h"

namespace fl::kits {

namespace {
float approach(float from, float to, float step) { return from < to ? std::min(to, from + step) : std::max(to, from - step); }
}  // namespace

void CarController::update() {
  const float dt = time().frameDelta();
  const float throttle = std::clamp(input().axis("Vertical"), -1.0f, 1.0f);
  const float steer = std::clamp(input().axis("Horizontal"), -1.0f, 1.0f);
  const float top = std::max(0.0f, maxSpeed);
  if (throttle != 0) speed = std::clamp(speed + throttle * acceleration * dt, -top / 3, top);
  else speed = approach(speed, 0, drag * dt);
  if (!std::isfinite(speed)) speed = 0;
  if (speed == 0) return;
  // Steering scales with speed, so a standing car does not turn on the spot.
  const float turn = steer * turnRate * dt * (top > 0 ? speed / top : 0);
  if (turn != 0) self().rotateLocal(Vec3::up(), turn);
  const Vec3 delta = self().forward() * (speed * dt);
  if (auto* mover = self().getComponent<CharacterMover>()) {
    if (mover->move(delta).hitSides) speed = 0;
  } else {
    self().translate(delta);
  }
}

}  // namespace fl::kits

using fl::kits::CarController;

FL_CLASS(CarController, "CarController") {
  c.field("maxSpeed", &CarController::maxSpeed)
      .field("acceleration", &CarController::acceleration)
      .field("drag", &CarController::drag)
      .field("turnRate", &CarController::turnRate)
      .field("speed", &CarController::speed);
}
