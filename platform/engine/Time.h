// The engine's clocks. Scaled time follows the time scale; unscaled time
// follows the frames. Inside a physics step, frameDelta() is the step.
#pragma once

#include <cstdint>

namespace fl {

struct Time {
  double time = 0;          // scaled seconds since the run began
  double unscaledTime = 0;  // seconds of frames since the run began
  double deltaTime = 0;     // scaled duration of the current frame
  double unscaledDeltaTime = 0;
  double fixedDeltaTime = 0.02;  // scaled duration of one physics step
  double timeScale = 1;
  uint64_t frame = 0;
  bool inPhysicsStep = false;

  // Duration of the current frame, or of the current physics step inside one.
  float frameDelta() const { return static_cast<float>(inPhysicsStep ? fixedDeltaTime : deltaTime); }
  void setTimeScale(double s) { timeScale = s < 0 ? 0 : s; }
};

}  // namespace fl
