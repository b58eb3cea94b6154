// The chase camera of the vehicle kit: once it has taken up its target car
// it stays behind and above it every frame.
#pragma once

#include "platform/engine/Behaviour.h"

namespace fl::kits {

class CarCamera : public Behaviour {
 public:
  Ref<GameObject> targetCar;
  Vec3 offset{0, 4, -8};  // in the car's own frame

  // Starts following targetCar (an unset target ends the step) and moves
  // the camera behind it at once.
  void TakeTarget();
  bool following() const { return following_.valid(); }

  void update() override;

 private:
  void follow(const GameObject& car);
  Ref<GameObject> following_;
};

}  // namespace fl::kits
