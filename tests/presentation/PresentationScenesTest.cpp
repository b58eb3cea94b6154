// The scene parts that put the presentation behaviours into the game,
// loaded as a scene that includes them with the materials they need.
#include <gtest/gtest.h>

#include "platform/engine/Media.h"
#include "platform/engine/SceneManager.h"
#include "presentation/CameraRotator.h"
#include "presentation/PlayerFollower.h"
#include "tests/support/TestEngine.h"

namespace fl::test {
namespace {

// Loads the real parts into a small scene before each test, so these tests cover the fields and
// references written in the part files as well as the behaviours. Objects are reached by their
// path in the scene.
class PresentationScenes : public ::testing::Test {
 protected:
  void SetUp() override {
    // The materials are empty entries that give the parts names to refer to. The floor is 1 thick
    // and centred at -0.5, which puts its top at height 0.
    t->scenes().addSceneText("Parts", R"({"name": "Parts",
      "materials": {"gun_ak47": {}, "showroom_metal": {}, "showroom_floor": {}, "showroom_wall": {}, "water0": {}, "water1": {}, "water2": {}, "water_flow": {}, "civilian": {}},
      "objects": [
        {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "fields": {"size": [200, 1, 200]}}]},
        {"include": "parts/MenuShowpiece.json"},
        {"name": "Level", "children": [
          {"include": "parts/WaterSurface.json"},
          {"include": "parts/Follower.json"},
          {"include": "parts/MissionMessage.json"}]},
        {"include": "parts/SpeedKeys.json"}]})");
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a scene that
    // failed to load.
    ASSERT_TRUE(t->scenes().loadNow("Parts")) << ::testing::PrintToString(t.errors());
  }
  GameObject& at(std::string_view path) {
    GameObject* o = t->findByPath(path);
    // Throwing names the wrong path in the test's failure, where a null reference would crash the
    // whole run.
    if (!o) throw std::logic_error("no object at " + std::string(path));
    return *o;
  }
  TestEngine t{gameScenes()};
};

TEST_F(PresentationScenes, ShowpieceSpinsTurnsWithASwipeAndTheGreetingGoes) {
  GameObject& showpiece = at("MenuShowpiece/Showpiece");
  GameObject& fan = at("MenuShowpiece/CeilingFan");
  t.advance(0.9);
  EXPECT_NE(showpiece.rotation(), Quat::identity());
  EXPECT_NE(fan.rotation(), Quat::identity());
  EXPECT_FALSE(at("MenuShowpiece/Greeting").activeSelf()) << "gone after 0.8 s";

  Vec3 pad = at("MenuShowpiece/ShowpieceSwipe").position();
  // The pad's own position serves as the pointer position, so the press lands on the swipe area
  // and the following move counts as a drag from there.
  t->input().queuePointer({0, PointerPhase::Down, {pad.x, pad.y}});
  t.step();
  t->input().queuePointer({0, PointerPhase::Move, {pad.x + 50, pad.y}});
  t.step(3);
  // A drag of 50 becomes an axis value of 50 * 0.1 = 5, which the rotator doubles to a yaw of 10.
  EXPECT_FLOAT_EQ(showpiece.getComponent<CameraRotator>()->yaw, 50 * 0.1f * 2);
  EXPECT_TRUE(t.errors().empty()) << ::testing::PrintToString(t.errors());
}

TEST_F(PresentationScenes, WaterCyclesAndTheStreamScrolls) {
  const Renderer& pond = *at("Level/WaterSurface/Pond").getComponent<Renderer>();
  const Renderer& stream = *at("Level/WaterSurface/Stream").getComponent<Renderer>();
  std::vector<std::string> seen;
  t.step(1);  // the scene starts; the water steps every 0.15 s from then
  for (int step = 0; step < 5; ++step) {
    // Nine frames at 60 a second are 0.15 s, so each pass of the loop sees exactly one change of
    // picture.
    t.step(9);
    seen.push_back(pond.current()->name);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"water0", "water1", "water2", "water2", "water0"}));
  EXPECT_LT(stream.current()->textureOffset.x, -0.3f);
}

TEST_F(PresentationScenes, VillagerWaitsForThePlayerThenWalksUpToIt) {
  GameObject& villager = at("Level/Follower/Villager");
  t.advance(0.5);
  EXPECT_FALSE(villager.getComponent<PlayerFollower>()->enabled());
  // The mission places the player copy near the villager.
  GameObject& player = t->createObject("Player");
  // The player appears only after the villager was seen disabled, which shows that the follower
  // copes with a scene that has no player at first.
  player.setTag("Player");
  player.setPosition(villager.position() + Vec3{0, 0, 9});
  t.advance(1.0);
  EXPECT_TRUE(villager.getComponent<PlayerFollower>()->isNear);
  // The villager starts 9 away and must have covered more than 4 of that within the second.
  EXPECT_LT(Vec3::distance(villager.position(), player.position()), 5.0f);
  EXPECT_TRUE(t.errors().empty()) << ::testing::PrintToString(t.errors());
}

TEST_F(PresentationScenes, MissionMessageHidesItselfAndSpeedKeysWork) {
  // The two checks, at 3.9 s and 4.1 s, bracket the moment of hiding without depending on the
  // exact frame.
  t.advance(3.9);
  EXPECT_TRUE(at("Level/MissionMessage").activeSelf());
  t.advance(0.2);
  EXPECT_FALSE(at("Level/MissionMessage").activeSelf());
  t->input().pressKey(key::Digit7);
  t.step();
  EXPECT_EQ(t->time().timeScale, 0.0);
}

}  // namespace
}  // namespace fl::test
