#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/Physics.h"
#include "platform/kits/shooter/ShooterPlayer.h"
#include "platform/kits/shooter/SoldierDamage.h"
#include "tests/support/TestEngine.h"

namespace {

using fl::test::TestEngine;

TEST(ShooterPlayerTest, AHealRaisesHitPointsUpToTheMaximumAndFoodFillsTheMeters) {
  struct Case {
    float before, amount;
    bool food;
    float hitPointsAfter, metersAfter;
  };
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
  for (float bad : {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    EXPECT_THROW(p.Heal(bad, false), fl::BadValue);
    EXPECT_THROW(p.Heal(bad, true), fl::BadValue);
  }
  EXPECT_FLOAT_EQ(p.hitPoints, 50);
  EXPECT_FLOAT_EQ(p.hunger, 100);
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
  t.step(60);
  EXPECT_EQ(afterRagdoll, 3);
  ASSERT_TRUE(ref.valid());
  EXPECT_EQ(t->findAllWithTag("Flesh").size(), 1u);  // the body stays a while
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

}  // namespace
