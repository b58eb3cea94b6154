// The figures drawn in place of simple shapes, checked as data: where their
// parts reach, how a soldier's pose follows what it does, the sun's shadow
// frame and the scenery out to the horizon.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/window/art/GunFigure.h"
#include "app/window/art/ObjectLooks.h"
#include "app/window/art/PropFigures.h"
#include "app/window/art/SoldierFigure.h"
#include "app/window/art/Surroundings.h"
#include "app/window/render/ShadowMap.h"
#include "app/window/render/WorldScene.h"

namespace fl::window {
namespace {

struct Box3 {
  Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  float width() const { return hi.x - lo.x; }
};

// Where the parts' corners reach.
Box3 extentOf(const Figure& f) {
  Box3 b;
  for (const Part& p : f.parts)
    for (int c = 0; c < 8; ++c) {
      const Vec3 corner{c & 1 ? 0.5f : -0.5f, c & 2 ? 0.5f : -0.5f, c & 4 ? 0.5f : -0.5f};
      const Vec3 w = transformPoint(p.model, corner);
      b.lo = Vec3::min(b.lo, w), b.hi = Vec3::max(b.hi, w);
    }
  return b;
}

Figure soldier(const SoldierPose& pose) {
  Figure f;
  soldierFigure(f, Mat4::identity(), pose, {0.35f, 0.4f, 0.25f, 1});
  return f;
}

constexpr GunModel kGuns[] = {GunModel::Rifle, GunModel::Pistol, GunModel::Ak47, GunModel::Mp5,
                              GunModel::Shotgun, GunModel::M416, GunModel::Sniper};

TEST(GunFigures, EveryGunFillsItsBoxAndItsMuzzleIsAtTheFront) {
  for (GunModel g : kGuns) {
    Figure f;
    gunFigure(f, Mat4::identity(), g);
    ASSERT_FALSE(f.parts.empty());
    const Box3 b = extentOf(f);
    // Tilted slabs (grips, magazines) may poke a little past the box.
    EXPECT_NEAR(b.hi.z, 0.5f, 0.08f) << static_cast<int>(g);
    EXPECT_NEAR(b.lo.z, -0.5f, 0.08f) << static_cast<int>(g);
    EXPECT_NEAR(b.hi.y - b.lo.y, 1, 0.15f) << static_cast<int>(g);
    const Vec3 m = gunMuzzle(g);
    EXPECT_FLOAT_EQ(m.z, 0.5f) << "the muzzle ends the barrel";
    EXPECT_GT(m.y, -0.5f);
    EXPECT_LT(m.y, 0.5f);
  }
  Figure pistol, sniper;
  gunFigure(pistol, Mat4::identity(), GunModel::Pistol);
  gunFigure(sniper, Mat4::identity(), GunModel::Sniper);
  EXPECT_NE(pistol.parts.size(), sniper.parts.size()) << "each gun has its own shape";
}

TEST(SoldierFigures, StandsInItsBodyWiderThanItsCapsuleWithAHeadAboveTheShoulders) {
  const Box3 b = extentOf(soldier({}));
  EXPECT_NEAR(b.lo.y, -0.9f, 0.02f) << "feet on the ground";
  EXPECT_NEAR(b.hi.y, 0.9f, 0.06f) << "the helmet's top at 1.8 m";
  EXPECT_GT(b.width(), 0.85f) << "arms held out from the body: wider than the 0.8 m capsule";
  EXPECT_LT(b.width(), 1.3f);
}

TEST(SoldierFigures, PosesMoveTheLimbsTheyShould) {
  // The lowest point of the boots ahead of the hips when walking; the
  // figure's top near the ground when lying; the rifle up when aiming.
  // The legs: the parts below the belt.
  auto legs = [](const Figure& f) {
    Figure below;
    for (const Part& p : f.parts)
      if (transformPoint(p.model, {}).y < -0.3f) below.parts.push_back(p);
    return extentOf(below);
  };
  const Box3 still = legs(soldier({}));
  const Box3 stride = legs(soldier({.walkPhase = kPi / 2, .stride = 1}));
  EXPECT_GT(stride.hi.z, still.hi.z + 0.1f) << "a leg swings forward";
  EXPECT_LT(stride.lo.z, still.lo.z - 0.1f) << "and the other back";

  const Box3 lying = extentOf(soldier({.fall = 1}));
  EXPECT_LT(lying.hi.y, -0.9f + 0.6f) << "lying down";
  EXPECT_LT(lying.lo.z, -1.4f) << "fallen backwards, the head away from where it faced";

  // The rifle is the last part group: compare the figures' highest reach ahead of the chest.
  auto rifleTop = [](const Figure& f) {
    float top = -1e9f;
    for (const Part& p : f.parts) {
      const Vec3 c = transformPoint(p.model, {});
      if (c.z > 0.45f) top = std::max(top, c.y);
    }
    return top;
  };
  EXPECT_GT(rifleTop(soldier({.aim = 1})), rifleTop(soldier({})) + 0.25f) << "aimed, the rifle is at the shoulder";
}

TEST(SoldierMotion, WalkingHitsShotsAndDeathDriveThePose) {
  SoldierMotion m;
  SoldierMotion::Seen s{{0, 0.9f, 0}, Quat::identity(), 100, 0, false, false, 0};
  SoldierPose p = m.update(s);
  EXPECT_EQ(p.stride, 0);
  for (int i = 1; i <= 30; ++i) {
    s.now = i / 60.0;
    s.position.z = 1.6f * static_cast<float>(s.now);  // patrol speed
    p = m.update(s);
  }
  EXPECT_GT(p.stride, 0.9f) << "walking at its patrol speed is a full stride";
  EXPECT_NE(p.walkPhase, 0);

  s.hitPoints = 80, s.shotsFired = 1, s.alerted = true, s.now += 1 / 60.0;
  p = m.update(s);
  EXPECT_GT(p.flinch, 0.9f);
  EXPECT_GT(p.kick, 0.8f);
  const SoldierPose frozen = m.update(s);  // no time passes: the pose holds
  EXPECT_EQ(frozen.flinch, p.flinch);
  EXPECT_EQ(frozen.stride, p.stride);
  for (int i = 0; i < 40; ++i) s.now += 1 / 60.0, p = m.update(s);
  EXPECT_EQ(p.flinch, 0) << "the flinch is over after " << SoldierMotion::kFlinchSeconds << " s";
  EXPECT_EQ(p.kick, 0);
  EXPECT_GT(p.aim, 0.99f) << "alerted, it aims";
  EXPECT_LT(p.stride, 0.1f) << "standing, the legs settle";

  // The kit lays the body down at once; the figure falls from where it stood.
  const Vec3 stood = s.position;
  s.limp = true, s.hitPoints = 0;
  s.rotation = Quat::angleAxis(-90, Vec3::right());
  s.position = stood - Vec3{0, 0.5f, 0};
  s.now += 1 / 60.0;
  p = m.update(s);
  EXPECT_LT(p.fall, 0.1f);
  EXPECT_EQ(m.position(), stood) << "drawn from the standing body";
  s.now += SoldierMotion::kFallSeconds;
  EXPECT_EQ(m.update(s).fall, 1);
}

TEST(SoldierMotion, ABodySeenFirstLyingIsDrawnLyingWhereItStood) {
  SoldierMotion m;
  const SoldierPose p = m.update({{3, 0.4f, 5}, Quat::angleAxis(-90, Vec3::right()), 0, 0, false, true, 10});
  EXPECT_EQ(p.fall, 1);
  EXPECT_NEAR(m.position().y, 0.9f, 1e-5f);
  const Vec3 up = m.rotation() * Vec3::up();
  EXPECT_NEAR(up.y, 1, 1e-4f) << "stood back up before it falls";
}

TEST(ShadowFrames, MapTheAreaAheadOfTheEyeAlongTheSun) {
  View v;
  v.eye = {10, 1.7f, 20};
  v.forward = {0, -0.3f, 1};
  const Vec3 sun = sunDirection();
  const ShadowFrame f = shadowFrameFor(v, sun, 32, 1024);
  auto clip = [&](Vec3 p) { return transformPoint(f.viewProj, p); };
  const Vec3 ahead = clip(v.eye + Vec3{0, 0, 32 * 0.6f});
  EXPECT_NEAR(ahead.x, 0, 2.0f / 1024 + 1e-4f) << "centred ahead, within a texel";
  EXPECT_NEAR(ahead.y, 0, 2.0f / 1024 + 1e-4f);
  // A caster and its shadow on the ground fall on the same texel; the
  // caster is nearer the sun.
  const Vec3 caster{12, 5, 30}, shadow = caster - sun * (5 / sun.y);
  EXPECT_NEAR(clip(caster).x, clip(shadow).x, 1e-4f);
  EXPECT_NEAR(clip(caster).y, clip(shadow).y, 1e-4f);
  EXPECT_LT(clip(caster).z, clip(shadow).z);
  const Vec3 across = Vec3{sun.z, 0, -sun.x}.normalized() * 31;
  EXPECT_GT(std::fabs(clip(ahead + across).x), 0.9f) << "the square reaches its radius";

  // Moving the eye a little shifts the map by whole texels only.
  View moved = v;
  moved.eye.x += 0.013f;
  const ShadowFrame g = shadowFrameFor(moved, sun, 32, 1024);
  const float texels = (transformPoint(g.viewProj, caster).x - clip(caster).x) * 512;
  EXPECT_NEAR(texels, std::round(texels), 1e-2f);
}

// Frames in order: where the map's square would be, whether anything is
// drawn, whether the map is drawn again, and the frame the view samples.
TEST(ShadowSchedules, DrawEveryOtherFrameAndAtOnceAfterAMove) {
  struct Step {
    float centreX;
    bool anything;
    bool redraw;
    float sampledX;
  };
  const Step steps[] = {
      {0, true, true, 0},       // the first map
      {0, true, false, 0},      // reused
      {0.5f, true, true, 0.5f},  // drawn again, the other frame
      {1.4f, true, false, 0.5f},  // moved within the reuse: the last map and its frame
      {1.4f, true, true, 1.4f},
      {4, true, true, 4},       // a fast turn: at once, though just drawn
      {4, false, false, 4},     // a menu: nothing to draw, nothing kept
      {4, true, true, 4},       // the level again: a new map, not the old one
  };
  ShadowSchedule schedule(1.5f);
  int n = 0;
  for (const Step& s : steps) {
    ShadowFrame wanted;
    wanted.centre = {s.centreX, 0, 0};
    const ShadowSchedule::Plan plan = schedule.next(wanted, s.anything);
    EXPECT_EQ(plan.redraw, s.redraw) << "frame " << n;
    EXPECT_FLOAT_EQ(plan.frame.centre.x, s.sampledX) << "frame " << n;
    ++n;
  }
}

struct Level {
  Material grass{"ground", {0.36f, 0.42f, 0.3f, 1}, "grass"};
  Material sea{"sea", {0.15f, 0.3f, 0.45f, 1}, "water0"};
  Material bricks{"bricks", {0.6f, 0.4f, 0.3f, 1}, "bricks"};
};

View farView() {
  View v;
  v.eye = {0, 1.7f, 0};
  v.forward = {0, 0, 1};
  v.farClip = 400;
  v.viewProj = Mat4::perspective(60, 16.0f / 9.0f, 0.1f, 400) * Mat4::view(v.eye, Quat::identity());
  return v;
}

TEST(Surroundings, CarryTheGroundOrTheWaterToTheHorizonWithTreesOutsideOnly) {
  Level l;
  Surroundings s;
  s.begin();
  s.note(MeshShape::Box, l.bricks, {0, 1.5f, 5}, {4, 3, 4}, Quat::identity());
  EXPECT_FALSE(s.found()) << "a house alone is no level";
  s.note(MeshShape::Box, l.grass, {0, -0.5f, 30}, {60, 1, 90}, Quat::identity());
  ASSERT_TRUE(s.found());
  EXPECT_FLOAT_EQ(s.horizonHeight(), 0);
  Figure f;
  s.emit(f, farView());
  ASSERT_FALSE(f.parts.empty());
  const Part& ground = f.parts.front();
  EXPECT_EQ(ground.mesh, MeshShape::Plane);
  EXPECT_EQ(ground.texture, "grass");
  EXPECT_LT(transformPoint(ground.model, {}).y, 0) << "under the level's own ground";
  // The far ground covers every point out to the far clip except the
  // level's own floor (x -30..30, z -15..75), under whose edges it reaches
  // a little way; its strips do not overlap and their texture continues.
  struct Spot {
    float x, z;
    int covered;
  };
  const Spot spots[] = {{0, 30, 0},     {-28, -13, 0},  {28, 73, 0},    {-29.5f, 30, 1}, {29.5f, 30, 1},
                        {0, -14.5f, 1}, {0, 74.5f, 1},  {-31, 30, 1},   {31, -16, 1},    {-399, -399, 1},
                        {399, 399, 1},  {0, 399, 1},    {399, 30, 1},   {-399, 30, 1},   {0, -399, 1}};
  std::vector<const Part*> strips;
  for (const Part& p : f.parts)
    if (p.mesh == MeshShape::Plane) strips.push_back(&p);
  for (const Spot& spot : spots) {
    int covering = 0;
    for (const Part* p : strips) {
      const Box3 b = extentOf(Figure{{*p}});
      covering += spot.x > b.lo.x && spot.x < b.hi.x && spot.z > b.lo.z && spot.z < b.hi.z;
    }
    EXPECT_EQ(covering, spot.covered) << "at " << spot.x << ", " << spot.z;
  }
  for (const Part* p : strips) {
    // A tile's texture coordinate at the strip's own middle, from its
    // world position: the same pattern as one plane would lay.
    const Vec3 c = transformPoint(p->model, {});
    const float u = p->uvOffset[0] - c.x / 2, v = p->uvOffset[1] - c.z / 2;
    EXPECT_NEAR(u, std::round(u), 1e-3f);
    EXPECT_NEAR(v, std::round(v), 1e-3f);
    EXPECT_TRUE(p->underlay);
  }
  int trees = 0;
  for (const Part& p : f.parts)
    if (p.mesh == ArtMesh::Cone && p.texture.empty()) {  // the hills are grass
      ++trees;
      const Vec3 c = transformPoint(p.model, {});
      EXPECT_TRUE(c.x < -30 || c.x > 30 || c.z < -15 || c.z > 75) << "a tree inside the level at " << c.x << ", " << c.z;
    }
  EXPECT_GT(trees, 0);

  s.begin();
  s.note(MeshShape::Box, l.grass, {0, -0.5f, 30}, {60, 1, 90}, Quat::identity());
  s.note(MeshShape::Plane, l.sea, {46, -1.5f, 25}, {32, 1, 90}, Quat::identity());
  EXPECT_FLOAT_EQ(s.horizonHeight(), -1.5f) << "a harbour's sea reaches the horizon";
  f.clear();
  s.emit(f, farView());
  EXPECT_EQ(f.parts.front().texture, "water0");
  for (const Part& p : f.parts) EXPECT_NE(p.mesh, MeshShape::Cylinder) << "no trees grow in the sea";
}

struct BuildingCase {
  const char* name;
  Vec3 size;
  const char* texture;
  bool building;
};

class Buildings : public ::testing::TestWithParam<BuildingCase> {};

TEST_P(Buildings, TallWideWallingBoxesAreBuildings) {
  const BuildingCase c = GetParam();
  const Material m{"m", Color::white(), c.texture};
  EXPECT_EQ(looksLikeBuilding(MeshShape::Box, m, c.size), c.building) << c.texture;
}

INSTANTIATE_TEST_SUITE_P(Boxes, Buildings,
                         ::testing::Values(BuildingCase{"barracks", {10, 3, 8}, "wood", true},
                                           BuildingCase{"depot", {5, 3, 6}, "concrete", true},
                                           BuildingCase{"fence", {60, 2.5f, 0.4f}, "wood", false},
                                           BuildingCase{"crate", {2, 1.2f, 1.5f}, "wood", false},
                                           BuildingCase{"ground", {60, 1, 90}, "grass", false},
                                           BuildingCase{"mountain", {30, 70, 200}, "rock", false},
                                           BuildingCase{"brick_hall", {15, 6, 25}, "bricks", true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(PropFigures, VehiclesStandOnRoundWheelsWithinTheirBox) {
  for (VehicleKind k : {VehicleKind::Car, VehicleKind::Wreck, VehicleKind::Truck}) {
    Figure f;
    const Vec3 size{2.5f, 2.2f, 6};
    vehicleFigure(f, Mat4::identity(), size, k, {0.3f, 0.36f, 0.25f, 1}, "metal");
    const Box3 b = extentOf(f);
    EXPECT_NEAR(b.lo.y, -size.y / 2, 0.01f) << "on its wheels";
    EXPECT_LE(b.hi.y, size.y / 2 + 0.01f);
    EXPECT_LE(b.hi.z, size.z / 2 + 0.1f);
    int wheels = 0;
    for (const Part& p : f.parts) {
      if (p.mesh != MeshShape::Cylinder || p.color.r > 0.2f) continue;
      ++wheels;
      const Vec3 across = transformPoint(p.model, {0, 0, 0.5f}) - transformPoint(p.model, {});
      const Vec3 up = transformPoint(p.model, {0.5f, 0, 0}) - transformPoint(p.model, {});
      EXPECT_NEAR(across.length(), up.length(), 1e-4f) << "a round wheel";
    }
    EXPECT_EQ(wheels, k == VehicleKind::Wreck ? 3 : 4);
  }
}

// Dressing fills the box its renderer gives, whichever way the box runs:
// a fence along z is a fence along z, not one across it.
TEST(PropFigures, DressingFillsItsBoxAndAFenceRunsAlongItsLongerSide) {
  struct Case {
    const char* what;
    Vec3 size;
    void (*make)(Figure&, Vec3);
  } cases[] = {
      {"crate", {1.2f, 1.2f, 1.2f}, [](Figure& f, Vec3 s) { crateFigure(f, Mat4::identity(), s); }},
      {"drum", {0.8f, 1.1f, 0.8f}, [](Figure& f, Vec3 s) { barrelFigure(f, Mat4::identity(), s, {0.6f, 0.2f, 0.1f, 1}); }},
      {"fence along x", {8, 1.1f, 0.1f}, [](Figure& f, Vec3 s) { fenceFigure(f, Mat4::identity(), s); }},
      {"fence along z", {0.1f, 1.1f, 8}, [](Figure& f, Vec3 s) { fenceFigure(f, Mat4::identity(), s); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Figure f;
    c.make(f, c.size);
    ASSERT_FALSE(f.parts.empty());
    const Box3 b = extentOf(f);
    EXPECT_NEAR(b.lo.y, -c.size.y / 2, 0.02f) << "stands on its foot";
    EXPECT_NEAR(b.hi.y, c.size.y / 2, 0.05f);
    // Within its box but for rims and battens a hair proud of it.
    EXPECT_NEAR(b.hi.x - b.lo.x, std::max(c.size.x, 0.12f), 0.1f);
    EXPECT_NEAR(b.hi.z - b.lo.z, std::max(c.size.z, 0.12f), 0.1f);
  }
}

}  // namespace
}  // namespace fl::window
