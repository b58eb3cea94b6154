// The chase camera of the vehicle kit: once it has taken up its target car
// it follows it, behind and above (offset, in the frame of the car's
// heading), gliding after it rather than fixed to it, and looks at it.
#pragma once

#include "platform/engine/Behaviour.h"

namespace fl::kits {

class CarCamera : public Behaviour {
 public:
  Ref<GameObject> targetCar;
  Vec3 offset{0, 4, -8};
  // How quickly it closes on its place behind the car, per second; 0 keeps
  // it fixed there.
  float smoothing = 6;
  float lookHeight = 1;  // the point looked at, above the car's position

  // Starts following targetCar (an unset target ends the step) and moves
  // the camera behind it at once.
  void TakeTarget();
  bool following() const { return following_.valid(); }

  void update() override;

 private:
  Vec3 placeBehind(const GameObject& car) const;
  void lookAt(const GameObject& car);
  Ref<GameObject> following_;
};

}  // namespace fl::kits
