// Small arenas for the shooter and vehicle kits, built in code: flat ground,
// walls, a player as the template builds one (mover, eyes, gun parent), an
// enemy soldier, on-screen buttons.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Camera.h"
#include "platform/engine/Physics.h"
#include "platform/kits/shooter/EnemySoldier.h"
#include "platform/kits/shooter/ShooterPlayer.h"
#include "platform/kits/shooter/SoldierDamage.h"
#include "platform/kits/shooter/Weapon.h"
#include "platform/kits/touch/TouchButton.h"
#include "tests/support/TestEngine.h"

namespace kits_test {

using fl::test::TestEngine;

// A static box of level geometry, centred at `at`.
fl::GameObject& box(TestEngine& t, std::string name, fl::Vec3 at, fl::Vec3 size);
// Ground whose top is at height 0.
fl::GameObject& ground(TestEngine& t, float extent = 400);

// A weapon with easy numbers: spread 0, plenty of rounds; tests change what
// they look at.
struct GunSetup {
  std::string name;
  bool owned = true;
  bool sidearm = false;
  float damage = 10;
  float fireRate = 5;
  int magazine = 30;
  int reserve = 90;
};

// A player standing on the ground at (x, z), facing along heading (degrees,
// 0 = +z, 90 = +x), with the weapons given (under "GunParent"). Started:
// the weapons are taken up.
fl::kits::ShooterPlayer& player(TestEngine& t, fl::Vec3 at, float heading,
                                std::initializer_list<GunSetup> weapons = {{"Pistol", true, true}});
fl::kits::Weapon& weapon(fl::kits::ShooterPlayer& p, std::string_view name);

// An enemy soldier standing at `at` (the middle of its body) facing along
// heading, started. It sees all round unless the test narrows it.
struct Soldier {
  fl::kits::SoldierDamage* damage = nullptr;
  fl::kits::EnemySoldier* mind = nullptr;
  fl::GameObject& object() const { return damage->gameObject(); }
};
Soldier soldier(TestEngine& t, fl::Vec3 at, float heading,
                const std::function<void(fl::kits::EnemySoldier&)>& setUp = {});

// An on-screen control the player reads.
fl::kits::TouchButton& button(TestEngine& t, std::string_view control);

// Runs frames until the player has settled on the ground.
void settle(TestEngine& t);

}  // namespace kits_test
