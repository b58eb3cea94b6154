#include "app/autopilot/LookControl.h"

#include <algorithm>
#include <cmath>

namespace fl::app::autopilot {

namespace {
// Below this an observation is noise (or a view held at its limit).
constexpr float kMinCommand = 0.02f, kMinTurn = 0.01f;
// The most a frame may turn, whatever the learnt gain says.
constexpr float kMaxTurnPerFrame = 25;
// Until a turn has been seen, commands stay small.
constexpr float kProbeLimit = 2;
constexpr float kMinGain = 0.002f;
}  // namespace

float angleDelta(float a, float b) {
  float d = std::fmod(b - a, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

void AxisGain::observe(float command, float turned) {
  if (std::fabs(command) < kMinCommand || std::fabs(turned) < kMinTurn || !std::isfinite(turned)) return;
  const float g = turned / command;
  gain_ = samples_ == 0 ? g : 0.6f * gain_ + 0.4f * g;
  if (std::fabs(gain_) < kMinGain) gain_ = std::copysign(kMinGain, gain_);
  ++samples_;
}

float AxisGain::commandFor(float errorDeg, float fraction) const {
  const float turn = std::clamp(errorDeg * fraction, -kMaxTurnPerFrame, kMaxTurnPerFrame);
  const float c = turn / gain_;
  return learnt() ? c : std::clamp(c, -kProbeLimit, kProbeLimit);
}

void LookControl::reset() { *this = LookControl(); }

LookControl::Axes LookControl::steer(float yawNow, std::optional<float> pitchNow, float yawWant, float pitchWant) {
  if (lastYaw_) yaw_.observe(last_.x, angleDelta(*lastYaw_, yawNow));
  if (lastPitch_ && pitchNow) pitch_.observe(last_.y, *pitchNow - *lastPitch_);
  lastYaw_ = yawNow;
  lastPitch_ = pitchNow;
  Axes a;
  a.x = yaw_.commandFor(angleDelta(yawNow, yawWant));
  if (pitchNow) a.y = pitch_.commandFor(pitchWant - *pitchNow);
  last_ = a;
  return a;
}

}  // namespace fl::app::autopilot
