/*
 * Flies a grenade and sets it off: update ages it, then either calls Explode once the fuse has run
 * out or lets fly move it one step. Each bounce in fly replaces the velocity, until a slow one
 * sets resting_ and ends the motion while the fuse burns on. Explode can also be called directly;
 * exploded_ makes it work once, and it ends by destroying the object.
 */
#include "platform/kits/shooter/Grenade.h"

#include <cmath>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/PhysicsSystem.h"
#include "platform/kits/shooter/ShooterPlayer.h"
#include "platform/kits/shooter/ShotEffects.h"
#include "platform/kits/shooter/SoldierDamage.h"

namespace fl::kits {

namespace {
constexpr float kSkin = 0.06f;     // kept clear of the surface it bounces off
constexpr float kRestSpeed = 0.5f;  // slower than this after a bounce: it lies still
}  // namespace

// With damage 120 and radius 6 this gives 120 at the centre, 90 at 3 metres and 60 at 6. The
// negated comparison also turns a NaN distance into 0, and a radius of 0 never reaches the
// division.
float Grenade::damageAt(float distance) const {
  if (!(distance <= radius) || radius <= 0) return 0;
  return std::max(0.0f, damage) * (1.0f - 0.5f * distance / radius);
}

void Grenade::update() {
  if (exploded_) return;
  const float dt = time().frameDelta();
  if (dt <= 0) return;
  age_ += dt;
  if (age_ >= fuse) {
    Explode();
    return;
  }
  if (!resting_) fly(dt);
}

void Grenade::fly(float dt) {
  velocity.y -= gravity * dt;
  const Vec3 step = velocity * dt;
  const float length = step.length();
  if (length < 1e-6f) return;
  const Vec3 at = self().position();
  // Looks kSkin further than the step, so a surface just beyond its end already counts as hit.
  auto hit = engine().physics().raycast(at, step / length, length + kSkin, layers::Geometry);
  if (!hit) {
    self().setPosition(at + step);
    return;
  }
  // The rest of the step is dropped, and the gap lets the next ray start clear of the surface.
  self().setPosition(hit->point + hit->normal * kSkin);
  // Mirrors the velocity at the surface, then slows it: falling at 10 onto a level floor, it
  // leaves upwards at 3.5 with a bounce of 0.35.
  velocity = (velocity - hit->normal * (2 * velocity.dot(hit->normal))) * bounce;
  if (velocity.length() < kRestSpeed) {
    velocity = {};
    resting_ = true;
  }
}

void Grenade::Explode() {
  if (exploded_) return;
  // Set before any damage is dealt, so a further call made in response to the blast returns at
  // once.
  exploded_ = true;
  Engine& e = engine();
  const Vec3 centre = self().position();
  const double now = time().time;
  ShotEffects::of(e).add(ShotEffectKind::Blast, centre, now);
  auto reaches = [&](const GameObject& o) {
    return e.physics().lineOfSight(centre, o.position(), layers::Geometry, &self(), &o);
  };
  for (SoldierDamage* soldier : e.findObjectsOfType<SoldierDamage>()) {
    if (!soldier->isActiveAndEnabled() || soldier->isLimp() || soldier->hitPoints <= 0) continue;
    const GameObject& body = soldier->gameObject();
    const float hurt = damageAt(Vec3::distance(centre, body.position()));
    if (hurt <= 0 || !reaches(body)) continue;
    soldier->ApplyDamage(hurt);
    ShotEffects::of(e).add(ShotEffectKind::Blood, body.position(), now);
  }
  if (ShooterPlayer* player = e.findObjectOfType<ShooterPlayer>()) {
    const float hurt = damageAt(Vec3::distance(centre, player->gameObject().position()));
    if (hurt > 0 && reaches(player->gameObject())) player->TakeDamage(hurt);
  }
  destroy(self());
}

}  // namespace fl::kits

using fl::kits::Grenade;

FL_CLASS(Grenade, "Grenade") {
  c.field("fuse", &Grenade::fuse)
      .field("radius", &Grenade::radius)
      .field("damage", &Grenade::damage)
      .field("velocity", &Grenade::velocity)
      .field("gravity", &Grenade::gravity)
      .field("bounce", &Grenade::bounce)
      .op("Explode", &Grenade::Explode);
}
