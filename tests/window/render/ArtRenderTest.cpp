// What the 3-D art looks like on screen: a soldier's silhouette against a
// capsule's, the sun's shadow on the ground, the ground reaching the
// horizon and the sky above it, read back from the window's picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Media.h"
#include "platform/kits/shooter/EnemySoldier.h"
#include "platform/kits/shooter/SoldierDamage.h"
#include "tests/window/WindowHarness.h"
#include "tests/window/XvfbDisplay.h"

namespace fl::window::test {
namespace {

class ArtRender : public ::testing::Test {
 protected:
  void SetUp() override {
    FL_NEED_DISPLAY();
    h = std::make_unique<WindowHarness>();
  }
  Engine& e() { return h->engine(); }

  Camera& camera(Vec3 at, Quat turn) {
    GameObject& o = e().createObject("Camera");
    o.setPosition(at);
    o.setRotation(turn);
    auto& c = o.addComponent<Camera>();
    c.background = {0.55f, 0.7f, 0.85f, 1};
    return c;
  }

  Renderer& box(const std::string& name, Vec3 at, Vec3 size, Color color, std::string texture = "") {
    GameObject& o = e().createObject(name);
    o.setPosition(at);
    auto& r = o.addComponent<Renderer>();
    r.size = size;
    r.material().color = color;
    r.material().texture = std::move(texture);
    return r;
  }

  // A screen point (bottom-left origin) of a world point, as the camera sees it.
  Vec2 screenOf(const Camera& c, Vec3 world) {
    const View v = viewOf(c, 1280.0f / 720.0f);
    const Mat4& m = v.viewProj;
    const float x = m.at(0, 0) * world.x + m.at(0, 1) * world.y + m.at(0, 2) * world.z + m.at(0, 3);
    const float y = m.at(1, 0) * world.x + m.at(1, 1) * world.y + m.at(1, 2) * world.z + m.at(1, 3);
    const float w = m.at(3, 0) * world.x + m.at(3, 1) * world.y + m.at(3, 2) * world.z + m.at(3, 3);
    return {(x / w * 0.5f + 0.5f) * 1280, (y / w * 0.5f + 0.5f) * 720};
  }

