/*
 * Fuse, blast and throw of a grenade are checked here against soldiers, a wall and the player who
 * throws it. Each test builds its own engine and lets time run in steps around the end of the
 * fuse, so the state just before the blast and the one just after are both seen. Damage is read
 * from the hit points lost, since the grenade itself is gone by then.
 */
#include <gtest/gtest.h>

#include "platform/kits/shooter/Grenade.h"
#include "platform/kits/shooter/ShotEffects.h"
#include "tests/platform/kits/KitRig.h"

namespace kits_test {
namespace {

// Position, radius, damage and fuse are set before the object is activated, so the grenade starts
// with them.
fl::kits::Grenade& grenadeAt(TestEngine& t, fl::Vec3 at) {
  auto& g = t.make<fl::kits::Grenade>("Grenade");
  g.gameObject().setPosition(at);
  g.radius = 6;
  g.damage = 100;
  g.fuse = 1;
  g.gameObject().setActive(true);
  return g;
}

TEST(GrenadeTest, TheBlastHurtsThoseWithinItsRadiusThatItReaches) {
  struct Case {
    const char* what;
    float distance;
    bool wall;
    bool hurt;
  };
  const Case cases[] = {
      {"close", 1.5f, false, true},
      {"near the edge", 5.5f, false, true},
      {"beyond the radius", 6.5f, false, false},
      {"behind a wall", 3, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestEngine t;
    ground(t);
    // The wall covers x from 1.3 to 1.7 and stands 3 high, squarely between the grenade at x = 0
    // and the soldier at x = 3.
    if (c.wall) box(t, "Wall", {1.5f, 1.5f, 0}, {0.4f, 3, 6});
    Soldier s = soldier(t, {c.distance, 0.9f, 0}, 0, [](fl::kits::EnemySoldier& e) { e.sightRange = 0; });
    // With 1000 hit points a full blast of 100 can't kill the soldier, so the loss can be read
    // whole.
    s.damage->hitPoints = 1000;
    // The Ref can still be asked about the grenade after the blast destroys it; a plain reference
    // would dangle.
    fl::Ref<fl::kits::Grenade> g(grenadeAt(t, {0, 0.2f, 0}));
    t.advance(0.9);
    EXPECT_FLOAT_EQ(s.damage->hitPoints, 1000);  // the fuse still burns
    EXPECT_FALSE(g->exploded());
    t.advance(0.2);
    EXPECT_FALSE(g.valid());  // gone with the blast
    const float lost = 1000 - s.damage->hitPoints;
    if (c.hurt) {
      EXPECT_GT(lost, 50);  // at least half, at the edge
      EXPECT_LE(lost, 100);
    } else {
      EXPECT_FLOAT_EQ(lost, 0);
    }
    EXPECT_EQ(fl::kits::ShotEffects::of(*t).countOf(fl::kits::ShotEffectKind::Blast), 1u);
  }
}

TEST(GrenadeTest, DamageFallsFromFullAtTheCentreToHalfAtTheEdge) {
  TestEngine t;
  auto& g = grenadeAt(t, {});
  EXPECT_FLOAT_EQ(g.damageAt(0), 100);
  // Half the damage is lost evenly over the radius: 100 * (1 - 0.5 * 3 / 6) = 75.
  EXPECT_FLOAT_EQ(g.damageAt(3), 75);
  EXPECT_FLOAT_EQ(g.damageAt(6), 50);
  // Just past the radius the damage drops from 50 straight to 0, with no tail.
  EXPECT_FLOAT_EQ(g.damageAt(6.01f), 0);
}

TEST(GrenadeTest, ThePlayerThrowsItAheadAndIsHurtOnlyWhenClose) {
  for (bool dropAtFeet : {false, true}) {
    SCOPED_TRACE(dropAtFeet ? "at the feet" : "thrown");
    TestEngine t;
    ground(t);
    auto& p = player(t, {0, 0.9f, 0}, 0);
    p.grenades = 1;
    p.grenadeFuse = 2;
    if (dropAtFeet) p.throwSpeed = 0;
    auto& throwButton = button(t, "Gernade");
    throwButton.press();
    t.step(2);
    EXPECT_EQ(p.grenades, 0);
    auto thrown = t->findObjectsOfType<fl::kits::Grenade>();
    ASSERT_EQ(thrown.size(), 1u);
    fl::Ref<fl::kits::Grenade> g(thrown[0]);
    t.advance(1.9);
    ASSERT_TRUE(g.valid());
    const fl::Vec3 landed = g->gameObject().position();
    if (dropAtFeet) {
      EXPECT_LT(landed.z, 1.0f);
    } else {
      // The player stayed at z = 0, so a grenade that lies farther off than its radius can't hurt
      // it.
      EXPECT_GT(landed.z, p.grenadeRadius);
    }
    EXPECT_LT(landed.y, 0.2f);  // on the ground
    t.advance(0.2);
    // One comparison covers both runs: hurt when dropped, unhurt when thrown.
    EXPECT_EQ(p.hitPoints < 100, dropAtFeet);
    EXPECT_FALSE(p.ThrowGrenade());  // none left
  }
}

}  // namespace
}  // namespace kits_test
