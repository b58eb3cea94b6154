// The minimap's picture: where a blip lands in the widget, what is left
// off the map, the colours of the kinds, and the marks of a real map.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <tuple>

#include "app/window/render/MiniMapView.h"
#include "platform/kits/minimap/MapItem.h"
#include "tests/support/TestEngine.h"

namespace fl::window {
namespace {

using kits::MapIcon;

struct PointCase {
  Vec2 offset;
  bool round;
  std::optional<Vec2> at;
};

TEST(MiniMapView, BlipsScaleByRangeToTheMapAndStayOnIt) {
  // A 200-pixel map around (1150, 560), 60 m to its edge, blips kept 10 px in.
  const ScreenRect rect{1050, 460, 1250, 660};
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const PointCase cases[] = {
      {{0, 0}, false, Vec2{1150, 560}},     // the player's own place: the middle
      {{60, 0}, false, Vec2{1240, 560}},    // at range, to the right: at the inset edge
      {{0, 60}, true, Vec2{1150, 650}},     // ahead is up
      {{0, -30}, false, Vec2{1150, 515}},   // half the range behind
      {{-30, 15}, true, Vec2{1105, 582.5f}},
      {{60, 60}, false, Vec2{1240, 650}},   // a square map reaches into its corners
      {{60, 60}, true, std::nullopt},       // a round one does not
      {{60.5f, 0}, false, std::nullopt},    // beyond the range
      {{0, -61}, true, std::nullopt},
      {{nan, 0}, false, std::nullopt},
      {{0, std::numeric_limits<float>::infinity()}, false, std::nullopt},
  };
  for (const PointCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.offset.x) + "," + std::to_string(c.offset.y) + (c.round ? " round" : " square"));
    const auto at = mapPoint(c.offset, 60, rect, c.round, 10);
    ASSERT_EQ(at.has_value(), c.at.has_value());
    if (!at) continue;
    EXPECT_NEAR(at->x, c.at->x, 1e-3f);
    EXPECT_NEAR(at->y, c.at->y, 1e-3f);
  }
}

TEST(MiniMapView, EdgePointsLieOnTheEdgeTowardsTheirDirection) {
  // A 200 x 100 map around (100, 50), kept 10 px in: half-sizes 90 and 40.
  const ScreenRect rect{0, 0, 200, 100};
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const PointCase cases[] = {
      {{0, 5}, false, Vec2{100, 90}},       // ahead: the top edge, whatever the length
      {{0, 500}, true, Vec2{100, 90}},
      {{-3, 0}, true, Vec2{10, 50}},        // to the left
      {{1, 1}, false, Vec2{190, 90}},       // a square map's corner
      {{1, 1}, true, Vec2{100 + 90 * 0.70710678f, 50 + 40 * 0.70710678f}},  // on the ellipse
      {{2, -1}, false, Vec2{190, 30}},      // the right edge, half way down
      {{0, 0}, false, std::nullopt},        // no direction
      {{nan, 1}, true, std::nullopt},
  };
  for (const PointCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.offset.x) + "," + std::to_string(c.offset.y) + (c.round ? " round" : " square"));
    const auto at = edgePoint(c.offset, rect, c.round, 10);
    ASSERT_EQ(at.has_value(), c.at.has_value());
    if (!at) continue;
    EXPECT_NEAR(at->x, c.at->x, 1e-3f);
    EXPECT_NEAR(at->y, c.at->y, 1e-3f);
  }
  EXPECT_FALSE(edgePoint({1, 0}, {0, 0, 20, 20}, false, 10)) << "inset eats the whole map";
}

TEST(MiniMapView, NoPointWithoutRangeOrRoom) {
  const ScreenRect rect{0, 0, 100, 100};
  EXPECT_FALSE(mapPoint({1, 1}, 0, rect, false, 0));
  EXPECT_FALSE(mapPoint({1, 1}, -5, rect, false, 0));
  EXPECT_FALSE(mapPoint({1, 1}, std::numeric_limits<float>::quiet_NaN(), rect, false, 0));
  EXPECT_FALSE(mapPoint({0, 0}, 10, rect, false, 50)) << "inset eats the whole map";
  EXPECT_FALSE(mapPoint({0, 0}, 10, {10, 10, 10, 60}, false, 0)) << "no width";
  const auto wide = mapPoint({10, 10}, 10, {0, 0, 400, 100}, false, 0);
  ASSERT_TRUE(wide);
  EXPECT_FLOAT_EQ(wide->x, 400) << "each axis scales to its own half-size";
  EXPECT_FLOAT_EQ(wide->y, 100);
}

