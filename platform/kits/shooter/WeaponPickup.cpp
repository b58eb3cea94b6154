#include "platform/kits/shooter/WeaponPickup.h"

#include <algorithm>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PhysicsSystem.h"

namespace fl::kits {

namespace {
constexpr float kFallSpeed = 6;   // metres per second
constexpr float kLookDown = 50;  // metres below it searched for ground
}  // namespace

void WeaponPickup::update() {
  if (settled_) return;
  const float dt = time().frameDelta();
  if (dt <= 0) return;
  const Vec3 at = self().position();
  auto ground = engine().physics().raycast(at, {0, -1, 0}, kLookDown, layers::Geometry);
  if (!ground) {
    settled_ = true;  // nothing below: it stays where it was put
    return;
  }
  const float drop = ground->distance - std::max(0.0f, restHeight);
  if (drop <= 0) {
    settled_ = true;
    return;
  }
  self().translate({0, -std::min(drop, kFallSpeed * dt), 0});
}

}  // namespace fl::kits

using fl::kits::WeaponPickup;

FL_CLASS(WeaponPickup, "WeaponPickup") {
  c.field("weapon", &WeaponPickup::weapon).field("ammo", &WeaponPickup::ammo).field("restHeight", &WeaponPickup::restHeight);
}
