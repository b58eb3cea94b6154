// The state check walks the objects in runs on several threads: any number
// of runs must give the digest one walk gives, and a change must show in
// the part that covers it, whichever run holds the object.
#include <gtest/gtest.h>

#include "app/cli/GameRun.h"
#include "app/replay/StateDigest.h"
#include "platform/engine/Engine.h"
#include "tests/support/RecordedRun.h"

namespace fl::app {
namespace {

TEST(StateDigest, EveryNumberOfLanesGivesTheDigestOfOneWalk) {
  GameRun game(test::gameOptions(3), {});
  std::string why;
  ASSERT_TRUE(game.boot(why)) << why;
  Engine& engine = game.engine();
  for (int f = 0; f < 30; ++f) engine.runFrame(1.0 / 60);
  std::vector<GameObject*> all;
  engine.forEachObject([&](GameObject& o) { all.push_back(&o); });
  ASSERT_GE(all.size(), 8u) << "enough objects for every lane to walk some";

  WalkLanes one(1), two(2), three(3), four(WalkLanes::kMaxLanes);
  const StateDigest alone = digestState(engine, one);
  for (WalkLanes* lanes : {&two, &three, &four}) EXPECT_EQ(digestState(engine, *lanes), alone) << lanes->lanes();

  // The last object falls in the last run of any split: moved, it changes
  // the objects' part and nothing else, as one walk sees it.
  GameObject& last = *all.back();
  last.setLocalPosition(last.localPosition() + Vec3{0, 0.001f, 0});
  const StateDigest moved = digestState(engine, one);
  for (size_t i = 0; i < moved.parts.size(); ++i)
    EXPECT_EQ(moved.parts[i] != alone.parts[i], StateDigest::kPartNames[i] == "objects") << StateDigest::kPartNames[i];
  for (WalkLanes* lanes : {&two, &three, &four}) EXPECT_EQ(digestState(engine, *lanes), moved) << lanes->lanes();
}

}  // namespace
}  // namespace fl::app