  std::unique_ptr<WindowHarness> h;
};

// The widest row of pixels that differ from the empty scene's, and whether
// some row has the empty scene showing between two drawn stretches.
struct Silhouette {
  int widest = 0;
  bool gap = false;
};

Silhouette silhouetteOf(const Pixmap& empty, const Pixmap& drawn) {
  Silhouette s;
  for (int y = 0; y < drawn.height; ++y) {
    int first = -1, last = -1, runs = 0;
    bool inside = false;
    for (int x = 0; x < drawn.width; ++x) {
      const Rgba a = empty.at(x, y), b = drawn.at(x, y);
      const bool differs = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24;
      if (differs) {
        if (first < 0) first = x;
        last = x;
        if (!inside) ++runs;
      }
      inside = differs;
    }
    if (first >= 0) s.widest = std::max(s.widest, last - first + 1);
    s.gap = s.gap || runs >= 2;
  }
  return s;
}

TEST_F(ArtRender, SoldierSilhouetteIsWiderThanItsCapsuleWithLegsApart) {
  // Face to face at 4 m: the soldier turned towards the camera.
  camera({0, 0, -4}, Quat::identity());
  h->frames(1);
  const Pixmap empty = h->picture();

  GameObject& soldier = e().createObject("Soldier");
  soldier.setRotation(Quat::angleAxis(180, Vec3::up()));
  soldier.addComponent<kits::SoldierDamage>();
  soldier.addComponent<kits::EnemySoldier>();
  Renderer& body = soldier.addComponent<Renderer>();
  body.mesh = MeshShape::Capsule;
  body.size = {0.8f, 1.8f, 0.8f};
  body.material().color = {0.35f, 0.4f, 0.25f, 1};
  h->frames(2);
  const Pixmap drawnSoldier = h->picture();
  h->save(drawnSoldier, "soldier_front");
  const Silhouette s = silhouetteOf(empty, drawnSoldier);

  // The same renderer on a plain object: the capsule the soldier used to be.
  GameObject& plain = e().createObject("Capsule");
  Renderer& capsule = plain.addComponent<Renderer>();
  capsule.mesh = MeshShape::Capsule;
  capsule.size = body.size;
  capsule.material().color = body.material().color;
  soldier.setActive(false);
  h->frames(1);
  const Silhouette c = silhouetteOf(empty, h->picture());

  ASSERT_GT(c.widest, 50) << "the capsule is drawn";
  EXPECT_GT(s.widest, c.widest * 11 / 10) << "arms and rifle reach out past the body";
  EXPECT_TRUE(s.gap) << "the legs stand apart";
  EXPECT_FALSE(c.gap);
}

TEST_F(ArtRender, ShadowOnTheGroundIsDarkerThanTheLitGroundBesideIt) {
  Camera& cam = camera({0, 12, -1}, Quat::euler(75, 0, 0));
  box("Ground", {0, -0.5f, 5}, {40, 1, 40}, {0.6f, 0.6f, 0.6f, 1});
  box("Block", {0, 2.5f, 5}, {1.5f, 1.5f, 1.5f}, {0.8f, 0.2f, 0.2f, 1});
  h->frames(2);
  const Pixmap p = h->picture();
  h->save(p, "shadow");
  // The block's shadow lies where the sunlight through its middle meets the
  // ground; the lit ground is as far to the other side, across the light.
  const Vec3 sun = sunDirection();
  const Vec3 shadow = Vec3{0, 2.5f, 5} - sun * (2.5f / sun.y);
  const Vec3 across = Vec3{-sun.z, 0, sun.x}.normalized() * 3;
  const int dark = luma(h->at(p, screenOf(cam, shadow)));
  const int lit = luma(h->at(p, screenOf(cam, shadow + across)));
  const int litOther = luma(h->at(p, screenOf(cam, shadow - across)));
  EXPECT_LT(dark, lit * 3 / 4) << "shadow " << dark << " against lit ground " << lit;
  EXPECT_LT(dark, litOther * 3 / 4);
  EXPECT_GT(dark, 20) << "the shadow keeps the sky's light";
}

TEST_F(ArtRender, GroundReachesTheHorizonAndTheSkyDeepensAboveIt) {
  // Looking level across a 60 m field: without scenery its far edge
  // would show the background below the horizon.
  Camera& cam = camera({0, 1.7f, 0}, Quat::identity());
  cam.farClip = 400;
  box("Ground", {0, -0.5f, 0}, {60, 1, 60}, {0.36f, 0.42f, 0.3f, 1}, "grass");
  h->frames(1);
  const Pixmap p = h->picture();
  h->save(p, "horizon");
  const Color bg = cam.background;
  // Just below the horizon, far beyond the field's edge, on both sides.
  for (float x : {100.0f, 640.0f, 1180.0f}) {
    const Rgba below = h->at(p, {x, 340});
    EXPECT_FALSE(near(below, bg, 6)) << "void below the horizon at x " << x;
  }
  // Medians along a row, so a cloud passing does not decide it.
  auto rowMedian = [&](float y, auto value) {
    std::vector<int> v;
    for (float x = 0; x < 1280; x += 16) v.push_back(value(h->at(p, {x, y})));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  auto brightness = [](Rgba c) { return luma(c); };
  auto blueness = [](Rgba c) { return c.b - c.r; };
  // The horizon's colour is the camera's background.
  const Rgba horizon{static_cast<uint8_t>(bg.r * 255), static_cast<uint8_t>(bg.g * 255), static_cast<uint8_t>(bg.b * 255),
                     255};
  EXPECT_LT(rowMedian(710, brightness), luma(horizon)) << "the sky is deeper overhead than at the horizon";
  EXPECT_GT(rowMedian(710, blueness), blueness(horizon)) << "and bluer";
}

}  // namespace
}  // namespace fl::window::test
