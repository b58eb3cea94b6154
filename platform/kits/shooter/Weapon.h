// A weapon of the shooter kit, one object per weapon under the player's gun
// parent (tagged "GunParent"); the object's name is the weapon's id ("AK47",
// "Pistol" ...), what pickups name. The player can only select a weapon that
// is owned; the sidearm always is, and is never dropped.
//
// The numbers are the weapon's; the firing itself (rays, effects) is the
// player's. Times are scaled seconds of the engine clock.
#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace fl::kits {

class Weapon : public Component {
 public:
  bool owned = false;
  bool sidearm = false;
  std::string weaponName;  // shown to the player
  float damage = 20;       // hit points per round that hits (per pellet)
  int pellets = 1;         // rounds per shot (a shotgun's shot holds several)
  float fireRate = 3;      // shots per second while the trigger is held
  float range = 60;        // metres
  int magazineSize = 12;
  int roundsInMagazine = 12;
  int reserveAmmo = 48;  // rounds carried besides the magazine; negative: unlimited
  float reloadTime = 1.5f;
  float spread = 1.5f;      // degrees off the aim, at most, from the hip
  float zoomSpread = 0.5f;  // the same, zoomed
  float zoomFieldOfView = 40;

  bool unlimitedReserve() const { return reserveAmmo < 0; }
  bool reloading() const { return reloadDoneAt_ >= 0; }
  double reloadDoneAt() const { return reloadDoneAt_; }  // game time; negative while not reloading
  // Rounds can go into the magazine: not full, and rounds in reserve.
  bool canReload() const { return !reloading() && roundsInMagazine < magazineSize && reserveAmmo != 0; }
  // Not reloading, a round in the magazine and the last shot long enough ago.
  bool readyAt(double now) const;

  // Takes one shot's round out of the magazine and sets when the next may
  // go; false (and nothing changes) when not ready.
  bool takeShot(double now, double frameTime);
  void beginReload(double now);
  void cancelReload() { reloadDoneAt_ = -1; }
  // Refills the magazine from the reserve once the reload time is over;
  // true in the moment it does.
  bool finishReload(double now);
  // Ammunition into the reserve (nothing changes for an unlimited one).
  void addAmmo(int rounds);
  // All rounds it carries, magazine and reserve (the magazine alone for an
  // unlimited reserve).
  int carriedRounds() const;

 private:
  double reloadDoneAt_ = -1;
  double nextShotAt_ = 0;
};

}  // namespace fl::kits