TEST(MiniMapView, KindsHaveTheirOwnColours) {
  const Color enemy = mapIconColour(MapIcon::Enemy), pickup = mapIconColour(MapIcon::Pickup),
              goal = mapIconColour(MapIcon::Objective), car = mapIconColour(MapIcon::Vehicle),
              other = mapIconColour(MapIcon::Other);
  EXPECT_GT(enemy.r, 3 * enemy.g);
  EXPECT_GT(pickup.r, 3 * pickup.b);
  EXPECT_GT(pickup.g, 3 * pickup.b) << "yellow";
  EXPECT_GT(goal.g, 2 * goal.r);
  EXPECT_GT(car.b, 2 * car.r);
  EXPECT_GT(std::min({other.r, other.g, other.b}), 0.9f) << "white";
  std::set<std::tuple<float, float, float>> seen;
  for (Color c : {enemy, pickup, goal, car, other}) {
    EXPECT_EQ(c.a, 1);
    EXPECT_TRUE(seen.insert({c.r, c.g, c.b}).second);
  }
}

TEST(MiniMapView, MarksOfAMapAreItsBlipsInTheirColoursTurnedWithThePlayer) {
  fl::test::TestEngine t;
  auto& map = t.add<kits::MiniMap>(t.object("MiniMap"));
  map.range = 50;
  GameObject& player = t.object("Player");
  player.setTag("Player");
  player.setPosition({10, 0, 10});
  player.setRotation(Quat::euler(0, 90, 0));  // facing +x
  auto item = [&](const char* name, Vec3 at, MapIcon kind) {
    GameObject& o = t.object(name);
    o.setPosition(at);
    t.add<kits::MapItem>(o).kind = kind;
  };
  item("Enemy", {35, 0, 10}, MapIcon::Enemy);       // 25 m ahead
  item("Medkit", {10, 3, -15}, MapIcon::Pickup);    // 25 m to the right
  item("Far", {100, 0, 10}, MapIcon::Objective);    // 90 m ahead, out of range: held at the top edge
  item("FarEnemy", {10, 0, 100}, MapIcon::Enemy);   // out of range: no mark
  const ScreenRect rect{0, 0, 200, 200};
  const MapPicture p = mapPictureOf(map, rect, false, 4);
  EXPECT_FALSE(p.round);
  EXPECT_GT(p.markSize, 4);
  EXPECT_GT(p.arrowSize, p.markSize);
  ASSERT_EQ(p.marks.size(), 3u);
  const float half = 100 - 4 - p.markSize / 2;  // border and half a mark kept clear
  EXPECT_NEAR(p.marks[0].at.x, 100, 1e-3f);
  EXPECT_NEAR(p.marks[0].at.y, 100 + half / 2, 1e-3f);
  EXPECT_EQ(p.marks[0].colour, mapIconColour(MapIcon::Enemy));
  EXPECT_NEAR(p.marks[1].at.x, 100 + half / 2, 1e-3f);
  EXPECT_NEAR(p.marks[1].at.y, 100, 1e-3f);
  EXPECT_EQ(p.marks[1].colour, mapIconColour(MapIcon::Pickup));
  EXPECT_FALSE(p.marks[0].beyond);
  EXPECT_TRUE(p.marks[2].beyond);
  EXPECT_NEAR(p.marks[2].at.x, 100, 1e-3f);
  EXPECT_NEAR(p.marks[2].at.y, 100 + half, 1e-3f);
  EXPECT_EQ(p.marks[2].colour, mapIconColour(MapIcon::Objective));
  // Facing east, north is on the left, at the edge.
  ASSERT_TRUE(p.north.has_value());
  EXPECT_NEAR(p.north->x, 4 + p.northSize / 2, 1e-3f);
  EXPECT_NEAR(p.north->y, 100, 1e-3f);

  player.setActive(false);
  const MapPicture none = mapPictureOf(map, rect, false, 4);
  EXPECT_TRUE(none.marks.empty()) << "no player, no blips";
  EXPECT_FALSE(none.north.has_value()) << "no player, no heading";
}

}  // namespace
}  // namespace fl::window
