/*
 * Turns the latest scan of the level into stick, look and button input, one frame at a time. After
 * begin(), frame() rescans when due, passes the player's body to the foot or the driving routine,
 * and ends with controls_.apply(). On foot, the tutorial's wishes, the zones held and a visible
 * target are settled first, because choose() needs them to form one Plan; the navigator then turns
 * that plan into the next point to walk to. Aiming is worked out apart from walking, so the player
 * can shoot on the move.
 */
#include "app/autopilot/LevelPilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "gameplay/LevelManager.h"
#include "platform/engine/PhysicsSystem.h"
#include "platform/kits/touch/AxisFeed.h"

namespace fl::app::autopilot {

namespace {

constexpr uint64_t kScanEvery = 12;       // frames between full looks at the level
constexpr uint64_t kTargetEvery = 3;      // frames between looks for a soldier to fight
constexpr float kSightRange = 55;         // metres the autopilot looks for soldiers
constexpr float kEngageRange = 24;        // stands and fights from here in
constexpr float kLowHealth = 0.45f;       // fetches a medkit below this share
constexpr double kZoneHeld = 6.5;         // seconds in a zone after which it is taken as done
constexpr double kZoneRetry = 15;         // a done zone may be held again after this
constexpr float kCoinDetour = 10;         // metres out of the way for a coin
constexpr float kPickupReachShare = 0.7f;
constexpr float kHeadAbove = 0.55f;       // a soldier's head above the middle of its body
constexpr double kHuntRethink = 3;        // seconds before the way to a soldier is looked at again

Vec2 flat(Vec3 v) { return {v.x, v.z}; }

}  // namespace

LevelPilot::LevelPilot(Engine& engine, ControlFeed& controls, Fingers& fingers, EventLog& log)
    : engine_(engine), controls_(controls), fingers_(fingers), log_(log), coach_(fingers) {}

void LevelPilot::begin(int level) {
  level_ = level;
  coach_.reset();
  look_.reset();
  nav_.reset();
  scan_ = LevelScan();
  scanned_ = scanFresh_ = false;
  frames_ = 0;
  me_ = PlayerBody();
  target_ = {};
  zoneIn_ = {};
  zonesDone_.clear();
  sidestepUntil_ = 0;
  idleSince_ = -1;
  weapon_.clear();
  fireBlockedSince_ = -1;
  nextChange_ = 0;
}

void LevelPilot::rescan() {
  const GameObject* root = nullptr;
  // Level numbers start at 1 and the list at 0. Outside the list the root stays null, and the scan
  // then counts no soldiers for the level.
  if (LevelManager* lm = engine_.findObjectOfType<LevelManager>(); lm && level_ >= 1 &&
                                                                   static_cast<size_t>(level_) <= lm->Levels.size())
    root = lm->Levels[static_cast<size_t>(level_ - 1)].get();
  scan_.take(engine_, root);
  scanned_ = true;
  controls_.refresh();
  if (!me_.present()) {
    me_ = PlayerBody::find(engine_);
    look_.reset();
  }
}

void LevelPilot::frame() {
  // Without a body every frame scans, so a player who appears is found at once and not up to
  // eleven frames later.
  scanFresh_ = frames_ % kScanEvery == 0 || !me_.present();
  if (scanFresh_) rescan();
  ++frames_;
  const double now = engine_.time().time;
  if (!me_.present()) {
    // Waiting to be placed (an opening scene): hands off the controls.
    controls_.apply();
    return;
  }
  if (me_.driving()) drive(me_, now);
  else onFoot(me_, now);
  controls_.apply();
}

// Looks at the ground plane only. The shrink is capped on each axis so that a strip 0.1 m wide is
// left at least: a zone 1 m wide asked to shrink by 0.6 gives way by 0.45 a side. Without the cap
// no position could pass the test there.
bool LevelPilot::inside(const PlayerBody& me, const Volume& zone, float shrink) const {
  const Vec3 p = me.position();
  const float sx = std::min(shrink, (zone.box.max.x - zone.box.min.x) / 2 - 0.05f);
  const float sz = std::min(shrink, (zone.box.max.z - zone.box.min.z) / 2 - 0.05f);
  return p.x >= zone.box.min.x + sx && p.x <= zone.box.max.x - sx && p.z >= zone.box.min.z + sz &&
         p.z <= zone.box.max.z - sz;
}

// Times the stay in a zone. Stepping out forgets it, so the 6.5 seconds must be in one go; where
// zones overlap, the last in the scan's list counts.
void LevelPilot::noteZone(const PlayerBody& me, double now) {
  const Volume* in = nullptr;
  for (const Volume& z : scan_.zones)
    if (z.reacts(me.layer()) && z.object.valid() && inside(me, z, 0)) in = &z;
  if (!in) {
    zoneIn_ = {};
    return;
  }
  if (!(zoneIn_ == in->object)) {
    zoneIn_ = in->object;
    zoneSince_ = now;
  } else if (now - zoneSince_ > kZoneHeld) {
    // While a zone is on this list, choose() takes it only when nothing else is left to do.
    // Clearing zoneIn_ starts a new count if the player stays.
    zonesDone_.emplace_back(zoneIn_, now);
    zoneIn_ = {};
  }
}

std::optional<Vec3> LevelPilot::visiblePart(const PlayerBody& me, Vec3 eye, const kits::SoldierDamage& s) {
  const Vec3 centre = s.gameObject().position();
  for (Vec3 part : {centre, centre + Vec3{0, kHeadAbove, 0}})
    if (engine_.physics().lineOfSight(eye, part, layers::Geometry, &me.object.deref(), &s.gameObject())) return part;
  return std::nullopt;
}

// A full search with its sight lines runs every third frame, or at once when no standing soldier
// is being fought. Between searches the current one is kept even if hidden, with aimAt_ left on
// the last part seen.
kits::SoldierDamage* LevelPilot::pickTarget(const PlayerBody& me) {
  const Vec3 eye = me.eye();
  kits::SoldierDamage* current = target_.get();
  if (current && !isStanding(*current)) current = nullptr;
  if (frames_ % kTargetEvery != 0 && current) {
    // Between looks the part aimed at follows the soldier.
    if (auto part = visiblePart(me, eye, *current)) aimAt_ = *part;
    return current;
  }
  kits::SoldierDamage* best = nullptr;
  float bestD = std::numeric_limits<float>::max();
  for (const Ref<kits::SoldierDamage>& r : scan_.soldiers) {
    kits::SoldierDamage* s = r.get();
    if (!s || !isStanding(*s)) continue;
    float d = (s->gameObject().position() - eye).length();
    if (d > kSightRange) continue;
    auto part = visiblePart(me, eye, *s);
    if (!part) continue;
    // Applied after the range test and only for the comparison: a current target at 20 m counts as
    // 14 m, so another takes over only when nearer than that. This keeps the aim from swinging
    // between two soldiers at like distances.
    if (s == current) d *= 0.7f;  // keep on the one being fought
    if (d < bestD) bestD = d, best = s, aimAt_ = *part;
  }
  target_ = best;
  return best;
}

Vec3 LevelPilot::huntPoint(const PlayerBody& me, const kits::SoldierDamage& s, double now) {
  const Vec3 at = s.gameObject().position();
  // The answer is kept for three seconds per soldier, since the search below can cost hundreds of
  // grid and sight checks; a different soldier is worked out at once.
  if (huntFor_.get() == &s && now - huntCheckedAt_ < kHuntRethink) return huntPoint_;
  huntFor_ = Ref<kits::SoldierDamage>(const_cast<kits::SoldierDamage*>(&s));
  huntCheckedAt_ = now;
  huntPoint_ = at;
  const BodyShape body = me.shape();
  const Vec3 feet{me.position().x, body.feetY, me.position().z};
  const NavGrid& grid = nav_.grid();
  if (grid.connected(feet, at)) return huntPoint_;
  // No way up to it: a spot in sight of it, the nearest to the player.
  const float eyeAbove = me.eye().y - body.feetY;
  std::vector<std::pair<float, Vec3>> spots;
  // Rings at 8, 12 and so on to 36 m around the soldier, each with 24 spots 15 degrees apart, 192
  // in all. The sight line comes last, asked only where there is floor and a way to it.
  for (float r = 8; r <= kSightRange * 0.7f; r += 4)
    for (int k = 0; k < 24; ++k) {
      const float a = static_cast<float>(k) * (2 * kPi / 24);
      const Vec2 xz{at.x + r * std::cos(a), at.z + r * std::sin(a)};
      auto floor = grid.openFloor(xz, body.feetY, 3.0f);
      if (!floor) continue;
      const Vec3 eye{xz.x, *floor + eyeAbove, xz.y};
      if (!grid.connected(feet, {xz.x, *floor, xz.y})) continue;
      bool seen = false;
      for (Vec3 part : {at, at + Vec3{0, kHeadAbove, 0}})
        seen = seen || engine_.physics().lineOfSight(eye, part, layers::Geometry, &me.object.deref(), &s.gameObject());
      if (seen) spots.push_back({flatDistance(eye, me.position()), {xz.x, *floor, xz.y}});
    }
  std::sort(spots.begin(), spots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  if (!spots.empty()) huntPoint_ = spots.front().second + Vec3{0, body.height / 2, 0};
  return huntPoint_;
}

// The order of the tests is the priority, and the first that finds something returns. Health comes
// before ammunition, both before a fight, and a fight before the tutorial's places, zones, hunting
// and coins. A plan without a goal gives onFoot() nowhere to walk.
LevelPilot::Plan LevelPilot::choose(const PlayerBody& me, const TutorialAsk& ask, bool fighting, double now) {
  Plan p;
  const Vec3 at = me.position();
  auto nearest = [&](const std::vector<Volume>& list, auto&& usable) -> const Volume* {
    const Volume* best = nullptr;
    float bestD = std::numeric_limits<float>::max();
    for (const Volume& v : list) {
      if (!v.object.valid() || !v.reacts(me.layer()) || !usable(v)) continue;
      float d = flatDistance(v.centre(), at);
      if (d < bestD) bestD = d, best = &v;
    }
    return best;
  };
  auto any = [](const Volume&) { return true; };
  std::erase_if(zonesDone_, [&](const auto& z) { return !z.first.valid() || now - z.second > kZoneRetry; });
  auto notDone = [&](const Volume& v) {
    return std::none_of(zonesDone_.begin(), zonesDone_.end(), [&](const auto& z) { return z.first == v.object; });
  };
  auto set = [&](Goal g, const Volume& v) {
    p.goal = g;
    p.point = v.centre();
    p.object = v.object;
    // Points into scan_, which the next rescan replaces, so a Plan must not be kept beyond its
    // frame.
    p.zone = &v;
  };

  // A medkit the tutorial asks for is planned as Tutorial, not Medkit, so onFoot() still lets a
  // distant target take its place.
  if (me.health() < kLowHealth || ask.fetchMedkit)
    if (const Volume* m = nearest(scan_.medkits, any)) {
      set(ask.fetchMedkit ? Goal::Tutorial : Goal::Medkit, *m);
      return p;
    }
  // Ammunition when the weapons run dry, before anything else on foot.
  if (!me.driving() && me.shooter.valid() && !scan_.weaponPickups.empty()) {
    kits::Weapon* w = me.shooter->arsenal().current();
    // One magazine or less counts as low: with a magazine of 30, that is 30 carried rounds but not
    // 31.
    const bool low = w && !w->unlimitedReserve() && w->carriedRounds() <= w->magazineSize;
    if (low || ask.pickUp) {
      float bestD = std::numeric_limits<float>::max();
      for (const Ref<GameObject>& g : scan_.weaponPickups)
        if (g.valid() && flatDistance(g->position(), at) < bestD) {
          bestD = flatDistance(g->position(), at);
          p.goal = Goal::Ammo;
          p.point = g->position();
          p.object = g;
        }
      if (p.goal != Goal::None) return p;
    }
  }
  if (fighting) return p;
  if (ask.goTo) {
    p.goal = Goal::Tutorial;
    p.point = *ask.goTo;
    return p;
  }
  if (const Volume* z = nearest(scan_.zones, notDone)) {
    set(Goal::Zone, *z);
    return p;
  }
  // Soldiers out of sight: go and find the nearest.
  float bestD = std::numeric_limits<float>::max();
  for (const Ref<kits::SoldierDamage>& r : scan_.soldiers) {
    const kits::SoldierDamage* s = r.get();
    if (!s || !isStanding(*s) || me.driving()) continue;
    const float d = flatDistance(s->gameObject().position(), at);
    if (d < bestD) bestD = d, p.goal = Goal::Hunt, p.point = s->gameObject().position(), p.object = s->gameObject();
  }
  // Only the nearest soldier gets the costly search, after the loop. p.object was taken from a
  // SoldierDamage's own object, so the component is there to be dereferenced.
  if (p.goal == Goal::Hunt) p.point = huntPoint(me, *p.object->getComponent<kits::SoldierDamage>(), now);
  if (p.goal != Goal::None) {
    // A coin close to the way is worth the detour.
    if (const Volume* c = nearest(scan_.coins, any); c && flatDistance(c->centre(), at) < kCoinDetour) set(Goal::Coin, *c);
    return p;
  }
  if (const Volume* c = nearest(scan_.coins, any)) {
    set(Goal::Coin, *c);
    return p;
  }
  // Nothing new to do: a zone held before may want holding again.
  if (const Volume* z = nearest(scan_.zones, any)) set(Goal::Zone, *z);
  return p;
}

void LevelPilot::walk(const PlayerBody& me, Vec2 toward) {
  const Vec2 d = toward - me.ground();
  const float len = d.length();
  if (len < 1e-3f) return;
  const Vec3 f = me.object->forward(), r = me.object->right();
  const Vec2 fwd = Vec2{f.x, f.z} * (1 / std::max(1e-4f, Vec2{f.x, f.z}.length()));
  const Vec2 right = Vec2{r.x, r.z} * (1 / std::max(1e-4f, Vec2{r.x, r.z}.length()));
  const Vec2 dir = d * (1 / len);
  float h = dir.x * right.x + dir.y * right.y, v = dir.x * fwd.x + dir.y * fwd.y;
  // Dividing by the larger part brings it to full deflection: a diagonal of 0.71 and 0.71 becomes
  // 1 and 1. Under 0.8 m the push shrinks with the distance, so 0.4 m gives half.
  const float m = std::max(std::fabs(h), std::fabs(v));
  // Slow down for the last steps, so the body stops where it is sent.
  const float scale = std::min(1.0f, len / 0.8f) / std::max(m, 1e-4f);
  controls_.move(h * scale, v * scale);
}

void LevelPilot::watchWeapon(const PlayerBody& me) {
  kits::ShooterPlayer* p = me.shooter.get();
  if (!p) return;
  kits::Weapon* w = p->arsenal().current();
  const std::string name = w ? (w->weaponName.empty() ? w->gameObject().name() : w->weaponName) : std::string();
  if (name != weapon_) {
    if (!name.empty()) log_.level(level_, "weapon " + name);
    weapon_ = name;
  }
  // Out of rounds altogether: the next owned weapon.
  const double now = engine_.time().time;
  if (w && !w->reloading() && w->roundsInMagazine == 0 && w->carriedRounds() == 0 && now >= nextChange_) {
    controls_.tap("GunChange");
    // Half a second between presses gives the change time to show; pressing every frame could run
    // past the next weapon.
    nextChange_ = now + 0.5;
  }
}

void LevelPilot::onFoot(const PlayerBody& me, double now) {
  watchWeapon(me);
  const TutorialAsk ask = coach_.frame(scan_, now, frames_);
  noteZone(me, now);
  kits::SoldierDamage* target = pickTarget(me);
  const Vec3 eye = me.eye();
  const bool fighting = target != nullptr;
  Plan plan = choose(me, ask, fighting, now);
  const Vec2 at = me.ground();

  // Where to go.
  std::optional<Vec2> next;
  bool arrived = false;
  if (fighting && plan.goal != Goal::Medkit && plan.goal != Goal::Ammo) {
    const float d = (target->gameObject().position() - eye).length();
    kits::Weapon* w = me.shooter.valid() ? me.shooter->arsenal().current() : nullptr;
    // Short-ranged weapons fight from closer: a range of 20 m gives 16 m, while one of 40 m is
    // held to the 24 of kEngageRange.
    const float reach = std::min(kEngageRange, w ? w->range * 0.8f : kEngageRange);
    if (d > reach) plan = {Goal::Hunt, target->gameObject().position(), target->gameObject(), nullptr};
  }
  const Vec3 feet{me.position().x, me.shape().feetY, me.position().z};
  if (plan.goal != Goal::None) {
    nav_.update(scan_, me.shape(), me.layer(), feet, {plan.point});
    arrived = plan.zone ? inside(me, *plan.zone, 0.6f) : flatDistance(plan.point, me.position()) < 0.5f;
    if (plan.goal == Goal::Ammo && me.shooter.valid() &&
        flatDistance(plan.point, me.position()) < me.shooter->pickupReach * kPickupReachShare) {
      arrived = true;
      controls_.tap("GunPickup");
    }
    if (!arrived) next = flat(nav_.toward(feet, plan.point, now).value_or(plan.point));
  }
  if (ask.walk && !next) next = at + Vec2{std::sin(static_cast<float>(now) * 3), 1} * 2.0f;
  const bool moving = next.has_value();
  if (nav_.stalled(feet, now, moving)) {
    controls_.tap("Jump");
    sidestepUntil_ = now + 0.6;
    // Each stall swaps the side, so when one sidestep leads nowhere the next tries the other.
    sidestep_ = -sidestep_;
  }
  if (next) {
    walk(me, *next);
    if (now < sidestepUntil_) controls_.move(sidestep_, 0.3f);
    if (!fighting && flatDistance({next->x, 0, next->y}, me.position()) > 12 && plan.goal != Goal::Zone)
      controls_.hold("Run");
  }
  if (!ask.control.empty()) controls_.tap(ask.control);

  // Where to look, and whether to shoot.
  float yawWant = me.yaw(), pitchWant = 0;
  if (fighting) {
    const Vec3 to = aimAt_ - eye;
    yawWant = yawOf(to);
    pitchWant = pitchOf(to);
    const float dist = to.length();
    // Rounding can put the dot product a hair above 1, where acos gives NaN and the test below
    // would hold fire; hence the clamp.
    const float off = std::acos(std::clamp(me.lookDirection().normalized().dot(to.normalized()), -1.0f, 1.0f)) * kRadToDeg;
    // The angle that 0.3 m covers at the target's distance, but no tighter than 0.8 degrees: about
    // 1.7 at 10 m, while beyond some 21 m the fixed limit holds.
    const float allowed = std::max(0.8f, std::atan2(0.3f, dist) * kRadToDeg);
    if (off <= allowed) controls_.hold("Fire");
  } else if (ask.turn) {
    yawWant = me.yaw() + 20;
  } else if (next) {
    yawWant = yawOf({next->x - at.x, 0, next->y - at.y});
  }
  LookControl::Axes axes = look_.steer(me.yaw(), me.pitch(), yawWant, pitchWant);
  controls_.look(axes.x, axes.y);
  // A tutorial push on a mouse axis replaces the steered value, so axes is brought in line before
  // look_.fed() is told what went out.
  for (const auto& [axis, value] : ask.pushes) {
    controls_.push(axis, value);
    if (axis == kits::axes::MouseX) axes.x = value;
    if (axis == kits::axes::MouseY) axes.y = value;
  }
  look_.fed(axes);
}

}  // namespace fl::app::autopilot
