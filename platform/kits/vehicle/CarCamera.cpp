#include "platform/kits/vehicle/CarCamera.h"

#include "platform/engine/ClassBuilder.h"

namespace fl::kits {

void CarCamera::TakeTarget() {
  GameObject& car = *targetCar;
  following_ = car;
  follow(car);
}

void CarCamera::update() {
  if (GameObject* car = following_.get()) follow(*car);
}

void CarCamera::follow(const GameObject& car) {
  self().setPosition(car.position() + car.rotation() * offset);
  self().setRotation(car.rotation());
}

}  // namespace fl::kits

using fl::kits::CarCamera;

FL_CLASS(CarCamera, "CarCamera") {
  c.field("targetCar", &CarCamera::targetCar).field("offset", &CarCamera::offset).op("TakeTarget", &CarCamera::TakeTarget);
}
