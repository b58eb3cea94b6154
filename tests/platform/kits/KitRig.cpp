/*
 * The arenas are put together from engine objects in one repeated order: create the object
 * inactive, add and fill its components, then activate it. Components therefore start with the
 * values a test chose and not with their defaults. The player is also run for one frame, while
 * soldiers and buttons are handed back as soon as they are active.
 */
#include "tests/platform/kits/KitRig.h"

#include <stdexcept>

namespace kits_test {

fl::GameObject& box(TestEngine& t, std::string name, fl::Vec3 at, fl::Vec3 size) {
  fl::GameObject& o = t.object(std::move(name), nullptr, false);
  o.setPosition(at);
  t.add<fl::BoxCollider>(o).size = size;
  o.setActive(true);
  return o;
}

// A box 1 high centred at -0.5 reaches from -1 to 0, which puts the walking surface at height 0.
fl::GameObject& ground(TestEngine& t, float extent) { return box(t, "Ground", {0, -0.5f, 0}, {extent, 1, extent}); }

fl::kits::ShooterPlayer& player(TestEngine& t, fl::Vec3 at, float heading, std::initializer_list<GunSetup> weapons) {
  fl::GameObject& o = t.object("Player", nullptr, false);
  o.setTag("Player");
  o.setPosition(at);
  o.setRotation(fl::Quat::euler(0, heading, 0));
  auto& mover = t.add<fl::CharacterMover>(o);
  mover.layer = fl::layers::Player;
  auto& p = t.add<fl::kits::ShooterPlayer>(o);
  fl::GameObject& eyes = t.object("Eyes", &o);
  eyes.setLocalPosition({0, 0.7f, 0});
  t.add<fl::Camera>(eyes);
  fl::GameObject& gunParent = t.object("GunParent", &o);
  gunParent.setTag("GunParent");
  for (const GunSetup& gun : weapons) {
    // The guns hang under the still inactive player, so they come to life together with it, after
    // their fields are filled.
    auto& w = t.add<fl::kits::Weapon>(t.object(gun.name, &gunParent));
    w.owned = gun.owned;
    w.sidearm = gun.sidearm;
    w.damage = gun.damage;
    w.fireRate = gun.fireRate;
    w.magazineSize = w.roundsInMagazine = gun.magazine;
    w.reserveAmmo = gun.reserve;
    // Without spread, aimed or zoomed, shots go exactly where the player looks.
    w.spread = w.zoomSpread = 0;
    w.range = 100;
  }
  o.setActive(true);
  t.step();  // started
  return p;
}

fl::kits::Weapon& weapon(fl::kits::ShooterPlayer& p, std::string_view name) {
  fl::kits::Weapon* w = p.arsenal().find(name);
  // A misspelt weapon name ends the test with a clear message instead of a null dereference.
  if (!w) throw std::runtime_error("the player has no weapon " + std::string(name));
  return *w;
}

Soldier soldier(TestEngine& t, fl::Vec3 at, float heading, const std::function<void(fl::kits::EnemySoldier&)>& setUp) {
  fl::GameObject& o = t.object("Soldier", nullptr, false);
  o.setTag("Flesh");
  o.setPosition(at);
  o.setRotation(fl::Quat::euler(0, heading, 0));
  Soldier s;
  s.damage = &t.add<fl::kits::SoldierDamage>(o);
  s.damage->clearAfter = -1;
  t.add<fl::PhysicsBody>(o).layer = fl::layers::Enemy;
  s.mind = &t.add<fl::kits::EnemySoldier>(o);
  // Set before setUp runs, so that a test can still narrow the view.
  s.mind->viewAngle = 360;
  // The default setUp is an empty function, and calling that would throw.
  if (setUp) setUp(*s.mind);
  o.setActive(true);
  return s;
}

fl::kits::TouchButton& button(TestEngine& t, std::string_view control) {
  auto& b = t.make<fl::kits::TouchButton>(std::string(control));
  b.control = std::string(control);
  b.gameObject().setActive(true);
  return b;
}

void settle(TestEngine& t) { t.advance(0.5); }

}  // namespace kits_test
