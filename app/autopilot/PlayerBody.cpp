/*
 * Picks the body being played and answers where it looks, how big it is and how it fares. A live
 * shooter wins over a car, and the queries then branch on which one was found. The eye and the
 * look direction come from the shooter's aim, else from an active camera beneath the body, else
 * from the body itself. Queries that read the object need a body that was found.
 */
#include "app/autopilot/PlayerBody.h"

#include <cmath>

#include "platform/engine/Camera.h"

namespace fl::app::autopilot {

namespace {

constexpr float kHeadAboveCentre = 0.6f;

const Camera* ownCamera(const GameObject& o) {
  const Camera* c = o.getComponentInChildren<Camera>();
  return c && c->isActiveAndEnabled() ? c : nullptr;
}

}  // namespace

// Zero along +z and 90 along +x, within -180 to 180.
float yawOf(Vec3 d) { return std::atan2(d.x, d.z) * kRadToDeg; }

float pitchOf(Vec3 d) {
  const float flat = std::sqrt(d.x * d.x + d.z * d.z);
  return std::atan2(d.y, flat) * kRadToDeg;
}

PlayerBody PlayerBody::find(Engine& engine) {
  PlayerBody b;
  for (kits::ShooterPlayer* p : engine.findObjectsOfType<kits::ShooterPlayer>())
    if (p->isActiveAndEnabled() && !p->gameObject().destroyed()) {
      b.object = p->gameObject();
      b.shooter = p;
      return b;
    }
  for (kits::CarController* c : engine.findObjectsOfType<kits::CarController>())
    if (c->isActiveAndEnabled() && !c->gameObject().destroyed()) {
      b.object = c->gameObject();
      b.car = c;
      return b;
    }
  return b;
}

Vec3 PlayerBody::eye() const {
  if (const kits::ShooterPlayer* p = shooter.get()) return p->aimOrigin();
  if (const Camera* c = ownCamera(*object)) return c->gameObject().position();
  return position() + Vec3{0, kHeadAboveCentre, 0};
}

Vec3 PlayerBody::lookDirection() const {
  if (const kits::ShooterPlayer* p = shooter.get()) return p->aimDirection();
  if (const Camera* c = ownCamera(*object)) return c->gameObject().forward();
  return object->forward();
}

float PlayerBody::yaw() const { return yawOf(lookDirection()); }

std::optional<float> PlayerBody::pitch() const {
  // Without a view to measure, nullopt makes LookControl::steer leave its y axis at 0.
  if (!shooter.valid() && !ownCamera(*object)) return std::nullopt;
  return pitchOf(lookDirection());
}

BodyShape PlayerBody::shape() const {
  BodyShape s;
  if (const auto* m = object->getComponent<CharacterMover>()) {
    s.radius = m->radius;
    // A capsule is never shorter than its two caps: radius 0.5 with height 0.6 gives 1.0, which
    // puts the soles 0.5 below the centre.
    s.height = std::max(m->height, 2 * m->radius);
    s.stepUp = m->stepOffset + 0.05f;
    s.feetY = position().y + m->center.y - s.height / 2;
  } else {
    s.feetY = position().y - s.height / 2;
  }
  return s;
}

int PlayerBody::layer() const {
  if (const auto* m = object->getComponent<CharacterMover>()) return m->layer;
  return driving() ? layers::Vehicle : layers::Player;
}

float PlayerBody::health() const {
  const kits::ShooterPlayer* p = shooter.get();
  // Written as a negation so that a NaN maximum also counts as full health, as does a car.
  if (!p || !(p->maxHitPoints > 0)) return 1;
  return p->hitPoints / p->maxHitPoints;
}

float PlayerBody::speed() const {
  const kits::CarController* c = car.get();
  return c ? c->speed : 0;
}

}  // namespace fl::app::autopilot
