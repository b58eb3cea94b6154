// The player's weapons: the Weapon objects directly under the gun parent,
// in child order. One is in hand (its object shown, the others hidden);
// only an owned weapon can be in hand, and the sidearm is always owned.
// Firing casts one ray per pellet from the player's eyes through the
// weapon's spread; a soldier's body that a ray meets takes the weapon's
// damage.
#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/kits/shooter/Weapon.h"

namespace fl::kits {

class ShooterPlayer;
class WeaponPickup;

class Arsenal {
 public:
  explicit Arsenal(ShooterPlayer& player) : player_(player) {}

  // The weapons are those under gunParent from now on.
  void attach(GameObject& gunParent) { parent_ = gunParent; }
  // Puts the first owned weapon that is not the sidearm in hand (else the
  // sidearm); the sidearm becomes owned.
  void equip();
  std::vector<Weapon*> weapons() const;
  Weapon* find(std::string_view name) const;
  Weapon* current() const;
  bool zoomed() const { return zoomed_ && current(); }

  // False, changing nothing, for a weapon not owned or not there.
  bool select(std::string_view name);
  // The next owned weapon after the one in hand, round again.
  void next();
  // Fires while the trigger is held: as many shots as the rate allows this
  // frame; an empty magazine starts a reload. Returns the shots fired.
  int fire(double now, double frameTime);
  void reload(double now);
  void toggleZoom();
  // Completes a reload whose time is over; puts the sidearm in hand when the
  // weapon in hand is no longer owned.
  void tick(double now);

  // The nearest pickup within reach; taken if it gives something.
  bool pickUp();
  // The weapon in hand (not the sidearm) becomes a pickup in front of the player.
  bool drop();
  // Whether those would find something to do now (a front end dims the buttons).
  WeaponPickup* pickupInReach() const;
  bool canDrop() const;

 private:
  void hold(Weapon* weapon);
  void shoot(Weapon& weapon);
  bool take(WeaponPickup& pickup);
  Weapon* sidearm() const;

  ShooterPlayer& player_;
  Ref<GameObject> parent_;
  Ref<Weapon> current_;
  bool zoomed_ = false;
};

}  // namespace fl::kits
