// Turning the view with the look axes ("Mouse X", "Mouse Y") the way a
// thumb on the look pad does: a little each frame, watching how far the
// view actually turned. How many degrees one unit of the axis turns is the
// kit's business (its sensitivity), so each axis learns it from the turns
// it sees, sign included, and asks for a share of the remaining error.
#pragma once

#include <optional>

namespace fl::app::autopilot {

class AxisGain {
 public:
  // `command` was fed for the frame in which the angle moved by `turned`.
  void observe(float command, float turned);
  // The axis value that turns about `fraction` of `errorDeg` in one frame.
  float commandFor(float errorDeg, float fraction = 0.6f) const;
  bool learnt() const { return samples_ > 0; }

 private:
  float gain_ = 1.0f;  // degrees per axis unit per frame; a first guess
  int samples_ = 0;
};

class LookControl {
 public:
  void reset();
  // The axes for this frame, turning the view from where it looks (yaw
  // and pitch in degrees; pitch nullopt when it cannot be measured) toward
  // the wanted direction.
  struct Axes {
    float x = 0, y = 0;
  };
  Axes steer(float yawNow, std::optional<float> pitchNow, float yawWant, float pitchWant);
  // What was fed in the end, when something else overrode the steer (the
  // turn it causes is then learnt from the right command).
  void fed(Axes actual) { last_ = actual; }

 private:
  AxisGain yaw_, pitch_;
  std::optional<float> lastYaw_, lastPitch_;
  Axes last_{};
};

// Signed difference b - a of two angles in degrees, in (-180, 180].
float angleDelta(float a, float b);

}  // namespace fl::app::autopilot
