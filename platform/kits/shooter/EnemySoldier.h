// The mind of an enemy soldier: it stands or walks its patrol, notices the
// player it can see (within its sight range and view cone, with nothing
// solid between its eyes and the player) or hear (the player's shots within
// its hearing range), turns towards the player and shoots with limited
// accuracy. Being hit alerts it too. It works next to the soldier's
// SoldierDamage and stops for good once that says the soldier is dead.
//
// A soldier's shot is a ray from its eyes through a cone of `spread`
// degrees around the line to the player's body; the first solid it meets
// takes the round, so cover and other soldiers stop it, and a hit on the
// player costs `damagePerHit` hit points. The first shot waits
// `reactionTime` after the soldier notices the player, the next ones
// `fireInterval` each. Only a player of the shooter kit is a target (not
// the car).
#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"

namespace fl::kits {

class ShooterPlayer;

class EnemySoldier : public Behaviour {
 public:
  enum class State { Standing, Patrolling, Alerted, Dead };

  float sightRange = 28;    // metres
  float viewAngle = 160;    // degrees, the whole cone; 360 sees all round
  float hearingRange = 20;  // metres within which the player's shots alert it
  float turnSpeed = 240;    // degrees per second
  float reactionTime = 0.7f;
  float fireInterval = 0.9f;
  float damagePerHit = 6;
  float spread = 4;  // degrees off the line to the player, at most
  float alertTime = 4;
  float eyeHeight = 0.6f;  // above the object's position
  // Patrol: offsets from the starting position, or scene objects (used
  // instead when given); walked in order and round again.
  std::vector<Vec3> waypoints;
  std::vector<Ref<GameObject>> waypointObjects;
  float patrolSpeed = 1.6f;
  float waitAtWaypoint = 1.5f;

  State state() const { return state_; }
  bool seesPlayer() const { return sees_; }
  int shotsFired() const { return shots_; }
  int hitsOnPlayer() const { return hits_; }
  Vec3 eyePosition() const;

  // Alerts it to the player at once, as a shot close by would.
  void Alert();

  void start() override;
  void update() override;

 private:
  ShooterPlayer* target();
  bool dead() const;
  void look(ShooterPlayer& player, double now);
  void engage(ShooterPlayer& player, double now, float dt);
  void shoot(ShooterPlayer& player);
  void patrol(float dt);
  // Turns about the vertical towards a point; returns the degrees left.
  float turnTowards(Vec3 point, float dt);
  size_t routeLength() const;
  Vec3 routePoint(size_t i) const;

  State state_ = State::Standing;
  Ref<ShooterPlayer> target_;
  Vec3 home_{};
  Vec3 lastKnown_{};
  float lastHitPoints_ = 0;
  double alertUntil_ = -1;
  double firstShotAt_ = 0;
  double nextShotAt_ = 0;
  double heardUpTo_ = -1;
  double waitUntil_ = 0;
  size_t nextPoint_ = 0;
  bool sees_ = false;
  bool noticed_ = false;
  int shots_ = 0;
  int hits_ = 0;
};

}  // namespace fl::kits
