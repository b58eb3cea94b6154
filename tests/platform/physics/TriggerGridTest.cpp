// The trigger grid finds exactly the volumes whose boxes overlap a query,
// each once: small, large and level-wide volumes, queries inside, across
// and outside the grid, and degenerate boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "platform/physics/TriggerGrid.h"

namespace fl::physics {
namespace {

// The reference answer: tests each item in turn and sorts the ids, so that the order in which the
// grid visits its cells does not matter.
std::vector<uint32_t> bruteForce(const std::vector<AabbTree::Item>& items, const Aabb& box) {
  std::vector<uint32_t> out;
  for (const AabbTree::Item& item : items)
    if (item.box.overlaps(box)) out.push_back(item.id);
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<uint32_t> fromGrid(const TriggerGrid& grid, const Aabb& box) {
  std::vector<uint32_t> out;
  // Ids are collected as they come, without removing repeats, so a volume visited from two cells
  // appears twice in the result.
  grid.query(box, [&](uint32_t id) { out.push_back(id); });
  std::sort(out.begin(), out.end());
  return out;
}

TEST(TriggerGrid, FindsWhatABruteForceScanFindsEachOnce) {
  // A fixed seed gives the same random sequence on each run, so a failing query number can be
  // looked up again.
  std::mt19937 rng(11);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  std::vector<AabbTree::Item> items;
  // Ids run 7, 10, 13 and so on, so they never equal the item's position in the list. A grid that
  // passed on positions instead of ids would fail.
  auto add = [&](Vec3 centre, Vec3 half) { items.push_back({Aabb::fromCenter(centre, half), static_cast<uint32_t>(items.size() * 3 + 7)}); };
  for (int i = 0; i < 300; ++i) add({uniform(-150, 150), 1, uniform(-150, 150)}, {0.75f, 0.75f, 0.75f});  // pickups
  for (int i = 0; i < 60; ++i) add({uniform(-150, 150), 2, uniform(-150, 150)}, {uniform(1, 4), 2, uniform(1, 4)});
  for (int i = 0; i < 5; ++i) add({uniform(-100, 100), 5, uniform(-100, 100)}, {uniform(20, 40), 5, uniform(20, 40)});
  // Covers the area of all the random queries, which makes it the likeliest volume to be visited
  // more than once.
  add({0, 0, 0}, {500, 50, 500});               // a level-wide area
  add({0, 1, 0}, {0, 0, 0});                    // a point
  add({4000, 0, -4000}, {1, 1, 1});             // far from the rest
  // Shares x and z with many queries but starts at y = 99, while body queries reach 9.3 at most.
  // It must be rejected on height.
  add({0, 100, 0}, {1, 1, 1});                  // above everything
  TriggerGrid grid;
  grid.build(items);

  std::vector<Aabb> queries;
  for (int i = 0; i < 2000; ++i) {
    // Reaches past the 150 within which the small volumes are scattered, so some queries fall in
    // sparse or empty ground.
    Vec3 c{uniform(-200, 200), uniform(-1, 8), uniform(-200, 200)};
    queries.push_back(Aabb::fromCenter(c, {0.4f, 1.3f, 0.4f}));  // a body
  }
  queries.push_back(Aabb::fromCenter({0, 0, 0}, {1000, 1000, 1000}));    // everything
  queries.push_back(Aabb::fromCenter({4000, 0, -4000}, {0.5f, 0.5f, 0.5f}));
  queries.push_back(Aabb::fromCenter({-9000, 0, 9000}, {1, 1, 1}));      // outside every cell
  queries.push_back(Aabb::fromCenter({0, 1, 0}, {0, 0, 0}));             // touches the point
  queries.push_back({{NAN, 0, 0}, {NAN, 1, 1}});                         // finds nothing
  // Infinite bounds cannot be turned into cell numbers by a plain cast, since converting an
  // out-of-range float to an integer is undefined in C++. The query must still find every volume.
  queries.push_back({{-INFINITY, -INFINITY, -INFINITY}, {INFINITY, INFINITY, INFINITY}});
  for (size_t q = 0; q < queries.size(); ++q) {
    SCOPED_TRACE("query " + std::to_string(q));
    std::vector<uint32_t> found = fromGrid(grid, queries[q]);
    // Works because fromGrid sorts: repeated ids end up next to each other. The comparison below
    // would fail too, but this one says why.
    EXPECT_EQ(std::adjacent_find(found.begin(), found.end()), found.end()) << "a volume visited twice";
    EXPECT_EQ(found, bruteForce(items, queries[q]));
  }
}

TEST(TriggerGrid, EmptyAndRebuiltGridsAnswerForWhatTheyHoldNow) {
  TriggerGrid grid;
  // With no items there are no bounds to lay cells over, and a query must still work and find
  // nothing.
  grid.build({});
  EXPECT_TRUE(fromGrid(grid, Aabb::fromCenter({0, 0, 0}, {10, 10, 10})).empty());
  std::vector<AabbTree::Item> items{{Aabb::fromCenter({0, 0, 0}, {1, 1, 1}), 4},
                                    {Aabb::fromCenter({NAN, 0, 0}, {1, 1, 1}), 5},
                                    {Aabb::fromCenter({3, 0, 0}, {1, 1, 1}), 6}};
  grid.build(items);
  const Aabb probe = Aabb::fromCenter({1.5f, 0, 0}, {1, 1, 1});
  // The probe spans x from 0.5 to 2.5, so it meets item 4, which ends at 1, and item 6, which
  // starts at 2. The item with a NaN centre overlaps nothing and must not spoil the layout for the
  // others.
  EXPECT_EQ(fromGrid(grid, probe), bruteForce(items, probe));
  items.pop_back();
  grid.build(items);
  // Building replaces the earlier contents: item 6 was removed from the list, so it must not be
  // found any more.
  EXPECT_EQ(fromGrid(grid, probe), (std::vector<uint32_t>{4}));
}

}  // namespace
}  // namespace fl::physics
