// The reachability model the level checks rely on: a flood fill driven by
// the real character mover finds a way through a door and up stairs, and
// not through a wall, up a ledge or across a forbidden box.
#include <gtest/gtest.h>

#include "tests/gameplay/GameplayRig.h"
#include "tests/gameplay/WalkableArea.h"

namespace gameplay_test {
namespace {

using content::Aabb;

struct Room {
  // A 20 x 30 floor cut by a wall along z = 10 (a door at x 4..6 when asked
  // for); the goal is a box beyond it, on a platform of the given height
  // reached by stairs or not.
  Room(bool door, float platform, bool stairs) {
    solid({-10, -1, -10}, {10, 0, 20});
    if (door) {
      solid({-10, 0, 9.75f}, {4, 3, 10.25f});
      solid({6, 0, 9.75f}, {10, 3, 10.25f});
    } else {
      solid({-10, 0, 9.75f}, {10, 3, 10.25f});
    }
    if (platform > 0) solid({-6, 0, 16}, {-2, platform, 20});
    if (stairs)
      for (int i = 0; platform - 0.25f * static_cast<float>(i) > 0.01f; ++i) {
        const float z0 = 16 - 0.5f * static_cast<float>(i + 1);
        solid({-6, 0, z0}, {-2, platform - 0.25f * static_cast<float>(i), z0 + 0.5f});
      }
    fl::GameObject& p = t.object("Probe", nullptr, false);
    probe = &t.add<fl::CharacterMover>(p);
    probe->radius = 0.4f;
    probe->height = 1.8f;
    p.setPosition({0, 1, 0});
    p.setActive(true);
    goal = {{-5, platform, 17}, {-3, platform + 2, 19}};
  }
  void solid(fl::Vec3 min, fl::Vec3 max) {
    fl::GameObject& o = t.object("Box" + std::to_string(++boxes), nullptr, false);
    o.setPosition((min + max) * 0.5f);
    t.add<fl::BoxCollider>(o).size = max - min;
    o.setActive(true);
  }
  bool reaches(std::vector<Aabb> forbidden = {}) {
    WalkableArea area(*probe, {{-10, -5, -10}, {10, 10, 20}}, std::move(forbidden), 1.0f);
    EXPECT_TRUE(area.explore({0, 1, 0}));
    return area.reaches(goal);
  }
  TestEngine t;
  fl::CharacterMover* probe = nullptr;
  Aabb goal;
  int boxes = 0;
};

TEST(WalkableAreaTest, FindsAWayThroughADoorAndUpStairsButNotUpALedgeOrThroughAWall) {
  struct Case {
    const char* what;
    bool door;
    float platform;
    bool stairs;
    bool reached;
  };
  const Case cases[] = {
      {"a door, the goal on the floor", true, 0, false, true},
      {"a wall without a door", false, 0, false, false},
      {"stairs up to a 2 m platform", true, 2, true, true},
      {"a step the mover can climb", true, 0.25f, false, true},
      {"a 0.6 m ledge without stairs", true, 0.6f, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Room room(c.door, c.platform, c.stairs);
    EXPECT_EQ(room.reaches(), c.reached);
  }
}

TEST(WalkableAreaTest, AForbiddenBoxInTheDoorwayBlocksTheWay) {
  Room room(true, 0, false);
  EXPECT_FALSE(room.reaches({{{3, 0, 8}, {7, 2, 12}}}));
}

TEST(WalkableAreaTest, TheProbeIsLeftWhereItWas) {
  Room room(true, 0, false);
  room.reaches();
  const fl::Vec3 p = room.probe->gameObject().position();
  EXPECT_FLOAT_EQ(p.x, 0);
  EXPECT_FLOAT_EQ(p.z, 0);
}

}  // namespace
}  // namespace gameplay_test
