/*
 * Turns the object by one per-frame angle about each axis whose flag is set.
 */
#include "presentation/WheelMover.h"

#include "platform/engine/ClassBuilder.h"

void WheelMover::update() {
  const float angle = direction * turnSpeed;
  // With several flags set, the turns follow one another, so their order affects the resulting
  // orientation.
  if (X) self().rotateLocal(fl::Vec3::right(), angle);
  if (Y) self().rotateLocal(fl::Vec3::up(), angle);
  if (Z) self().rotateLocal(fl::Vec3::forward(), angle);
}

FL_CLASS(WheelMover, "WheelMover") {
  c.field("turnSpeed", &WheelMover::turnSpeed)
      .field("direction", &WheelMover::direction)
      .field("X", &WheelMover::X)
      .field("Y", &WheelMover::Y)
      .field("Z", &WheelMover::Z);
}
