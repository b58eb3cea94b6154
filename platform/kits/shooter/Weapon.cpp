/*
 * Keeps a weapon's ammunition and timing as plain state, driven by the clock value the caller
 * passes in. A shot passes readyAt, costs one round and moves nextShotAt_ on. A reload is just a
 * deadline in reloadDoneAt_: no rounds move until a finishReload call finds it passed, so the
 * caller has to keep polling.
 */
#include "platform/kits/shooter/Weapon.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/engine/ClassBuilder.h"

namespace fl::kits {

bool Weapon::readyAt(double now) const {
  return !reloading() && roundsInMagazine > 0 && std::isfinite(fireRate) && fireRate > 0 && now >= nextShotAt_;
}

bool Weapon::takeShot(double now, double frameTime) {
  if (!readyAt(now)) return false;
  --roundsInMagazine;
  // A trigger held keeps the rhythm across frames; one let go for longer
  // than a frame starts it afresh, so a tap always fires at once.
  const double interval = 1.0 / fireRate;
  // At 10 shots per second, a shot due at 2.00 but taken at 2.01 in a 0.02 frame sets the next to
  // 2.10, not 2.11, so lateness within a frame does not slow the rate.
  nextShotAt_ = (nextShotAt_ < now - frameTime ? now : nextShotAt_) + interval;
  return true;
}

void Weapon::beginReload(double now) {
  if (!canReload()) return;
  reloadDoneAt_ = now + std::max(0.0f, std::isfinite(reloadTime) ? reloadTime : 0.0f);
}

bool Weapon::finishReload(double now) {
  if (!reloading() || now < reloadDoneAt_) return false;
  reloadDoneAt_ = -1;
  // A magazine of 12 holding 5 has room for 7; with 4 in reserve, 4 move. The max covers a
  // magazine filled beyond its size, where taken would turn negative.
  const int room = std::max(0, magazineSize - roundsInMagazine);
  const int taken = unlimitedReserve() ? room : std::min(room, reserveAmmo);
  roundsInMagazine += taken;
  if (!unlimitedReserve()) reserveAmmo -= taken;
  return true;
}

void Weapon::addAmmo(int rounds) {
  if (unlimitedReserve() || rounds <= 0) return;
  // Compared before adding, because signed overflow is undefined; the reserve stops at INT_MAX.
  reserveAmmo = reserveAmmo > INT_MAX - rounds ? INT_MAX : reserveAmmo + rounds;
}

int Weapon::carriedRounds() const {
  const int inMagazine = std::max(0, roundsInMagazine);
  if (unlimitedReserve()) return inMagazine;
  return inMagazine > INT_MAX - reserveAmmo ? INT_MAX : inMagazine + reserveAmmo;
}

}  // namespace fl::kits

using fl::kits::Weapon;

FL_CLASS(Weapon, "Weapon") {
  c.field("owned", &Weapon::owned)
      .field("sidearm", &Weapon::sidearm)
      .field("weaponName", &Weapon::weaponName)
      .field("damage", &Weapon::damage)
      .field("pellets", &Weapon::pellets)
      .field("fireRate", &Weapon::fireRate)
      .field("range", &Weapon::range)
      .field("magazineSize", &Weapon::magazineSize)
      .field("roundsInMagazine", &Weapon::roundsInMagazine)
      .field("reserveAmmo", &Weapon::reserveAmmo)
      .field("reloadTime", &Weapon::reloadTime)
      .field("spread", &Weapon::spread)
      .field("zoomSpread", &Weapon::zoomSpread)
      .field("zoomFieldOfView", &Weapon::zoomFieldOfView);
}
