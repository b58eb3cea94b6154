/*
 * Checks how a water surface changes its picture every 0.15 s of scaled time. The tests count
 * frames to land exactly on a change, then compare the name of the material being shown. All
 * movers advance one static counter, so its value matters across objects, and creating a new
 * engine sets it back to zero.
 */
#include <gtest/gtest.h>

#include "platform/engine/Media.h"
#include "presentation/WaterImageMover.h"
#include "tests/support/TestEngine.h"

namespace fl::test {
namespace {

class WaterImageMoverTest : public ::testing::Test {
 protected:
  static constexpr int kFramesPerStep = 9;  // 0.15 s at 60 frames a second
  // The repeating call starts with the scene-start callback, in the first frame.
  static constexpr int kFirstStep = 1 + kFramesPerStep;

  MaterialRef material(const std::string& name) {
    auto m = std::make_shared<Material>();
    m->name = name;
    return m;
  }
  WaterImageMover& water(const std::string& name, std::vector<MaterialRef> pictures) {
    GameObject& o = t.object(name, nullptr, false);
    // The starting material has a name outside the picture list, so "shore" means that no picture
    // has been set yet.
    t.add<Renderer>(o).sharedMaterial = material("shore");
    auto& w = t.add<WaterImageMover>(o);
    w.Water = std::move(pictures);
    o.setActive(true);
    return w;
  }
  static std::string shown(const WaterImageMover& w) {
    return w.gameObject().getComponent<Renderer>()->current()->name;
  }
  std::vector<MaterialRef> three() { return {material("water0"), material("water1"), material("water2")}; }

  TestEngine t;
};

TEST_F(WaterImageMoverTest, ShowsEachPictureInTurnWithTheLastOneTwice) {
  WaterImageMover& w = water("Pond", three());
  t.step(kFirstStep - 1);
  EXPECT_EQ(shown(w), "shore") << "the first step comes 0.15 s after the scene starts";
  EXPECT_EQ(w.temp->name, "shore");
  std::vector<std::string> seen;
  t.step(1);
  seen.push_back(shown(w));
  // Nine changes cover two full rounds and the start of a third. A round takes four steps for
  // three pictures, because the last one is shown twice.
  for (int step = 1; step < 9; ++step) {
    t.step(kFramesPerStep);
    seen.push_back(shown(w));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"water0", "water1", "water2", "water2", "water0", "water1", "water2", "water2",
                                            "water0"}));
  EXPECT_EQ(w.temp->name, "water0");
}

TEST_F(WaterImageMoverTest, MoversShareOneCounter) {
  WaterImageMover& a = water("PondA", three());
  WaterImageMover& b = water("PondB", three());
  // Both movers act in the same frame: the first takes picture 0 and the second picture 1, leaving
  // the counter at 2.
  t.step(kFirstStep);
  EXPECT_EQ(shown(a), "water0");
  EXPECT_EQ(shown(b), "water1");
  EXPECT_EQ(WaterImageMover::count, 2);
}

TEST_F(WaterImageMoverTest, EmptyListChangesNothingAndKeepsTheCounterAtZero) {
  WaterImageMover& w = water("Dry", {});
  // Thirty-six frames are time enough for several changes, had there been pictures.
  t.step(kFramesPerStep * 4);
  EXPECT_EQ(shown(w), "shore");
  EXPECT_EQ(WaterImageMover::count, 0);
}

TEST_F(WaterImageMoverTest, StandsStillWhilePausedAndANewRunStartsTheCounterAgain) {
  WaterImageMover& w = water("Pond", three());
  t.step(kFirstStep);
  t->time().setTimeScale(0);
  t.step(kFramesPerStep * 5);
  EXPECT_EQ(shown(w), "water0");
  EXPECT_EQ(WaterImageMover::count, 1);
  // The counter goes back to zero while the first engine still exists, so it is the start of a run
  // that clears it.
  TestEngine next;
  EXPECT_EQ(WaterImageMover::count, 0);
}

}  // namespace
}  // namespace fl::test
