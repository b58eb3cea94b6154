// The level's plan under the minimap: which boxes make walls, roads and
// mined ground, where they land on the picture (north up), and how the map
// turned with the player finds its place on the plan.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "app/window/render/MapPlan.h"
#include "app/window/render/MiniMapView.h"
#include "platform/engine/Media.h"
#include "platform/engine/Physics.h"
#include "platform/kits/minimap/MapItem.h"
#include "tests/support/TestEngine.h"

namespace fl::window {
namespace {

class Plans : public ::testing::Test {
 protected:
  GameObject& box(const char* name, const char* material, Vec3 at, Vec3 size, bool solid) {
    GameObject& o = t.object(name);
    o.setPosition(at);
    auto& r = t.add<Renderer>(o);
    r.size = size;
    r.sharedMaterial = std::make_shared<Material>(Material{material});
    if (solid) t.add<BoxCollider>(o).size = size;
    return o;
  }
  std::vector<PlanKind> kinds() {
    std::vector<PlanKind> out;
    for (const Footprint& f : footprintsOf(*t)) out.push_back(f.kind);
    return out;
  }
  fl::test::TestEngine t;
};

TEST_F(Plans, WallsRoadsAndMinesAreTakenAndTheRestLeftOut) {
  box("House", "bricks", {0, 2, 0}, {8, 4, 6}, true);
  box("Road", "road", {0, 0.05f, 20}, {40, 0.1f, 6}, true);
  box("Mines", "danger", {30, 0.05f, 0}, {10, 0.1f, 10}, false);
  box("Ground", "ground", {0, -0.5f, 0}, {400, 1, 400}, true);
  box("Crate", "wood", {5, 0.4f, 5}, {0.8f, 0.8f, 0.8f}, true);     // steps over: not a wall
  box("Facade", "bricks", {-20, 3, 0}, {4, 6, 0.2f}, false);        // not solid
  box("Truck", "truck", {10, 1.5f, 10}, {2.5f, 3, 6}, true);
  GameObject& medkit = box("Medkit", "metal", {-5, 1, -5}, {1, 2, 1}, true);
  t.add<kits::MapItem>(medkit);
  EXPECT_EQ(kinds(), (std::vector<PlanKind>{PlanKind::Wall, PlanKind::Road, PlanKind::Danger}));
}

TEST_F(Plans, ThePictureIsNorthUpAndAMovedBoxChangesIt) {
  GameObject& house = box("House", "bricks", {0, 2, 0}, {8, 4, 6}, true);
  box("Road", "road", {0, 0.05f, 20}, {40, 0.1f, 6}, true);
  GameObject& wall = box("ThinWall", "concrete", {-10, 1.5f, 0}, {0.2f, 3, 10}, true);
  wall.setRotation(Quat::euler(0, 45, 0));
  const auto footprints = footprintsOf(*t);
  const MapPlan plan = planOf(footprints, 256);
  ASSERT_FALSE(plan.empty());
  ASSERT_LE(std::max(plan.picture.width, plan.picture.height), 256);
  auto pixelOf = [&](float x, float z) {
    return plan.picture.at(static_cast<int>((x - plan.minX) / plan.metresPerPixel),
                           static_cast<int>((plan.maxZ - z) / plan.metresPerPixel));
  };
  const Rgba houseColour = pixelOf(0, 0), roadColour = pixelOf(15, 20), open = pixelOf(10, 8);
  EXPECT_GT(houseColour.a, 200);
  EXPECT_GT(roadColour.a, 150);
  EXPECT_NE(houseColour, roadColour) << "walls and roads differ";
  EXPECT_EQ(open.a, 0) << "open ground is left clear";
  // The road lies north of the house, so the first painted row from the top is the road's.
  std::optional<Rgba> topmost;
  for (int y = 0; y < plan.picture.height && !topmost; ++y)
    for (int x = 0; x < plan.picture.width && !topmost; ++x)
      if (plan.picture.at(x, y).a > 0) topmost = plan.picture.at(x, y);
  ASSERT_TRUE(topmost.has_value());
  EXPECT_EQ(*topmost, roadColour) << "north is up";
  EXPECT_EQ(pixelOf(-10, 0), houseColour) << "a wall thinner than a pixel still shows";
  EXPECT_EQ(pixelOf(-10 + 3, 3), houseColour) << "turned walls are drawn turned";
  EXPECT_EQ(pixelOf(-10 + 3, -3).a, 0);

  EXPECT_EQ(footprintKey(footprintsOf(*t)), plan.key);
  house.setPosition({0, 2, 1});
  EXPECT_NE(footprintKey(footprintsOf(*t)), plan.key);
  EXPECT_TRUE(planOf({}).empty());
}

TEST(PlanUv, TheMapTurnsWithThePlayerOverThePlan) {
  // A plan of 100 x 100 m from (0, 100) at the north-west; the player at (50, 50), 0.5 m a pixel.
  MapPicture m;
  m.centred = true;
  m.centre = {50, 50};
  m.pixelMetres = {0.5f, 0.5f};
  const Vec2 origin{0, 100}, extent{100, 100};
  struct Case {
    float headingDegrees;
    Vec2 local, uv;
  } cases[] = {
      {0, {0, 0}, {0.5f, 0.5f}},
      {0, {0, 20}, {0.5f, 0.4f}},     // facing north, up the map is north: up the picture
      {0, {20, 0}, {0.6f, 0.5f}},     // and right is east
      {90, {0, 20}, {0.6f, 0.5f}},    // facing east, up the map is east
      {90, {20, 0}, {0.5f, 0.6f}},    // and right is south
      {180, {0, 20}, {0.5f, 0.6f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.headingDegrees) + " " + std::to_string(c.local.x) + "," + std::to_string(c.local.y));
    m.heading = c.headingDegrees * kDegToRad;
    const Vec2 uv = planUv(m, origin, extent, c.local);
    EXPECT_NEAR(uv.x, c.uv.x, 1e-4f);
    EXPECT_NEAR(uv.y, c.uv.y, 1e-4f);
  }
}

}  // namespace
}  // namespace fl::window
