// What the window draws of the shooting and of the minimap, read back from
// its own picture: effects in the 3-D view while they last (and not through
// walls), the red flash of a hit, and the map's blips and arrow.
#include <gtest/gtest.h>

#include "platform/engine/Camera.h"
#include "platform/engine/Media.h"
#include "platform/kits/minimap/MapItem.h"
#include "platform/kits/minimap/MiniMap.h"
#include "platform/kits/shooter/ShotEffects.h"
#include "tests/window/WindowHarness.h"
#include "tests/window/XvfbDisplay.h"

namespace fl::window::test {
namespace {

using kits::ShotEffectKind;

constexpr Color kSky{0.1f, 0.12f, 0.14f, 1};

class ShotsAndMap : public ::testing::Test {
 protected:
  void SetUp() override {
    FL_NEED_DISPLAY();
    h = std::make_unique<WindowHarness>();
  }
  Engine& e() { return h->engine(); }
  // A camera at the origin looking along +z.
  void camera() { e().createObject("Camera").addComponent<Camera>().background = kSky; }
  // An effect that happens in the next frame.
  void effect(ShotEffectKind kind, Vec3 at) {
    // Stamped with the time the next frame will have, so that frame() catches the effect at its
    // very start and not already a frame old.
    kits::ShotEffects::of(e()).add(kind, at, e().time().time + fl::test::TestEngine::kFrame);
  }
  Pixmap frame() {
    h->frames(1);
    return h->picture();
  }
  std::unique_ptr<WindowHarness> h;
};

TEST_F(ShotsAndMap, MuzzleFlashShowsBrightForAMomentThenGoes) {
  camera();
  effect(ShotEffectKind::Muzzle, {0, 0, 1});
  const Pixmap lit = frame();
  ASSERT_EQ(h->window().effects().size(), 1u);
  EXPECT_GT(luma(h->at(lit, {640, 360})), 200) << "the flash is bright";
  // Halfway out: a quarter of its size at 1 m, tan 30 degrees to the screen's half-height.
  const float halfway = h->window().effects()[0].look.size / 4 * 1.732f * 360;
  const Rgba rim = h->at(lit, {640 + halfway, 360});
  EXPECT_GT(rim.r, rim.b + 20) << "and yellow towards its rim";
  // At a depth of 1 m, a metre covers 1.732 * 360, about 624 pixels. This point is 290 pixels off
  // the centre, or 0.47 m, and the flash must not reach that far.
  EXPECT_TRUE(near(h->at(lit, {640, 650}), kSky, 2)) << "and small";
  h->frames(5);
  EXPECT_TRUE(h->window().effects().empty());
  EXPECT_TRUE(near(h->at(h->picture(), {640, 360}), kSky, 2)) << "gone a tenth of a second later";
}

TEST_F(ShotsAndMap, BloodIsRedAndDustGrey) {
  camera();
  effect(ShotEffectKind::Blood, {0, 0, 1});
  effect(ShotEffectKind::Impact, {0.5f, 0, 1.5f});
  const Pixmap p = frame();
  ASSERT_EQ(h->window().effects().size(), 2u);
  // Blood lies straight ahead. Dust at x 0.5 and depth 1.5 lands 0.333 * 1.732 * 360, about 208
  // pixels, right of the centre, near x = 848.
  const Rgba blood = h->at(p, {640, 360}), dust = h->at(p, {640 + 0.5f / 1.5f * 1.732f * 360, 360});  // tan 30 degrees
  EXPECT_GT(blood.r, blood.g + 60) << "red over the dark background";
  EXPECT_GT(luma(dust), luma(h->at(p, {640, 600})) + 40) << "a light puff";
  EXPECT_LT(std::abs(dust.r - dust.g), 20) << "grey";
}

TEST_F(ShotsAndMap, WallsHideTheEffectsBehindThem) {
  camera();
  GameObject& wall = e().createObject("Wall");
  wall.setPosition({0, 0, 3});
  auto& r = wall.addComponent<Renderer>();
  r.size = {0.4f, 0.4f, 0.2f};  // 80 pixels across
  r.material().color = {0.1f, 0.2f, 0.9f, 1};
  h->frames(1);
  // Taken while no effect exists, so that an equal pixel later shows the wall covering the blast
  // completely, without a tint.
  const Rgba before = h->at(h->picture(), {640, 360});
  effect(ShotEffectKind::Blast, {0, 0, 6});
  h->frames(5);  // grown to about 3 m across
  const Pixmap p = frame();
  ASSERT_EQ(h->window().effects().size(), 1u) << "the blast is showing";
  EXPECT_EQ(h->at(p, {640, 360}), before) << "but not through the wall";
  // 60 pixels off the centre is just outside the wall, which reaches about 40, and well inside the
  // blast: a radius of 1.5 m at depth 6 is about 156 pixels.
  EXPECT_GT(h->at(p, {640, 420}).r, 150) << "its fire shows around the wall";
}

TEST_F(ShotsAndMap, HitFlashReddensTheEdgesAndFades) {
  camera();
  effect(ShotEffectKind::PlayerHit, {0, 0, 0});
  const Pixmap hit = frame();
  EXPECT_GT(h->window().hitFlash().a, 0.3f);
  const Rgba corner = h->at(hit, {4, 4}), middle = h->at(hit, {640, 360});
  EXPECT_GT(corner.r, corner.g + 60) << "red at the edges";
  EXPECT_TRUE(near(middle, kSky, 6)) << "the middle stays clear";
  // 24 more frames at 60 a second make the 0.4 s. The alpha must then be exactly 0, not merely
  // small.
  h->frames(24);
  EXPECT_EQ(h->window().hitFlash().a, 0);
  EXPECT_TRUE(near(h->at(h->picture(), {4, 4}), kSky, 2)) << "gone after 0.4 s";
}

TEST_F(ShotsAndMap, NoCameraNoEffects) {
  effect(ShotEffectKind::Blast, {0, 0, 5});
  effect(ShotEffectKind::PlayerHit, {0, 0, 0});
  const Pixmap p = frame();
  EXPECT_TRUE(h->window().effects().empty());
  EXPECT_EQ(distinctColours(p), 1u) << "a menu shows no flash";
}

TEST_F(ShotsAndMap, MiniMapDrawsEachBlipInItsColourAroundThePlayersArrow) {
  GameObject& frameObject = e().createObject("MiniMap");
  frameObject.setPosition({1150, 560, 0});
  auto& img = frameObject.addComponent<Image>();
  img.sprite.name = "minimap_frame";
  img.size = {200, 200};
  img.layer = 3;
  img.color = {1, 1, 1, 0.7f};
  frameObject.addComponent<kits::MiniMap>().range = 60;
  GameObject& player = e().createObject("Player");
  // The player stays at the origin, unturned, so each item's position is also its offset from the
  // player: +z goes up on the map and -x to the left.
  player.setTag("Player");
  auto item = [&](const char* name, Vec3 at, kits::MapIcon kind) {
    GameObject& o = e().createObject(name);
    o.setPosition(at);
    o.addComponent<kits::MapItem>().kind = kind;
  };
  item("Enemy", {0, 0, 30}, kits::MapIcon::Enemy);
  item("Medkit", {-40, 0, 0}, kits::MapIcon::Pickup);
  item("Goal", {20, 0, -20}, kits::MapIcon::Objective);
  const Pixmap p = frame();

  // Collects the widgets again to learn where the marks are. No frame may run between the picture
  // and this call, or the two could differ. map points into items, so items has to outlive it.
  const std::vector<UiItem> items = collectUi(e(), {});
  const UiItem* map = nullptr;
  for (const UiItem& it : items)
    if (it.kind == UiItem::Kind::Map) map = &it;
  ASSERT_NE(map, nullptr) << "the map's blips are not drawn";
  ASSERT_EQ(map->map.marks.size(), 3u);
  for (const MapMark& m : map->map.marks) {
    SCOPED_TRACE(std::to_string(m.at.x) + "," + std::to_string(m.at.y));
    EXPECT_TRUE(near(h->at(p, m.at), m.colour, 10)) << "the blip is not in its kind's colour";
  }
  // Marks follow the order of creation: enemy, medkit, goal. The map's middle is (1150, 560), so
  // the enemy must be more than 40 pixels above it and the medkit more than 50 to its left.
  EXPECT_GT(map->map.marks[0].at.y, 600) << "ahead is up";
  EXPECT_LT(map->map.marks[1].at.x, 1100) << "the medkit on the left";
  EXPECT_GT(luma(h->at(p, {1150, 562})), 230) << "the player's arrow in the middle";
  // 70 pixels left of the middle and 80 above it: inside the 200-pixel square, in the quarter
  // where no item lies, so only the map's ground is read.
  const Rgba ground = h->at(p, {1080, 640});
  EXPECT_LT(luma(ground), luma(h->at(p, {640, 360}))) << "the map's ground is darker than the screen around";
}

}  // namespace
}  // namespace fl::window::test
