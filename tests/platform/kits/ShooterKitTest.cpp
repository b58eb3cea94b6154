/*
 * Puts a player and a soldier through healing, damage, a tilting view and death, in an engine that
 * moves on only when a test steps it. Each test builds its own TestEngine, so hit points, effects
 * and frame counts start fresh. Both sides throw on bad amounts and run attached steps once a
 * frame, which the tests use to count frames and observe state. The last test joins them: the
 * player's shots lower the soldier's hit points until its death handling runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/Physics.h"
#include "platform/kits/shooter/ShooterPlayer.h"
#include "platform/kits/shooter/ShotEffects.h"
#include "platform/kits/shooter/SoldierDamage.h"
#include "tests/platform/kits/KitRig.h"
#include "tests/support/TestEngine.h"

namespace {

using fl::test::TestEngine;

TEST(ShooterPlayerTest, AHealRaisesHitPointsUpToTheMaximumAndFoodFillsTheMeters) {
  struct Case {
    float before, amount;
    bool food;
    float hitPointsAfter, metersAfter;
  };
  // The cap limits the heal but never lowers hit points: 80 + 50 stops at 100, while a player
  // already at 150 stays there. Food goes to both meters instead, 30 + 50 = 80 and 30 + 90 capped
  // at 100, and leaves hit points at 40.
  const Case cases[] = {
      {40, 50, false, 90, 30},  {80, 50, false, 100, 30}, {150, 10, false, 150, 30},
      {40, 50, true, 40, 80},   {40, 90, true, 40, 100},  {40, 0, false, 40, 30},
  };
  for (const Case& c : cases) {
    TestEngine t;
    auto& p = t.add<fl::kits::ShooterPlayer>(t.object("Player"));
    p.hitPoints = c.before;
    p.hunger = p.thirst = 30;
    p.Heal(c.amount, c.food);
    EXPECT_FLOAT_EQ(p.hitPoints, c.hitPointsAfter) << c.before << " + " << c.amount;
    EXPECT_FLOAT_EQ(p.hunger, c.metersAfter);
    EXPECT_FLOAT_EQ(p.thirst, c.metersAfter);
  }
}

TEST(ShooterPlayerTest, ANegativeOrNonFiniteHealIsRefusedAndChangesNothing) {
  TestEngine t;
  auto& p = t.add<fl::kits::ShooterPlayer>(t.object("Player"));
  p.hitPoints = 50;
  // NaN compares false with every number, so a bare test for amounts below zero would let it
  // through.
  for (float bad : {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    EXPECT_THROW(p.Heal(bad, false), fl::BadValue);
    EXPECT_THROW(p.Heal(bad, true), fl::BadValue);
  }
  EXPECT_FLOAT_EQ(p.hitPoints, 50);
  EXPECT_FLOAT_EQ(p.hunger, 100);
}

TEST(ShooterPlayerTest, DamageLowersHitPointsDownToZeroAndShowsOnScreen) {
  struct Case {
    float before, amount, after;
    size_t flashes;
  };
  // A flash belongs to lost hit points, not to the call: zero damage and damage to a player
  // already at 0 add none, while 20 - 50 stops at 0 and flashes once.
  for (Case c : {Case{100, 30, 70, 1}, Case{20, 50, 0, 1}, Case{40, 0, 40, 0}, Case{0, 10, 0, 0}}) {
    TestEngine t;
    auto& p = t.add<fl::kits::ShooterPlayer>(t.object("Player"));
    p.hitPoints = c.before;
    p.TakeDamage(c.amount);
    EXPECT_FLOAT_EQ(p.hitPoints, c.after) << c.before << " - " << c.amount;
    EXPECT_EQ(fl::kits::ShotEffects::of(*t).countOf(fl::kits::ShotEffectKind::PlayerHit), c.flashes);
  }
  TestEngine t;
  auto& p = t.add<fl::kits::ShooterPlayer>(t.object("Player"));
  for (float bad : {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    EXPECT_THROW(p.TakeDamage(bad), fl::BadValue);
  EXPECT_FLOAT_EQ(p.hitPoints, 100);
}

TEST(ShooterPlayerTest, FrameStartStepsRunEveryFrameWhileThePlayerIsActive) {
  TestEngine t;
  fl::GameObject& o = t.object("Player");
  auto& p = t.add<fl::kits::ShooterPlayer>(o);
  int frames = 0;
  p.frameStart.attach(p, [&](fl::kits::ShooterPlayer& self) {
    EXPECT_EQ(&self, &p);
    ++frames;
  });
  t.step(3);
  o.setActive(false);
  t.step(3);
  EXPECT_EQ(frames, 3);
}

// Looking up or down turns the held gun about the eye, so it stays where it
// was on screen (it used to swing up into view when the player looked down).
TEST(ShooterPlayerTest, TheGunKeepsItsPlaceInTheViewAtAnyPitch) {
  TestEngine t;
  kits_test::ground(t);
  fl::kits::ShooterPlayer& p = kits_test::player(t, {0, 1, 0}, 0);
  fl::GameObject& eyes = *p.gameObject().findChild("Eyes");
  fl::GameObject& gun = *p.gameObject().findChild("GunParent");
  // The rig's gun sits at the body's origin, 0.7 m under the eyes; the
  // relation below holds for any home position.
  const fl::Vec3 home = gun.localPosition() - eyes.localPosition();
  float steepest = 0;
  for (float swipe : {0.0f, 15.0f, -45.0f, 10.0f}) {  // pitch 0, 30, -60, -40 degrees
    SCOPED_TRACE(swipe);
    t->input().setAxis("Mouse Y", swipe);
    t.step();
    t->input().setAxis("Mouse Y", 0);
    // Remembers the largest tilt, so the check after the loop can tell that the swipes really
    // moved the view: at 60 degrees this is about 0.87.
    steepest = std::max(steepest, std::fabs(eyes.forward().y));
    // The conjugate of a unit quaternion is its inverse, so this turns the world offset from eyes
    // to gun into the eyes' own axes.
    const fl::Vec3 inView = eyes.rotation().conjugate() * (gun.position() - eyes.position());
    EXPECT_NEAR(inView.x, home.x, 1e-4f);
    EXPECT_NEAR(inView.y, home.y, 1e-4f);
    EXPECT_NEAR(inView.z, home.z, 1e-4f);
    // q and -q are the same rotation, so the dot product of two equal orientations may be 1 or -1;
    // the absolute value accepts both.
    const fl::Quat g = gun.rotation(), e = eyes.rotation();
    EXPECT_NEAR(std::fabs(g.x * e.x + g.y * e.y + g.z * e.z + g.w * e.w), 1.0f, 1e-5f) << "the gun faces where the eyes do";
  }
  EXPECT_GT(steepest, 0.8f) << "the view never tilted";
}

TEST(SoldierDamageTest, ADeadSoldierGoesLimpOnceAndItsBodyIsClearedLater) {
  TestEngine t;
  fl::GameObject& o = t.object("Soldier", nullptr, false);
  o.setTag("Flesh");
  auto& d = t.add<fl::kits::SoldierDamage>(o);
  auto& body = t.add<fl::PhysicsBody>(o);
  d.clearAfter = 2;
  o.setActive(true);
  int afterRagdoll = 0, limpWhenSeen = 0, started = 0;
  d.started.attach(d, [&](fl::kits::SoldierDamage&) { ++started; });
  d.afterRagdoll.attach(d, [&](fl::kits::SoldierDamage& s) {
    ++afterRagdoll;
    limpWhenSeen += s.isLimp();
  });
  t.step(2);
  EXPECT_EQ(started, 1);
  d.ApplyDamage(60);
  d.ApplyDamage(60);
  fl::Ref<fl::GameObject> ref(o);
  t.step();
  EXPECT_TRUE(d.isLimp());
  EXPECT_FALSE(body.enabled());
  EXPECT_EQ(limpWhenSeen, 1);  // the step already saw it limp in the frame it died
  d.setEnabled(false);         // switched off: no more frame steps
  // Sixty frames are one second, still short of clearAfter. The count stays at 3: two living
  // frames and the one of the death.
  t.step(60);
  EXPECT_EQ(afterRagdoll, 3);
  ASSERT_TRUE(ref.valid());
  EXPECT_EQ(t->findAllWithTag("Flesh").size(), 1u);  // the body stays a while
  // Now more than two seconds have passed since the death. The body goes although the damage
  // component is off, so clearing must not depend on its frame steps.
  t.advance(1.1);
  EXPECT_FALSE(ref.valid());
}

TEST(SoldierDamageTest, ANegativeClearTimeKeepsTheBody) {
  TestEngine t;
  fl::GameObject& o = t.object("Soldier");
  auto& d = t.add<fl::kits::SoldierDamage>(o);
  d.clearAfter = -1;
  d.ApplyDamage(100);
  t.advance(30);
  EXPECT_TRUE(d.isLimp());
  EXPECT_FALSE(o.destroyed());
}

TEST(SoldierDamageTest, ANegativeOrNonFiniteDamageIsRefused) {
  TestEngine t;
  auto& d = t.add<fl::kits::SoldierDamage>(t.object("Soldier"));
  for (float bad : {-5.0f, std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity()})
    EXPECT_THROW(d.ApplyDamage(bad), fl::BadValue);
  EXPECT_FLOAT_EQ(d.hitPoints, 100);
}

TEST(SoldierDamageTest, ThePlayersRoundsKillAtZeroAndTheDeathStepRunsOnce) {
  // The shape of the game's reward: a step after the ragdoll handling that
  // pays once and switches the damage component off.
  using namespace kits_test;
  TestEngine t;
  ground(t);
  auto& p = player(t, {0, 0.9f, 0}, 0, {{"Pistol", true, true, 20, 100, 12, -1}});
  Soldier s = soldier(t, {0, 0.9f, 10}, 180, [](fl::kits::EnemySoldier& e) { e.sightRange = 0; });
  int rewards = 0;
  // This step runs each frame, so without the early return it would pay for a living soldier, and
  // without switching the component off it would pay again in every frame after the fifth round.
  s.damage->afterRagdoll.attach(*s.damage, [&](fl::kits::SoldierDamage& d) {
    if (d.hitPoints > 0) return;
    ++rewards;
    d.setEnabled(false);
  });
  settle(t);
  std::vector<float> left;
  for (int i = 0; i < 6; ++i) {
    p.Fire();
    t.step(10);
    left.push_back(s.damage->hitPoints);
  }
  EXPECT_EQ(left, (std::vector<float>{80, 60, 40, 20, 0, 0}));  // the sixth round passes over the body
  EXPECT_TRUE(s.damage->isLimp());
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(s.mind->state(), fl::kits::EnemySoldier::State::Dead);
  EXPECT_TRUE(s.object().compareTag("Flesh"));
  EXPECT_LT(s.object().position().y, 0.9f);  // it fell over
}

}  // namespace
