/*
 * Checks AabbTree against a plain scan over the same boxes: whatever the scan finds by overlap or
 * slab test, the tree must report too, and nothing else. The fixture builds one tree from 300
 * boxes, and fixed seeds make the boxes, regions and rays repeat on a given standard library.
 * Separate tests cover a limit lowered during a raycast and a tree with no items.
 */
#include "platform/physics/AabbTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "platform/physics/Sweep.h"

namespace fl::physics {
namespace {

class AabbTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> pos(-50, 50), size(0.1f, 6);
    std::vector<AabbTree::Item> items;
    for (uint32_t i = 0; i < 300; ++i) {
      // Heights are squeezed to a tenth, between -5 and 5, so the boxes form a flat layer.
      boxes.push_back(Aabb::fromCenter({pos(rng), pos(rng) * 0.1f, pos(rng)}, {size(rng), size(rng), size(rng)}));
      items.push_back({boxes.back(), i * 3});  // ids need not be indices
    }
    tree.build(items);
  }
  std::vector<Aabb> boxes;
  AabbTree tree;
};

TEST_F(AabbTreeTest, QueryFindsExactlyTheOverlappingBoxesOnce) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> pos(-60, 60), size(0.5f, 20);
  for (int q = 0; q < 200; ++q) {
    Aabb region = Aabb::fromCenter({pos(rng), pos(rng) * 0.1f, pos(rng)}, {size(rng), size(rng), size(rng)});
    std::vector<uint32_t> found, expected;
    tree.query(region, [&](uint32_t id) { found.push_back(id); });
    for (uint32_t i = 0; i < boxes.size(); ++i) {
      if (boxes[i].overlaps(region)) expected.push_back(i * 3);
    }
    // The tree promises no order, while expected is already ascending. Sorting keeps duplicates,
    // so a box reported twice still fails.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected);
  }
}

TEST_F(AabbTreeTest, RaycastVisitsEveryBoxTheRayTouches) {
  std::mt19937 rng(6);
  std::uniform_real_distribution<float> pos(-60, 60), unit(-1, 1);
  for (int q = 0; q < 200; ++q) {
    Vec3 origin{pos(rng), pos(rng) * 0.1f, pos(rng)};
    Vec3 dir = Vec3{unit(rng), unit(rng) * 0.2f, unit(rng)}.normalized();
    float maxDistance = 40;
    std::vector<uint32_t> found, expected;
    tree.raycast(origin, dir, maxDistance, [&](uint32_t id, float&) { found.push_back(id); });
    for (uint32_t i = 0; i < boxes.size(); ++i) {
      auto slab = raySlab(origin, dir, boxes[i]);
      // A box wholly behind the origin has a negative exit and doesn't count; one around the
      // origin has a negative enter and does.
      if (slab && slab->exit >= 0 && slab->enter <= maxDistance) expected.push_back(i * 3);
    }
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected);
  }
}

TEST_F(AabbTreeTest, RaycastSkipsWhatLiesBeyondALoweredLimit) {
  // Stopping at the first box visited: nothing farther than it is visited after.
  Vec3 origin{-70, 0, 0}, dir{1, 0, 0};
  float stop = -1;
  tree.raycast(origin, dir, 200, [&](uint32_t id, float& limit) {
    // Undoes the i * 3 used for ids in SetUp.
    auto slab = raySlab(origin, dir, boxes[id / 3]);
    ASSERT_TRUE(slab);
    if (stop >= 0) {
      EXPECT_LE(slab->enter, stop);
    }
    if (stop < 0) {
      // The box visited first need not be the nearest. The clamp keeps the limit from going
      // negative if the ray were to start inside a box.
      stop = std::max(slab->enter, 0.0f);
      limit = stop;
    }
  });
  // Without this the test would pass when no box was visited at all.
  EXPECT_GE(stop, 0) << "the ray should cross some box";
}

TEST(AabbTree, EmptyTreeFindsNothing) {
  AabbTree tree;
  tree.build({});
  int visits = 0;
  tree.query(Aabb{{-1e9f, -1e9f, -1e9f}, {1e9f, 1e9f, 1e9f}}, [&](uint32_t) { ++visits; });
  tree.raycast({0, 0, 0}, {1, 0, 0}, 1e9f, [&](uint32_t, float&) { ++visits; });
  EXPECT_EQ(visits, 0);
}

}  // namespace
}  // namespace fl::physics
