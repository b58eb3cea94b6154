/*
 * Chases a car from an offset turned by the car's heading. TakeTarget copies targetCar into
 * following_ and snaps into place; update then glides on from there. Changing targetCar alone does
 * not switch cars, as update reads following_.
 */
#include "platform/kits/vehicle/CarCamera.h"

#include <cmath>

#include "platform/engine/ClassBuilder.h"
#include "platform/kits/GroundPlane.h"

namespace fl::kits {

void CarCamera::TakeTarget() {
  GameObject& car = *targetCar;
  following_ = car;
  self().setPosition(placeBehind(car));
  lookAt(car);
}

void CarCamera::update() {
  GameObject* car = following_.get();
  const float dt = time().frameDelta();
  if (!car || dt <= 0) return;
  // The same glide whatever the frame rate.
  const float share = smoothing > 0 && std::isfinite(smoothing) ? 1.0f - std::exp(-smoothing * dt) : 1.0f;
  const Vec3 at = self().position();
  // With smoothing 6 and a 0.1 s frame the share is about 0.45, so a gap of 10 shrinks to about
  // 5.5; two 0.05 s frames leave the same gap.
  self().setPosition(at + (placeBehind(*car) - at) * share);
  // Aimed after the move, since the view is measured from the camera's new position.
  lookAt(*car);
}

Vec3 CarCamera::placeBehind(const GameObject& car) const {
  const Vec3 ahead = groundDirection(car.forward());
  // A heading too short to give a direction leaves the offset in world axes.
  const Quat heading = ahead.lengthSquared() > 1e-8f ? Quat::lookRotation(ahead) : Quat::identity();
  return car.position() + heading * offset;
}

void CarCamera::lookAt(const GameObject& car) {
  const Vec3 view = car.position() + Vec3::up() * lookHeight - self().position();
  if (view.lengthSquared() > 1e-8f) self().setRotation(Quat::lookRotation(view));
}

}  // namespace fl::kits

using fl::kits::CarCamera;

FL_CLASS(CarCamera, "CarCamera") {
  c.field("targetCar", &CarCamera::targetCar)
      .field("offset", &CarCamera::offset)
      .field("smoothing", &CarCamera::smoothing)
      .field("lookHeight", &CarCamera::lookHeight)
      .op("TakeTarget", &CarCamera::TakeTarget);
}
