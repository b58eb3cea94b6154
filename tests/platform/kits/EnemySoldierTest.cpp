/*
 * Runs soldiers against a player in a small simulated world and checks when they see, shoot, hit,
 * patrol and stop. Each test lays the ground, places the figures through the KitRig helpers, lets
 * simulated time pass and then reads counters and state from the soldier's mind and hit points
 * from the player. Settings are given before time advances, and most expected numbers follow from
 * them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/kits/shooter/ShotEffects.h"
#include "tests/platform/kits/KitRig.h"

namespace kits_test {
namespace {

using State = fl::kits::EnemySoldier::State;

// Gives the angle in degrees between the soldier's forward direction and the target, with the
// height difference left out. The clamp matters because rounding can push the dot product just
// past 1, where acos returns NaN.
float facingError(const Soldier& s, fl::Vec3 target) {
  fl::Vec3 to = target - s.object().position();
  to.y = 0;
  const fl::Vec3 f = s.object().forward();
  return std::acos(std::clamp(to.normalized().dot(f), -1.0f, 1.0f)) * fl::kRadToDeg;
}

TEST(EnemySoldierTest, ItSeesAndShootsOnlyWithinRangeAndALineOfSight) {
  struct Case {
    const char* what;
    float distance;
    bool wall;
    float viewAngle;
    bool sees;
  };
  // The sight range is 30, so 20 is inside and 35 outside. A view of 120 degrees reaches 60 to
  // each side, and the player stands 180 away from where the soldier looks.
  const Case cases[] = {
      {"open ground", 20, false, 360, true},   {"behind a wall", 20, true, 360, false},
      {"out of range", 35, false, 360, false}, {"behind its back, narrow view", 20, false, 120, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestEngine t;
    ground(t);
    // The wall stands halfway and reaches from the ground to height 3, well above both figures at
    // 0.9.
    if (c.wall) box(t, "Wall", {0, 1.5f, c.distance / 2}, {8, 3, 0.5f});
    auto& p = player(t, {0, 0.9f, 0}, 0);
    // It faces away from the player; with all-round view it turns to fire.
    Soldier s = soldier(t, {0, 0.9f, c.distance}, 0, [&](fl::kits::EnemySoldier& e) {
      e.sightRange = 30;
      e.viewAngle = c.viewAngle;
      // With hearing off and no spread, sight alone decides whether it is alerted, and its aim
      // adds no chance.
      e.hearingRange = 0;
      e.spread = 0;
    });
    t.advance(3);
    EXPECT_EQ(s.mind->seesPlayer(), c.sees);
    EXPECT_EQ(s.mind->shotsFired() > 0, c.sees);
    EXPECT_EQ(p.hitPoints < 100, c.sees);
    EXPECT_EQ(s.mind->state(), c.sees ? State::Alerted : State::Standing);
    if (c.sees) {
      EXPECT_LT(facingError(s, p.gameObject().position()), 1.0f);
      // Each hit must take exactly the set damage from the 100 points the player starts with.
      EXPECT_FLOAT_EQ(100 - p.hitPoints, s.mind->hitsOnPlayer() * s.mind->damagePerHit);
    }
    EXPECT_TRUE(t.errors().empty());
  }
}

TEST(EnemySoldierTest, TheFirstShotWaitsForTheReactionAndTheNextForTheInterval) {
  TestEngine t;
  ground(t);
  player(t, {0, 0.9f, 0}, 0);
  Soldier s = soldier(t, {0, 0.9f, 15}, 180, [](fl::kits::EnemySoldier& e) {
    e.reactionTime = 1;
    e.fireInterval = 0.5f;
  });
  // The first shot is due at 1 s, so 0.95 s is just before it and the next 0.1 s passes it.
  t.advance(0.95);
  EXPECT_TRUE(s.mind->seesPlayer());
  EXPECT_EQ(s.mind->shotsFired(), 0);
  t.advance(0.1);
  EXPECT_EQ(s.mind->shotsFired(), 1);
  // The clock now stands at 3.25 s. Shots at about 1, 1.5, 2, 2.5 and 3 s make five, and the next
  // is due only at 3.5.
  t.advance(2.2);
  EXPECT_EQ(s.mind->shotsFired(), 5);
  EXPECT_EQ(fl::kits::ShotEffects::of(*t).countOf(fl::kits::ShotEffectKind::Muzzle), 5u);
}

TEST(EnemySoldierTest, ItsSpreadMakesItMissSomeShotsAtRange) {
  for (float spread : {0.0f, 6.0f}) {
    SCOPED_TRACE(spread);
    TestEngine t;
    ground(t);
    auto& p = player(t, {0, 0.9f, 0}, 0);
    // Enough hit points to survive the whole run, so the soldier keeps a living target and goes on
    // firing.
    p.maxHitPoints = p.hitPoints = 1e6f;
    Soldier s = soldier(t, {0, 0.9f, 15}, 180, [&](fl::kits::EnemySoldier& e) {
      e.spread = spread;
      e.fireInterval = 0.2f;
    });
    t.advance(12);
    ASSERT_GT(s.mind->shotsFired(), 40);
    if (spread == 0) {
      EXPECT_EQ(s.mind->hitsOnPlayer(), s.mind->shotsFired());
    } else {
      EXPECT_GT(s.mind->hitsOnPlayer(), 0);
      // At least about a quarter of the shots must miss; for example, of 56 shots fewer than 42
      // may hit.
      EXPECT_LT(s.mind->hitsOnPlayer(), s.mind->shotsFired() * 3 / 4);
      EXPECT_GT(fl::kits::ShotEffects::of(*t).countOf(fl::kits::ShotEffectKind::Impact), 0u);  // the ground took some
    }
  }
}

TEST(EnemySoldierTest, HearingAShotOrBeingHitAlertsASoldierThatLooksAway) {
  for (bool byShot : {true, false}) {
    SCOPED_TRACE(byShot ? "a shot" : "a hit");
    TestEngine t;
    ground(t);
    auto& p = player(t, {0, 0.9f, 0}, 0, {{"Pistol", true, true, 5}});
    p.gameObject().setRotation(fl::Quat::euler(0, 180, 0));  // the player aims away too
    // A view of 90 degrees leaves the player, directly behind, out of sight. The check after one
    // second confirms that nothing else has alerted the soldier.
    Soldier s = soldier(t, {0, 0.9f, 12}, 0, [](fl::kits::EnemySoldier& e) { e.viewAngle = 90; });
    t.advance(1);
    EXPECT_FALSE(s.mind->seesPlayer());
    if (byShot) p.Fire();
    else s.damage->ApplyDamage(5);
    t.advance(2);
    EXPECT_TRUE(s.mind->seesPlayer());
    EXPECT_GT(s.mind->shotsFired(), 0);
  }
}

TEST(EnemySoldierTest, ADeadSoldierStopsAndTheCarIsNoTarget) {
  TestEngine t;
  ground(t);
  player(t, {0, 0.9f, 0}, 0);
  Soldier s = soldier(t, {0, 0.9f, 10}, 180);
  t.advance(2);
  const int shots = s.mind->shotsFired();
  ASSERT_GT(shots, 0);
  // Takes exactly the points that are left, which is enough to kill. The shot count saved above
  // must then stay the same.
  s.damage->ApplyDamage(s.damage->hitPoints);
  t.advance(3);
  EXPECT_EQ(s.mind->state(), State::Dead);
  EXPECT_EQ(s.mind->shotsFired(), shots);

  // A second world without a player: the car carries the "Player" tag, and the tag alone must not
  // draw fire.
  TestEngine drive;
  ground(drive);
  fl::GameObject& car = drive.object("Car");
  car.setTag("Player");
  car.setPosition({0, 1, 0});
  Soldier guard = soldier(drive, {0, 0.9f, 10}, 180);
  drive.advance(3);
  EXPECT_EQ(guard.mind->shotsFired(), 0);
  EXPECT_TRUE(drive.errors().empty());
}

TEST(EnemySoldierTest, ItWalksItsPatrolRoundAndRound) {
  for (bool byObjects : {false, true}) {
    SCOPED_TRACE(byObjects ? "objects" : "offsets");
    TestEngine t;
    ground(t);
    fl::GameObject& a = t.object("A");
    a.setPosition({10, 0.9f, 20});
    fl::GameObject& b = t.object("B");
    b.setPosition({16, 0.9f, 20});
    Soldier s = soldier(t, {10, 0.9f, 20}, 0);
    s.mind->patrolSpeed = 2;
    s.mind->waitAtWaypoint = 0.5f;
    // Objects give world positions, while offsets count from where the soldier starts: 10 + 6 =
    // 16, so both variants walk the same line.
    if (byObjects) s.mind->waypointObjects = {&a, &b};
    else s.mind->waypoints = {{0, 0, 0}, {6, 0, 0}};
    // The furthest point is followed from the start, the nearest only once the far end is reached;
    // otherwise the starting place at 10 would already pass as the return.
    float furthest = 10, nearestAfter = 16;
    bool reached = false;
    // Each leg of 6 units at speed 2 takes 3 s plus the 0.5 s wait, so the run must be long enough
    // for a way out and back.
    for (int i = 0; i < 60 * 10; ++i) {
      t.step();
      const float x = s.object().position().x;
      furthest = std::max(furthest, x);
      if (furthest >= 16 - 1e-3f) reached = true;
      if (reached) nearestAfter = std::min(nearestAfter, x);
    }
    EXPECT_EQ(s.mind->state(), State::Patrolling);
    // The furthest value is a maximum, so this also catches walking past the waypoint.
    EXPECT_NEAR(furthest, 16, 1e-3f);
    EXPECT_NEAR(nearestAfter, 10, 1e-3f);  // and back again
    EXPECT_NEAR(s.object().position().z, 20, 1e-3f);
  }
}

}  // namespace
}  // namespace kits_test
