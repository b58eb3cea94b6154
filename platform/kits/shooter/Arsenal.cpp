/*
 * Keeps track of which weapon is in hand and carries out firing, reloading, zooming, picking up
 * and dropping for the player. The list of weapons is read from the gun parent's children on each
 * use, so attach must come before equip. Changes of weapon go through hold, which keeps the
 * reload, the zoom and the shown object in step with current_. A held trigger runs from fire
 * through Weapon::takeShot to shoot, which sends each pellet through fireRound and passes damage
 * to the soldier it meets.
 */
#include "platform/kits/shooter/Arsenal.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"
#include "platform/kits/GroundPlane.h"
#include "platform/kits/shooter/Ballistics.h"
#include "platform/kits/shooter/ShooterPlayer.h"
#include "platform/kits/shooter/ShotEffects.h"
#include "platform/kits/shooter/SoldierDamage.h"
#include "platform/kits/shooter/WeaponPickup.h"

namespace fl::kits {

namespace {
constexpr int kPlayerShotMask = layers::Geometry | layers::Enemy | layers::Vehicle;
constexpr float kCrouchSteadiness = 0.7f;  // crouching narrows the spread
constexpr int kMaxPellets = 32;
constexpr int kMaxShotsPerFrame = 64;

// A ray may meet a child object such as a limb, so the search climbs the parents until it finds
// the SoldierDamage; null when there is none.
SoldierDamage* soldierOf(GameObject* o) {
  for (; o; o = o->parent())
    if (auto* s = o->getComponent<SoldierDamage>()) return s;
  return nullptr;
}
}  // namespace

void Arsenal::equip() {
  Weapon* first = nullptr;
  for (Weapon* w : weapons()) {
    // Ownership is given to sidearms here, in the same pass that looks for the first other owned
    // weapon, so the fallback below is an owned one.
    if (w->sidearm) w->owned = true;
    if (!first && w->owned && !w->sidearm) first = w;
  }
  hold(first ? first : sidearm());
}

std::vector<Weapon*> Arsenal::weapons() const {
  std::vector<Weapon*> out;
  GameObject* parent = parent_.get();
  if (!parent) return out;
  for (const auto& child : parent->children())
    if (auto* w = child->getComponent<Weapon>(); w && !child->destroyed()) out.push_back(w);
  return out;
}

Weapon* Arsenal::find(std::string_view name) const {
  for (Weapon* w : weapons())
    if (w->gameObject().name() == name) return w;
  return nullptr;
}

Weapon* Arsenal::current() const { return current_.get(); }

Weapon* Arsenal::sidearm() const {
  for (Weapon* w : weapons())
    if (w->sidearm) return w;
  return nullptr;
}

// Does not check ownership; that is left to the callers. The old weapon's reload is cancelled
// before current_ changes, or it would stay pending on a hidden weapon. Null hides every weapon
// and leaves the hand empty.
void Arsenal::hold(Weapon* weapon) {
  if (Weapon* old = current()) old->cancelReload();
  zoomed_ = false;
  current_ = weapon;
  for (Weapon* w : weapons()) w->gameObject().setActive(w == weapon);
}

bool Arsenal::select(std::string_view name) {
  Weapon* w = find(name);
  if (!w || !w->owned) return false;
  if (w != current()) hold(w);
  return true;
}

void Arsenal::next() {
  const std::vector<Weapon*> list = weapons();
  const size_t n = list.size();
  if (n == 0) return;
  const auto at = std::find(list.begin(), list.end(), current());
  // With nothing in hand the walk starts from the last entry, so the first one tried is index 0.
  const size_t from = at == list.end() ? n - 1 : static_cast<size_t>(at - list.begin());
  // k runs up to n, so the weapon in hand is tried last: with three weapons and index 2 in hand
  // the order is 0, 1, 2. If it is the only owned one, it stays as it is, with its reload and zoom
  // untouched.
  for (size_t k = 1; k <= n; ++k) {
    Weapon* candidate = list[(from + k) % n];
    if (!candidate->owned) continue;
    if (candidate != current()) hold(candidate);
    return;
  }
}

void Arsenal::tick(double now) {
  Weapon* w = current();
  if (w && !w->owned) {
    hold(sidearm());
    w = current();
  }
  if (!w) {
    // Ownership may come after the player was set up (the level's shop
    // weapons): the first owned weapon goes into the empty hand.
    for (Weapon* candidate : weapons())
      if (candidate->owned) {
        hold(candidate);
        break;
      }
    w = current();
  }
  // Comes after the changes above, so only the weapon now in hand can finish a reload.
  if (w) w->finishReload(now);
}

int Arsenal::fire(double now, double frameTime) {
  Weapon* w = current();
  if (!w) return 0;
  int shots = 0;
  // takeShot decides whether another shot is due; the cap bounds the loop for a very high rate of
  // fire or a long frame.
  while (shots < kMaxShotsPerFrame && w->takeShot(now, frameTime)) {
    shoot(*w);
    ++shots;
  }
  if (w->roundsInMagazine <= 0) reload(now);
  return shots;
}

void Arsenal::shoot(Weapon& weapon) {
  Engine& engine = player_.engine();
  const Vec3 origin = player_.aimOrigin();
  const Vec3 aim = player_.aimDirection();
  // Crouching narrows whichever spread applies: 2 degrees becomes 1.4.
  float spread = zoomed() ? weapon.zoomSpread : weapon.spread;
  if (player_.crouching()) spread *= kCrouchSteadiness;
  const double now = engine.time().time;
  const Vec3 barrel = parent_ ? parent_->position() : origin;
  ShotEffects::of(engine).add(ShotEffectKind::Muzzle, barrel + aim * 0.5f, now);
  // Zero or negative pellets still send one ray, and the upper limit bounds the raycasts for each
  // shot.
  const int pellets = std::clamp(weapon.pellets, 1, kMaxPellets);
  for (int i = 0; i < pellets; ++i) {
    const Vec3 dir = withinCone(engine.random(), aim, spread);
    auto hit = fireRound(engine, origin, dir, weapon.range, kPlayerShotMask, &player_.gameObject());
    if (!hit) continue;
    SoldierDamage* soldier = soldierOf(hit->object);
    // Tested for every pellet, because an earlier pellet of the same shot may already have brought
    // this soldier down.
    if (!soldier || soldier->hitPoints <= 0 || soldier->isLimp()) continue;
    // Zero comes first in std::max so that a NaN damage becomes 0, as a negative one does.
    soldier->ApplyDamage(std::max(0.0f, weapon.damage));
    ShotEffects::of(engine).add(ShotEffectKind::Blood, hit->point, now);
  }
}

void Arsenal::reload(double now) {
  Weapon* w = current();
  if (!w || !w->canReload()) return;
  zoomed_ = false;
  w->beginReload(now);
}

void Arsenal::toggleZoom() {
  Weapon* w = current();
  if (w && !w->reloading()) zoomed_ = !zoomed_;
}

WeaponPickup* Arsenal::pickupInReach() const {
  Engine& engine = player_.engine();
  const Vec3 at = player_.gameObject().position();
  WeaponPickup* nearest = nullptr;
  float best = player_.pickupReach;
  for (WeaponPickup* p : engine.findObjectsOfType<WeaponPickup>()) {
    if (!p->isActiveAndEnabled() || p->gameObject().destroyed()) continue;
    const float d = Vec3::distance(at, p->gameObject().position());
    // best starts at the reach, so a pickup exactly at that distance still counts; between equal
    // distances the later one found wins.
    if (d <= best) {
      best = d;
      nearest = p;
    }
  }
  return nearest;
}

bool Arsenal::pickUp() {
  WeaponPickup* nearest = pickupInReach();
  // Only the nearest pickup is tried. When take refuses it, it stays in the scene.
  if (!nearest || !take(*nearest)) return false;
  player_.engine().destroy(nearest->gameObject());
  return true;
}

bool Arsenal::take(WeaponPickup& pickup) {
  const int ammo = std::max(0, pickup.ammo);
  if (!pickup.weapon.empty()) {
    Weapon* w = find(pickup.weapon);
    if (!w) return false;  // a weapon this player cannot carry stays where it lies
    if (w->owned) {
      w->addAmmo(ammo);
      return true;
    }
    w->owned = true;
    w->cancelReload();
    // The magazine is filled first and the rest goes to the reserve: 45 rounds with a magazine of
    // 30 give 30 and 15, while 20 rounds give 20 and 0.
    w->roundsInMagazine = std::min(std::max(0, w->magazineSize), ammo);
    if (!w->unlimitedReserve()) w->reserveAmmo = ammo - w->roundsInMagazine;
    hold(w);
    return true;
  }
  Weapon* target = current();
  // Loose rounds go to the weapon in hand unless its reserve is unlimited; then the first owned
  // weapon with a limited reserve gets them.
  if (!target || target->unlimitedReserve()) {
    target = nullptr;
    for (Weapon* w : weapons())
      if (w->owned && !w->unlimitedReserve()) {
        target = w;
        break;
      }
  }
  if (!target) return false;  // nobody needs the rounds: it stays
  target->addAmmo(ammo);
  return true;
}

bool Arsenal::canDrop() const {
  const Weapon* w = current();
  return w && !w->sidearm && w->owned;
}

bool Arsenal::drop() {
  Weapon* w = current();
  if (!canDrop()) return false;
  Engine& engine = player_.engine();
  GameObject& self = player_.gameObject();
  const Vec3 at = self.position() + groundDirection(self.forward()) * 1.2f + Vec3::up() * 0.3f;
  GameObject& dropped = engine.instantiate(player_.dropTemplate, at);
  auto* pickup = dropped.getComponent<WeaponPickup>();
  // Checked before the weapon is touched, so a wrong template costs the player nothing and leaves
  // no stray object behind.
  if (!pickup) {
    engine.destroy(dropped);
    throw MissingReference("the drop template \"" + player_.dropTemplate.name() + "\" has no WeaponPickup");
  }
  pickup->weapon = w->gameObject().name();
  // Read before the magazine and reserve are cleared below, or the pickup would lose those rounds.
  pickup->ammo = w->carriedRounds();
  w->owned = false;
  w->cancelReload();
  w->roundsInMagazine = 0;
  if (!w->unlimitedReserve()) w->reserveAmmo = 0;
  hold(sidearm());
  return true;
}

}  // namespace fl::kits
