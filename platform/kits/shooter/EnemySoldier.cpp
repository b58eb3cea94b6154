/*
 * Runs a soldier frame by frame: update settles whether it is dead, lets look refresh what it sees
 * and how long it stays alerted, then hands the frame either to engage, which turns and shoots, or
 * to patrol, which walks the route. They share deadlines such as alertUntil_ and nextShotAt_,
 * absolute times on the engine clock. look has to run before engage, which relies on the sight
 * flag, last known position and first shot time set there. Death is a state update never leaves.
 */
#include "platform/kits/shooter/EnemySoldier.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/PhysicsSystem.h"
#include "platform/kits/GroundPlane.h"
#include "platform/kits/shooter/Ballistics.h"
#include "platform/kits/shooter/ShooterPlayer.h"
#include "platform/kits/shooter/ShotEffects.h"
#include "platform/kits/shooter/SoldierDamage.h"

namespace fl::kits {

namespace {
constexpr float kFacingToShoot = 12;  // degrees off the player at which it opens fire
constexpr float kArrived = 0.15f;     // metres from a waypoint that count as there
// Its rounds stop at geometry, at the player and at other soldiers (who
// take no harm from them).
constexpr int kSoldierShotMask = layers::Geometry | layers::Player | layers::Enemy | layers::Vehicle;

}  // namespace

Vec3 EnemySoldier::eyePosition() const { return self().position() + Vec3::up() * eyeHeight; }

// Route offsets count from the place noted here. The hit points noted are the baseline from which
// look detects the first loss.
void EnemySoldier::start() {
  home_ = self().position();
  if (auto* damage = self().getComponent<SoldierDamage>()) lastHitPoints_ = damage->hitPoints;
  state_ = routeLength() > 0 ? State::Patrolling : State::Standing;
}

// Leaves sight to look: a soldier that had not noticed the player turns towards the noted
// position, but fires only once look has seen the player and reactionTime has passed.
void EnemySoldier::Alert() {
  alertUntil_ = time().time + alertTime;
  if (ShooterPlayer* p = target()) lastKnown_ = p->gameObject().position();
}

// Without a SoldierDamage beside it the soldier counts as alive for good.
bool EnemySoldier::dead() const {
  auto* damage = self().getComponent<SoldierDamage>();
  return damage && (damage->hitPoints <= 0 || damage->isLimp());
}

// Keeps the player found before and searches again only when that one is gone or inactive; callers
// must expect null.
ShooterPlayer* EnemySoldier::target() {
  ShooterPlayer* p = target_.get();
  if (!p || !p->isActiveAndEnabled()) {
    p = findObjectOfType<ShooterPlayer>();
    target_ = p;
  }
  return p;
}

void EnemySoldier::update() {
  if (state_ == State::Dead) return;
  if (dead()) {
    state_ = State::Dead;
    sees_ = false;
    return;
  }
  const float dt = time().frameDelta();
  if (dt <= 0) return;
  const double now = time().time;
  ShooterPlayer* player = target();
  if (player && player->hitPoints > 0) {
    look(*player, now);
    // look may just have extended alertUntil_, so this test has to come after it for the soldier
    // to react in the same frame.
    if (now < alertUntil_) {
      state_ = State::Alerted;
      engage(*player, now, dt);
      return;
    }
  } else {
    // Forgetting that the player was noticed makes the next sighting a new one, with its own
    // reaction delay.
    sees_ = noticed_ = false;
  }
  // Also the way back from Alerted: once the alert lapses, the walk goes on towards nextPoint_.
  state_ = routeLength() > 0 ? State::Patrolling : State::Standing;
  patrol(dt);
}

void EnemySoldier::look(ShooterPlayer& player, double now) {
  // Hit since the last frame, or the player's shot was heard: alerted
  // towards where the player is, seen or not.
  bool alarmed = false;
  if (auto* damage = self().getComponent<SoldierDamage>()) {
    alarmed = damage->hitPoints < lastHitPoints_;
    lastHitPoints_ = damage->hitPoints;
  }
  const Vec3 eye = eyePosition();
  const Vec3 body = player.aimPoint();
  const float distance = Vec3::distance(eye, body);
  // Each shot time is judged once: heardUpTo_ moves on even when the shot was out of earshot, so
  // coming closer later does not make an old shot heard.
  if (player.lastShotTime() > heardUpTo_) {
    heardUpTo_ = player.lastShotTime();
    alarmed = alarmed || distance <= hearingRange;
  }
  const bool alerted = now < alertUntil_ || alarmed;
  // Only headings are compared, so a difference in height does not count. Wrapping gives the short
  // way round: headings of 350 and 10 lie 20 degrees apart, not 340.
  const float offAxis = std::fabs(wrap180(headingOf(flattened(body - eye)) - headingOf(self().forward())));
  // The angle is the whole cone, so 160 allows 80 degrees to either side. An alerted soldier sees
  // all round, though range and cover still limit it.
  const bool inView = alerted || viewAngle >= 360 || offAxis <= viewAngle * 0.5f;
  sees_ = distance <= sightRange && inView &&
          engine().physics().lineOfSight(eye, body, layers::Geometry, &self(), &player.gameObject());
  // Only the step from unseen to seen starts the reaction delay, so every loss of sight costs a
  // new one: with the default 0.7, a player who reappears at time 10 is not shot at before 10.7.
  if (sees_ && !noticed_) firstShotAt_ = std::max(nextShotAt_, now + reactionTime);
  noticed_ = sees_;
  // Sight renews the alert each frame, so alertTime in effect counts from the moment the player
  // was last seen or gave an alarm.
  if (sees_ || alarmed) {
    alertUntil_ = now + alertTime;
    lastKnown_ = player.gameObject().position();
  }
}

// Turns in every alerted frame, even when no shot is due; with the player out of sight it faces
// the last known position and holds its fire.
void EnemySoldier::engage(ShooterPlayer& player, double now, float dt) {
  const float left = turnTowards(sees_ ? player.gameObject().position() : lastKnown_, dt);
  if (!sees_ || std::fabs(left) > kFacingToShoot || now < firstShotAt_ || now < nextShotAt_) return;
  shoot(player);
  // Keeps the rhythm: a shot that came a frame late does not delay the next.
  nextShotAt_ = std::max(nextShotAt_, now - dt) + std::max(0.05f, fireInterval);
}

void EnemySoldier::shoot(ShooterPlayer& player) {
  const Vec3 eye = eyePosition();
  const Vec3 dir = withinCone(random(), player.aimPoint() - eye, spread);
  ++shots_;
  ShotEffects::of(engine()).add(ShotEffectKind::Muzzle, eye + self().forward() * 0.6f, time().time);
  // The round starts at the eye, not at the flash, and flies half as far again as the soldier
  // sees: 42 metres for a sight range of 28.
  auto hit = fireRound(engine(), eye, dir, sightRange * 1.5f, kSoldierShotMask, &self());
  if (!hit || !hit->object) return;
  if (ShooterPlayer* struck = hit->object->getComponent<ShooterPlayer>()) {
    ++hits_;
    // Clamped because TakeDamage refuses a negative amount.
    struck->TakeDamage(std::max(0.0f, damagePerHit));
  }
}

void EnemySoldier::patrol(float dt) {
  const size_t n = routeLength();
  if (n == 0 || time().time < waitUntil_) return;
  // The route can be changed while the game runs, so the index is brought back into range before
  // use.
  nextPoint_ %= n;
  const Vec3 goal = routePoint(nextPoint_);
  // The height difference stays in, so the soldier also rises or sinks to the level of the
  // waypoint.
  const Vec3 to = goal - self().position();
  const float distance = to.length();
  if (distance <= kArrived) {
    // Snapping to the goal keeps the last few centimetres from adding up over many rounds.
    self().setPosition(goal);
    waitUntil_ = time().time + std::max(0.0f, waitAtWaypoint);
    nextPoint_ = (nextPoint_ + 1) % n;
    return;
  }
  // It turns to face its way before it walks on.
  if (std::fabs(turnTowards(goal, dt)) > 45) return;
  // Never steps past the goal. The distance is above kArrived here, so the division below cannot
  // be by zero.
  const float stepLength = std::min(distance, std::max(0.0f, patrolSpeed) * dt);
  self().translate(to * (stepLength / distance));
}

// Turns by at most turnSpeed for the frame, the shorter way round. With 30 degrees to go, 240
// degrees per second and a 0.02 frame, it turns 4.8 and returns 25.2. A point straight above or
// below has no heading and counts as faced.
float EnemySoldier::turnTowards(Vec3 point, float dt) {
  const Vec3 to = flattened(point - self().position());
  if (to.lengthSquared() < 1e-6f) return 0;
  const float delta = wrap180(headingOf(to) - headingOf(self().forward()));
  // A negative speed would put the clamp's bounds in the wrong order.
  const float maxTurn = std::max(0.0f, turnSpeed) * dt;
  const float turn = std::clamp(delta, -maxTurn, maxTurn);
  if (turn != 0) self().setRotation(Quat::angleAxis(turn, Vec3::up()) * self().rotation());
  return delta - turn;
}

size_t EnemySoldier::routeLength() const {
  return waypointObjects.empty() ? waypoints.size() : waypointObjects.size();
}

// Scene objects are read afresh on each call, so a route made of them follows objects that move,
// while offsets stay tied to home_.
Vec3 EnemySoldier::routePoint(size_t i) const {
  const auto index = static_cast<long long>(i);
  if (!waypointObjects.empty()) return fl::at(waypointObjects, index, "waypointObjects")->position();
  return home_ + fl::at(waypoints, index, "waypoints");
}

}  // namespace fl::kits

using fl::kits::EnemySoldier;

FL_CLASS(EnemySoldier, "EnemySoldier") {
  c.field("sightRange", &EnemySoldier::sightRange)
      .field("viewAngle", &EnemySoldier::viewAngle)
      .field("hearingRange", &EnemySoldier::hearingRange)
      .field("turnSpeed", &EnemySoldier::turnSpeed)
      .field("reactionTime", &EnemySoldier::reactionTime)
      .field("fireInterval", &EnemySoldier::fireInterval)
      .field("damagePerHit", &EnemySoldier::damagePerHit)
      .field("spread", &EnemySoldier::spread)
      .field("alertTime", &EnemySoldier::alertTime)
      .field("eyeHeight", &EnemySoldier::eyeHeight)
      .field("waypoints", &EnemySoldier::waypoints)
      .field("waypointObjects", &EnemySoldier::waypointObjects)
      .field("patrolSpeed", &EnemySoldier::patrolSpeed)
      .field("waitAtWaypoint", &EnemySoldier::waitAtWaypoint)
      .op("Alert", &EnemySoldier::Alert);
}
