/*
 * Runs a follower character in a test engine and checks when it walks, turns, stops and gives up.
 * The fixture lays a floor and builds the character, with or without a finder that supplies its
 * target. Tests then place a player, advance time and look at positions, the animation clip and
 * logged lines. Without the finder a test sets targetPlayer itself; with it, the follower starts
 * disabled and is switched on and off as the player comes and goes.
 */
#include <gtest/gtest.h>

#include "platform/engine/Media.h"
#include "platform/engine/Physics.h"
#include "presentation/PlayerFollower.h"
#include "presentation/PlayerFollowerTarget.h"
#include "tests/support/TestEngine.h"

namespace fl::test {
namespace {

// Drops the height, so that comparisons see only movement across the floor.
Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }

class Follower : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject& floor = t.object("Floor", nullptr, false);
    floor.setPosition({0, -0.5f, 0});
    // One unit thick and centred at y = -0.5, the box has its top at y = 0, and it reaches 200
    // units each way from the origin.
    t.add<BoxCollider>(floor).size = {400, 1, 400};
    floor.setActive(true);
  }
  // A follower standing on the floor at the origin, facing +z.
  PlayerFollower& follower(bool withTargetFinder = false) {
    // The object is created inactive and activated at the end, so fields, clips and the finder's
    // link are all set before its behaviours start.
    GameObject& o = t.object("Villager", nullptr, false);
    o.setPosition({0, kStandY, 0});
    PlayerFollowerTarget* finder = withTargetFinder ? &t.add<PlayerFollowerTarget>(o) : nullptr;
    auto& f = t.add<PlayerFollower>(o);
    f.Idle = "idle";
    f.Walk = "walk";
    t.add<CharacterMover>(o);
    t.add<Animation>(o).clips = {"idle", "walk"};
    if (finder) {
      finder->follower = &f;
      f.setEnabled(false);
    }
    o.setActive(true);
    return f;
  }
  GameObject& player(Vec3 at) {
    GameObject& p = t.object("Player");
    p.setTag("Player");
    p.setPosition(at);
    return p;
  }
  // Assumes the object has an Animation, as those built by follower() do.
  static const Animation& anim(const PlayerFollower& f) { return *f.gameObject().getComponent<Animation>(); }
  static float flatDistance(const GameObject& a, const GameObject& b) {
    return Vec3::distance(flat(a.position()), flat(b.position()));
  }

  static constexpr float kStandY = 0.92f;
  TestEngine t;
};

TEST_F(Follower, StartsIdleLoopingAndIgnoresAPlayerOutOfRange) {
  PlayerFollower& f = follower();
  f.targetPlayer = &player({25, kStandY, 0});
  t.step();
  EXPECT_EQ(anim(f).clip, "idle");
  EXPECT_EQ(anim(f).wrapMode, WrapMode::Loop);
  const Vec3 start = f.gameObject().position();
  t.advance(1.0);
  // Exact equality, height included: an idle follower may not even drift.
  EXPECT_EQ(f.gameObject().position(), start);
  EXPECT_FALSE(f.isNear);
  EXPECT_TRUE(t.logged("Distance: 25"));
  EXPECT_FALSE(t.logged("InSide Outer IF"));
}

TEST_F(Follower, WalksUpToThePlayerAndNeverWalksAgainAfterComingNear) {
  PlayerFollower& f = follower();
  GameObject& p = player({0, kStandY, 10});
  f.targetPlayer = &p;
  t.advance(0.1);
  EXPECT_EQ(anim(f).clip, "walk");
  EXPECT_EQ(anim(f).wrapMode, WrapMode::Once);
  EXPECT_TRUE(t.logged("InSide Outer IF"));
  EXPECT_TRUE(t.logged("Inside Inner IF"));
  EXPECT_LT(flatDistance(f.gameObject(), p), 10.0f);
  t.advance(1.0);
  ASSERT_TRUE(f.isNear);
  // From 10 units away it has to cover at least 5.7 to pass, so standing still cannot satisfy
  // this.
  EXPECT_LE(flatDistance(f.gameObject(), p), 3.0f + 1.3f) << "stops within a step of 3 units";
  EXPECT_EQ(anim(f).clip, "idle");

  // The player walks off, into follow range again: the follower stays put.
  p.setPosition({0, kStandY, 14});
  const Vec3 stayed = flat(f.gameObject().position());
  // The walk above already logged "InSide Outer IF", so only lines after this mark may count. The
  // check that some lines exist keeps the zero from passing merely because logging stopped.
  const uint64_t mark = t.logMark();
  t.advance(2.0);
  EXPECT_EQ(flat(f.gameObject().position()), stayed);
  auto lines = t.logTexts(mark);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "InSide Outer IF"), 0);
  EXPECT_FALSE(lines.empty());
}

TEST_F(Follower, TurnsTowardThePlayerWhileWalking) {
  PlayerFollower& f = follower();
  f.targetPlayer = &player({10, kStandY, 0});  // to its right
  t.advance(0.5);
  Vec3 ahead = f.gameObject().forward();
  // It began facing +z, where x is 0. For a unit vector, x above 0.9 means it now points within
  // about 26 degrees of the player.
  EXPECT_GT(ahead.x, 0.9f);
  EXPECT_GT(f.gameObject().position().x, 1.0f);
}

TEST_F(Follower, WithoutATargetEachStepEndsWithAnError) {
  PlayerFollower& f = follower();
  t.step(2);  // physics steps run for started behaviours: from the second frame
  ASSERT_FALSE(t.errors().empty());
  EXPECT_NE(t.errors().front().find("PlayerFollower"), std::string::npos);
  // The failing steps must leave the character exactly where it was placed.
  EXPECT_EQ(f.gameObject().position(), (Vec3{0, kStandY, 0}));
}

TEST_F(Follower, TargetFinderWaitsForThePlayerCopyThenHandsItOver) {
  PlayerFollower& f = follower(true);
  t.advance(1.0);
  EXPECT_FALSE(f.enabled()) << "no player yet: the follower stays off";
  // Being disabled is what keeps this quiet: the test above shows that a follower running without
  // a target logs errors.
  EXPECT_TRUE(t.errors().empty());
  GameObject& p = player({0, kStandY, 10});
  t.advance(0.5);
  EXPECT_EQ(f.targetPlayer.get(), &p);
  EXPECT_TRUE(f.enabled());
  EXPECT_LT(flatDistance(f.gameObject(), p), 10.0f);
  // The follower was chasing this player, so the finder has to notice the loss and disable it
  // without an error being logged.
  t->destroy(p);
  t.advance(0.2);
  EXPECT_FALSE(f.enabled()) << "the player went: the follower goes off again";
  EXPECT_TRUE(t.errors().empty()) << ::testing::PrintToString(t.errors());
}

}  // namespace
}  // namespace fl::test
