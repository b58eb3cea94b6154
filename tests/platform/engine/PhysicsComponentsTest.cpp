/*
 * Builds small scenes in a TestEngine and checks trigger callbacks, character movement and ray
 * queries against known geometry. Objects get their components and sizes first and are set active
 * last, so they join the simulation fully configured. The trigger tests step the engine and then
 * count lines in the journal that Probe writes, while the mover and ray tests read the returned
 * results directly.
 */
#include <gtest/gtest.h>

#include "platform/engine/Physics.h"
#include "platform/engine/PhysicsSystem.h"
#include "tests/platform/engine/Probe.h"
#include "tests/support/TestEngine.h"

namespace fl::test {
namespace {

class PhysicsComponents : public ::testing::Test {
 protected:
  // The journal is one static list for the whole process, so entries left by an earlier test would
  // spoil the counts.
  void SetUp() override { journal().clear(); }

  GameObject& floor() {
    GameObject& f = t.object("Floor", nullptr, false);
    // The box is 1 high and centred at -0.5, which puts its top face exactly at y = 0.
    f.setPosition({0, -0.5f, 0});
    auto& box = t.add<BoxCollider>(f);
    box.size = {40, 1, 40};
    f.setActive(true);
    return f;
  }

  TestEngine t;
};

TEST_F(PhysicsComponents, TriggerReportsEnterAndExitOnceToBothObjects) {
  GameObject& zone = t.object("Zone", nullptr, false);
  zone.setPosition({5, 0, 0});
  t.add<TriggerVolume>(zone).size = {2, 2, 2};
  t.add<Probe>(zone).label = "zone";
  zone.setActive(true);
  GameObject& player = t.object("Player", nullptr, false);
  t.add<PhysicsBody>(player);
  t.add<Probe>(player).label = "player";
  player.setActive(true);
  t.step(3);
  auto count = [](const std::string& s) { return std::count(journal().begin(), journal().end(), s); };
  EXPECT_EQ(count("zone:enter Player"), 0);
  // The zone spans x from 4 to 6, so this puts the player in its middle. A count of exactly 1
  // after six steps also shows that staying inside is not reported again.
  player.setPosition({5, 0, 0});
  t.step(6);
  EXPECT_EQ(count("zone:enter Player"), 1);
  EXPECT_EQ(count("player:enter Zone"), 1);
  player.setPosition({20, 0, 0});
  t.step(6);
  EXPECT_EQ(count("zone:exit Player"), 1);
  EXPECT_EQ(count("player:exit Zone"), 1);
}

TEST_F(PhysicsComponents, VolumeSwitchedOnWhileABodyIsInsideReportsTheEnter) {
  GameObject& zone = t.object("Zone", nullptr, false);
  auto& trig = t.add<TriggerVolume>(zone);
  trig.size = {4, 4, 4};
  trig.setEnabled(false);
  t.add<Probe>(zone).label = "zone";
  zone.setActive(true);
  GameObject& player = t.object("Player", nullptr, false);
  t.add<PhysicsBody>(player);
  player.setActive(true);
  t.step(6);
  EXPECT_TRUE(journal().empty() || std::count(journal().begin(), journal().end(), "zone:enter Player") == 0);
  // The body does not move between the two checks, so the enter can only come from switching the
  // volume on.
  trig.setEnabled(true);
  t.step(6);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "zone:enter Player"), 1);
}

TEST_F(PhysicsComponents, CharacterMoverStandsOnTheFloorAndStopsAtWalls) {
  floor();
  GameObject& wall = t.object("Wall", nullptr, false);
  wall.setPosition({3, 1, 0});
  t.add<BoxCollider>(wall).size = {1, 2, 10};
  wall.setActive(true);
  GameObject& player = t.object("Player", nullptr, false);
  player.setPosition({0, 0.92f, 0});
  auto& mover = t.add<CharacterMover>(player);
  player.setActive(true);
  MoveOutcome m = mover.move({0, -0.1f, 0});
  EXPECT_TRUE(m.grounded);
  // Fifty moves of 0.2 ask for 10 units, far past the wall's near face at x = 2.5. The small
  // downward part keeps pressing the mover onto the floor, so it can still be grounded at the end.
  for (int i = 0; i < 50; ++i) mover.move({0.2f, -0.05f, 0});
  // The upper bound is 2.11, which keeps the centre at least 0.39 short of the wall face. The
  // lower bound of 2.0 proves that the mover got as far as the wall.
  EXPECT_LT(player.position().x, 3 - 0.5f - 0.39f);
  EXPECT_GT(player.position().x, 2.0f);
  EXPECT_TRUE(mover.isGrounded());
}

TEST_F(PhysicsComponents, RaysHitTheNearestShapeAndSkipTheIgnoredObject) {
  GameObject& wall = t.object("Wall", nullptr, false);
  wall.setPosition({0, 0, 10});
  t.add<BoxCollider>(wall).size = {4, 4, 1};
  wall.setActive(true);
  GameObject& enemy = t.object("Enemy", nullptr, false);
  enemy.setPosition({0, 0, 5});
  t.add<PhysicsBody>(enemy).layer = layers::Enemy;
  enemy.setActive(true);
  GameObject& eye = t.object("Eye", nullptr, false);
  t.add<PhysicsBody>(eye).layer = layers::Player;
  eye.setActive(true);
  // The ray starts inside the eye's own body, hence the ignored object. The enemy at z = 5 lies
  // before the wall face at z = 9.5 and must win.
  auto hit = t->physics().raycast({0, 0, 0}, {0, 0, 1}, 100, layers::All, &eye);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &enemy);
  // The mask leaves out the enemy's layer, so the ray passes through it and reaches the wall.
  auto wallOnly = t->physics().raycast({0, 0, 0}, {0, 0, 1}, 100, layers::Geometry, &eye);
  ASSERT_TRUE(wallOnly);
  EXPECT_EQ(wallOnly->object, &wall);
  // A length of 4 ends before the enemy, so there is nothing to hit.
  EXPECT_FALSE(t->physics().raycast({0, 0, 0}, {0, 0, 1}, 4, layers::All, &eye));
  EXPECT_FALSE(t->physics().lineOfSight({0, 0, 0}, {0, 0, 20}, layers::Geometry, &eye));
}

}  // namespace
}  // namespace fl::test
