/*
 * Collects what the pilot steers by: boxes of solids and hazards, and the things it can be sent
 * to. take() starts from an empty scan each time, picks out what is switched on at that moment,
 * and ends by hashing the solid and hazard boxes into layoutStamp. For the trigger behaviours the
 * box comes from the TriggerVolume on the same object.
 */
#include "app/autopilot/LevelScan.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "gameplay/GameOverZone.h"
#include "gameplay/HealthN.h"
#include "gameplay/LevelCompleteZone.h"
#include "gameplay/PickupScore.h"
#include "platform/engine/Physics.h"
#include "platform/kits/shooter/WeaponPickup.h"

namespace fl::app::autopilot {

namespace {

// A mirrored object has a negative scale, which would swap a box's min and max.
Vec3 absScale(const GameObject& o) {
  Vec3 s = o.lossyScale();
  return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

Box boxOf(const BoxCollider& c) {
  Vec3 centre = c.gameObject().position() + c.center;
  Vec3 half = Vec3::scale(c.size, absScale(c.gameObject())) * 0.5f;
  return {centre - half, centre + half};
}

Box boxOf(const TriggerVolume& t) {
  Vec3 centre = t.gameObject().position() + t.center;
  Vec3 s = absScale(t.gameObject());
  // A sphere grows by its largest axis: radius 2 under a scale of 1, 3, 1 gives a box reaching 6 m
  // each way from the centre.
  Vec3 half = t.shape == TriggerShape::Sphere ? Vec3::one() * (t.radius * std::max({s.x, s.y, s.z}))
                                              : Vec3::scale(t.size, s) * 0.5f;
  return {centre - half, centre + half};
}

// The volume of a trigger behaviour's object, when it is on.
template <class T>
void collect(Engine& engine, std::vector<Volume>& out) {
  for (T* b : engine.findObjectsOfType<T>()) {
    if (!b->isActiveAndEnabled() || b->gameObject().destroyed()) continue;
    auto* t = b->gameObject().template getComponent<TriggerVolume>();
    // The behaviour may be on while its volume is off or absent; there is then no box to aim for.
    if (!t || !t->isActiveAndEnabled()) continue;
    out.push_back({Ref<GameObject>(b->gameObject()), boxOf(*t), t->bodyMask});
  }
}

bool under(const GameObject& o, const GameObject* root) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (p == root) return true;
  return false;
}

void stamp(uint64_t& h, const Box& b) {
  // Takes the exact bits of each float, so even a tiny move of a box feeds in a different value;
  // the order of the boxes matters as well.
  for (float f : {b.min.x, b.min.y, b.min.z, b.max.x, b.max.y, b.max.z}) {
    uint32_t bits = std::bit_cast<uint32_t>(f);
    h = (h ^ bits) * 0x100000001B3ull;
  }
}

}  // namespace

bool isStanding(const kits::SoldierDamage& s) {
  return s.isActiveAndEnabled() && !s.gameObject().destroyed() && s.hitPoints > 0 && !s.isLimp();
}

void LevelScan::take(Engine& engine, const GameObject* levelRoot) {
  *this = LevelScan();
  for (BoxCollider* c : engine.findObjectsOfType<BoxCollider>())
    if (c->isActiveAndEnabled() && !c->gameObject().destroyed()) solids.push_back(boxOf(*c));
  collect<GameOverZone>(engine, hazards);
  collect<LevelCompleteZone>(engine, zones);
  collect<PickupScore>(engine, coins);
  collect<HealthN>(engine, medkits);
  for (kits::SoldierDamage* s : engine.findObjectsOfType<kits::SoldierDamage>()) {
    // Counted before the standing test, so a soldier who is down but still in the scene stays in
    // the number; with no root it remains 0.
    if (levelRoot && under(s->gameObject(), levelRoot)) ++soldiersInLevel;
    if (isStanding(*s)) soldiers.emplace_back(s);
  }
  for (TriggerCall* c : engine.findObjectsOfType<TriggerCall>()) {
    if (!c->isActiveAndEnabled()) continue;
    if (auto* t = c->gameObject().getComponent<TriggerVolume>(); t && t->isActiveAndEnabled())
      callZones.push_back({{Ref<GameObject>(c->gameObject()), boxOf(*t), t->bodyMask}, Ref<TriggerCall>(c)});
  }
  tutorial = engine.findObjectOfType<Tutorial>();
  for (InputCue* q : engine.findObjectsOfType<InputCue>())
    if (q->isActiveAndEnabled()) inputCues.emplace_back(q);
  for (kits::WeaponPickup* w : engine.findObjectsOfType<kits::WeaponPickup>())
    if (w->isActiveAndEnabled() && !w->gameObject().destroyed()) weaponPickups.emplace_back(w->gameObject());
  // The lists of zones, coins and soldiers stay out, so a coin leaving its list doesn't by itself
  // alter the stamp.
  uint64_t h = 0xcbf29ce484222325ull;
  for (const Box& b : solids) stamp(h, b);
  for (const Volume& v : hazards) stamp(h, v.box);
  layoutStamp = h;
}

}  // namespace fl::app::autopilot
