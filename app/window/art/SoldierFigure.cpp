#include "app/window/art/SoldierFigure.h"

#include <algorithm>
#include <cmath>

#include "app/window/art/GunFigure.h"

namespace fl::window {

namespace {

constexpr Color kSkin{0.80f, 0.62f, 0.48f, 1};
constexpr Color kBoots{0.16f, 0.13f, 0.10f, 1};
constexpr Color kBelt{0.22f, 0.20f, 0.16f, 1};
constexpr Color kEyes{0.08f, 0.08f, 0.08f, 1};

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Pitch forward (the hand towards +z) first, then roll out (+ towards +x).
Quat armTurn(float pitch, float roll) {
  return Quat::angleAxis(roll, Vec3::forward()) * Quat::angleAxis(-pitch, Vec3::right());
}

void arm(Figure& f, const Mat4& upper, Vec3 shoulder, float pitch, float roll, Color sleeve) {
  const Mat4 a = upper * turnAbout(shoulder, armTurn(pitch, roll));
  f.box(a, shoulder + Vec3{0, -0.28f, 0}, {0.14f, 0.58f, 0.15f}, sleeve, "camo");
  f.box(a, shoulder + Vec3{0, -0.61f, 0}, {0.11f, 0.11f, 0.12f}, kSkin);
}

void leg(Figure& f, const Mat4& body, Vec3 hip, float swing, Color cloth) {
  const Mat4 l = body * turnAbout(hip, Quat::angleAxis(swing, Vec3::right()));
  f.box(l, hip + Vec3{0, -0.42f, 0}, {0.18f, 0.84f, 0.21f}, cloth, "camo");
  f.box(l, hip + Vec3{0, -0.82f, 0.04f}, {0.20f, 0.14f, 0.30f}, kBoots);
}

}  // namespace

void soldierFigure(Figure& f, const Mat4& frame, const SoldierPose& p, Color uniform) {
  const Color cloth = shaded(uniform, 2.4f);
  // Falling backwards about the heels; lying, its back rests on the ground.
  const Mat4 body = frame * translation({0, 0.14f * p.fall, 0}) *
                    turnAbout({0, -0.9f, 0}, Quat::angleAxis(-90 * p.fall, Vec3::right()));
  const float swing = std::sin(p.walkPhase) * 28 * p.stride;
  leg(f, body, {0.12f, -0.02f, 0}, swing, cloth);
  leg(f, body, {-0.12f, -0.02f, 0}, -swing, cloth);
  f.box(body, {0, 0.0f, 0}, {0.44f, 0.14f, 0.25f}, kBelt);

  // The upper body leans back with a hit and a shot, forward into the aim.
  const float lean = p.flinch * 16 + p.kick * 3 - p.aim * 5;
  const Mat4 upper = body * turnAbout({0, 0.02f, 0}, Quat::angleAxis(-lean, Vec3::right()));
  f.box(upper, {0, 0.33f, 0}, {0.52f, 0.56f, 0.28f}, cloth, "camo");
  f.box(upper, {0, 0.30f, 0.005f}, {0.55f, 0.34f, 0.31f}, shaded(uniform, 0.72f));  // vest
  f.box(upper, {0, 0.645f, 0}, {0.12f, 0.07f, 0.12f}, kSkin);
  f.box(upper, {0, 0.76f, 0}, {0.22f, 0.24f, 0.24f}, kSkin);
  f.box(upper, {0, 0.78f, 0.121f}, {0.15f, 0.035f, 0.01f}, kEyes);
  f.add(MeshShape::Sphere, upper, {0, 0.855f, -0.01f}, {0.31f, 0.2f, 0.33f}, shaded(uniform, 0.85f));

  // Falling, the arms fly out and the rifle drops beside the body.
  const float armSwing = std::sin(p.walkPhase) * 14 * p.stride * (1 - p.aim);
  const float fall = p.fall;
  arm(f, upper, {0.34f, 0.54f, 0}, lerp(lerp(28, 80, p.aim) - armSwing, 10, fall), lerp(lerp(16, 6, p.aim), 75, fall),
      cloth);
  arm(f, upper, {-0.34f, 0.54f, 0}, lerp(lerp(42, 84, p.aim) + armSwing, 10, fall),
      lerp(lerp(-14, 24, p.aim), -75, fall), cloth);

  // The rifle: low across the belly on patrol, at the shoulder aimed.
  const Vec3 held{lerp(0.06f, 0.17f, p.aim), lerp(0.14f, 0.50f, p.aim), lerp(0.34f, 0.38f, p.aim) - 0.04f * p.kick};
  const Vec3 at = held + (Vec3{0.62f, 0.2f, 0} - held) * fall;
  const Quat turn = Quat::angleAxis(lerp(lerp(-18, 0, p.aim), 0, fall), Vec3::up()) *
                    Quat::angleAxis(lerp(lerp(22, 0, p.aim) - 4 * p.kick, -90, fall), Vec3::right());
  gunFigure(f, upper * Mat4::trs(at, turn, {0.07f, 0.2f, 0.86f}), GunModel::Rifle);
}

SoldierPose SoldierMotion::update(const Seen& s) {
  if (!started_) {
    started_ = true;
    position_ = s.position;
    rotation_ = s.rotation;
    hitPoints_ = s.hitPoints;
    shots_ = s.shotsFired;
    lastTime_ = s.now;
    if (s.limp) {
      // Seen first lying down: stand the body back up as the kit laid it.
      diedAt_ = s.now - kFallSeconds;
      rotation_ = s.rotation * Quat::angleAxis(90, Vec3::right());
      position_ = s.position + Vec3::up() * 0.5f;
    }
  }
  const float dt = static_cast<float>(std::max(0.0, s.now - lastTime_));
  lastTime_ = s.now;
  if (s.hitPoints < hitPoints_) hitAt_ = s.now;
  hitPoints_ = s.hitPoints;
  if (s.shotsFired > shots_) shotAt_ = s.now;
  shots_ = s.shotsFired;
  if (s.limp && diedAt_ < 0) diedAt_ = s.now;

  if (diedAt_ < 0) {
    const Vec3 step{s.position.x - position_.x, 0, s.position.z - position_.z};
    const float moved = step.length();
    // Half a stride (one leg forward) every 0.7 m.
    pose_.walkPhase = std::fmod(pose_.walkPhase + moved / 0.7f * kPi, 2 * kPi);
    if (dt > 0) {
      const float target = std::clamp(moved / dt / 1.6f, 0.0f, 1.0f);
      pose_.stride += (target - pose_.stride) * std::min(1.0f, dt * 8);
      const float aimTarget = s.alerted ? 1.0f : 0.0f;
      pose_.aim += std::clamp(aimTarget - pose_.aim, -dt * 4, dt * 4);
    }
    position_ = s.position;
    rotation_ = s.rotation;
  } else {
    pose_.stride = 0;
  }
  auto fade = [&](double since, float seconds) {
    const double age = s.now - since;
    return age < 0 || age >= seconds ? 0.0f : 1.0f - static_cast<float>(age) / seconds;
  };
  pose_.flinch = fade(hitAt_, kFlinchSeconds);
  pose_.kick = fade(shotAt_, kKickSeconds);
  if (diedAt_ >= 0) {
    // Gravity: slow at first, fast as it lands.
    const float t = std::clamp(static_cast<float>(s.now - diedAt_) / kFallSeconds, 0.0f, 1.0f);
    pose_.fall = t * t;
  }
  return pose_;
}

}  // namespace fl::window
