// LevelPilot at the wheel: the car goes to the mission's checkpoint along
// the way the grid finds, slows so that it can stop inside, and stays there.
#include <algorithm>
#include <cmath>

#include "app/autopilot/LevelPilot.h"

namespace fl::app::autopilot {

namespace {

constexpr float kCruise = 18;        // metres per second on the way
constexpr float kCornering = 7;      // the same through a sharp turn
constexpr float kPlannedBrake = 7;   // metres per second per second the approach allows for
constexpr float kSteerFullAt = 30;   // degrees off the way for full lock
constexpr double kBackUpFor = 1.2;   // seconds of reversing out of a stall

}  // namespace

void LevelPilot::drive(const PlayerBody& me, double now) {
  noteZone(me, now);
  const TutorialAsk ask = coach_.frame(scan_, now, frames_);
  for (const auto& [axis, value] : ask.pushes) controls_.push(axis, value);
  const Plan plan = choose(me, ask, false, now);
  const Vec2 at = me.ground();
  const float speed = me.speed();
  if (plan.goal == Goal::None) {
    // Nothing to drive to: roll to a stop.
    if (std::fabs(speed) > 0.3f) controls_.move(0, speed > 0 ? -1.0f : 1.0f);
    return;
  }
  const Vec2 goal{plan.point.x, plan.point.z};
  const Vec3 feet{me.position().x, me.shape().feetY, me.position().z};
  nav_.update(scan_, me.shape(), me.layer(), feet, {plan.point});
  const bool there = plan.zone ? inside(me, *plan.zone, 1.0f) : (goal - at).length() < 1.5f;
  Vec2 next = goal;
  if (!there)
    if (auto p = nav_.toward(feet, plan.point, now)) next = {p->x, p->z};

  const float headingOff = angleDelta(yawOf(me.object->forward()), yawOf({next.x - at.x, 0, next.y - at.y}));
  const float remaining = (next - at).length() + (goal - next).length();

  if (nav_.stalled(feet, now, !there)) sidestepUntil_ = now + kBackUpFor;
  if (now < sidestepUntil_) {
    // Backing away from what stopped it, wheels turned the other way.
    controls_.move(headingOff > 0 ? -1.0f : 1.0f, -1);
    return;
  }
  float want = there ? 0 : std::min(kCruise, std::sqrt(2 * kPlannedBrake * remaining));
  if (std::fabs(headingOff) > 45) want = std::min(want, kCornering);
  // Slow enough at the next corner to make its turn: the sharper, the slower.
  const std::vector<Vec3>& way = nav_.way();
  if (!there && way.size() >= 2) {
    const Vec2 in = next - at, out{way[1].x - next.x, way[1].z - next.y};
    const float turn = std::fabs(angleDelta(yawOf({in.x, 0, in.y}), yawOf({out.x, 0, out.y})));
    const float atCorner = turn < 20 ? kCruise : std::max(kCornering * 0.7f, kCruise * std::cos(turn * kDegToRad));
    want = std::min(want, std::sqrt(atCorner * atCorner + 2 * kPlannedBrake * in.length()));
  }
  // Behind the car: turn round rather than reverse the whole way.
  float throttle = 0;
  if (want > speed + 0.5f) throttle = 1;
  else if (speed > want + 0.5f) throttle = -1;
  else if (want == 0 && std::fabs(speed) > 0.2f) throttle = speed > 0 ? -1.0f : 1.0f;
  // Steering follows the way while rolling forward; backing up turns the other way round.
  const float lock = std::clamp(headingOff / kSteerFullAt, -1.0f, 1.0f);
  controls_.move(there ? 0 : lock, throttle);
}

}  // namespace fl::app::autopilot
