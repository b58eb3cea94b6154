/*
 * A map rig places a player and items in the world, then compares the blips the map reports with
 * offsets worked out by hand. Offsets are given as right and ahead of the centre, turned with its
 * heading, and height plays no part. The second test adds and removes things step by step, so each
 * expectation builds on the scene left by the one before.
 */
#include <gtest/gtest.h>

#include "platform/kits/minimap/MiniMap.h"
#include "tests/support/TestEngine.h"

namespace {

using fl::kits::MapIcon;
using fl::test::TestEngine;

struct MapRig {
  MapRig() {
    map = &t.add<fl::kits::MiniMap>(t.object("MiniMap"));
    // The distances in the second test are chosen around this range of 20.
    map->range = 20;
  }
  fl::GameObject& playerAt(fl::Vec3 at, float heading) {
    fl::GameObject& p = t.object("Player");
    p.setTag("Player");
    p.setPosition(at);
    p.setRotation(fl::Quat::euler(0, heading, 0));
    return p;
  }
  fl::kits::MapItem& item(const char* name, fl::Vec3 at, MapIcon kind = MapIcon::Enemy) {
    fl::GameObject& o = t.object(name);
    o.setPosition(at);
    auto& i = t.add<fl::kits::MapItem>(o);
    i.kind = kind;
    return i;
  }
  const fl::kits::MapBlip* blipOf(const fl::kits::MapItem& i) {
    // The list is kept in the rig because the returned pointer points into it; the next call to
    // blipOf makes that pointer stale.
    blips = map->blips();
    for (const auto& b : blips)
      if (b.item == &i) return &b;
    return nullptr;
  }
  TestEngine t;
  fl::kits::MiniMap* map = nullptr;
  std::vector<fl::kits::MapBlip> blips;
};

TEST(MiniMapTest, BlipsLieWhereTheItemsAreSeenFromThePlayerTurnedWithItsHeading) {
  struct Case {
    float heading;
    fl::Vec3 item;
    fl::Vec2 offset;  // right, ahead
  };
  // In the last case the player faces -x, with +z on its right. The item lies 3 along +x and 4
  // along +z from it, so it shows 4 to the right and 3 behind: {4, -3}.
  const Case cases[] = {
      {0, {105, 7, 100}, {5, 0}},     {0, {100, 0, 110}, {0, 10}},  {90, {110, 0, 100}, {0, 10}},
      {90, {100, 0, 90}, {10, 0}},    {180, {100, 0, 110}, {0, -10}}, {270, {103, 0, 104}, {4, -3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.heading) + " to " + std::to_string(c.item.x) + "," + std::to_string(c.item.z));
    MapRig r;
    r.playerAt({100, 0, 100}, c.heading);
    auto& i = r.item("Thing", c.item, MapIcon::Objective);
    const fl::kits::MapBlip* b = r.blipOf(i);
    ASSERT_NE(b, nullptr);
    EXPECT_NEAR(b->offset.x, c.offset.x, 1e-3f);
    EXPECT_NEAR(b->offset.y, c.offset.y, 1e-3f);
    EXPECT_NEAR(b->distance, c.offset.length(), 1e-3f);
    EXPECT_EQ(b->kind, MapIcon::Objective);
    EXPECT_NEAR(r.map->playerHeading(), c.heading, 1e-3f);
  }
}

TEST(MiniMapTest, OnlyShownActiveItemsInRangeHaveBlipsUntilTheirIconIsRemoved) {
  MapRig r;
  auto& near = r.item("Near", {110, 50, 100});  // height does not count
  EXPECT_TRUE(r.map->blips().empty());          // no player yet
  EXPECT_FALSE(r.map->playerPosition().has_value());
  fl::GameObject& player = r.playerAt({100, 0, 100}, 0);
  // Far is 30 from the player and Beyond 40, both outside the range; Near is 10 away.
  auto& far = r.item("Far", {130, 0, 100});
  auto& hidden = r.item("Hidden", {100, 0, 105});
  hidden.gameObject().setActive(false);
  r.t.add<fl::kits::MapItem>(player);  // the centre's own item is left out
  auto& beyond = r.item("Beyond", {140, 0, 100});
  auto items = [&] {
    std::vector<fl::kits::MapItem*> out;
    for (const auto& b : r.map->blips()) out.push_back(b.item);
    return out;
  };
  EXPECT_EQ(items(), std::vector<fl::kits::MapItem*>{&near});
  EXPECT_EQ(*r.map->playerPosition(), (fl::Vec3{100, 0, 100}));
  near.RemoveIconNow();
  EXPECT_TRUE(items().empty());
  r.map->centre = &far.gameObject();
  // From Far at x = 130, Beyond is 10 away and comes into range. Far is now the centre, so its own
  // item is left out, and the player is 30 away.
  EXPECT_EQ(items(), std::vector<fl::kits::MapItem*>{&beyond});  // seen from elsewhere
}

}  // namespace
