// What the two passes take from the engine each frame, without a window:
// the widgets in draw order with their states, and the renderers batched
// and culled.
#include <gtest/gtest.h>

#include "app/window/render/UiScene.h"
#include "app/window/render/WorldScene.h"
#include "platform/engine/Camera.h"
#include "tests/support/TestEngine.h"

namespace fl::window {
namespace {

class UiLists : public ::testing::Test {
 protected:
  Image& image(const std::string& name, int layer = 0, GameObject* parent = nullptr) {
    GameObject& o = t->createObject(name, parent);
    auto& img = o.addComponent<Image>();
    img.layer = layer;
    img.sprite.name = "btn_play";
    return img;
  }
  std::vector<std::string> order(const HeldObjects& held = {}) {
    std::vector<std::string> out;
    for (const UiItem& it : collectUi(*t, held)) out.push_back(it.widget->gameObject().name());
    return out;
  }
  fl::test::TestEngine t;
};

// Top is created before B, but its layer 5 puts it after everything in layer 0. Within layer 0 the
// scene order stays: A, its child, then B.
TEST_F(UiLists, LayerFirstThenSceneOrderParentsBeforeChildren) {
  Image& a = image("A");
  image("Child", 0, &a.gameObject());
  image("Top", 5);
  image("B");
  EXPECT_EQ(order(), (std::vector<std::string>{"A", "Child", "B", "Top"}));
}

// Each object but the first is dropped for a reason of its own. A width of 0 is enough for Flat
// although its height is 40, and the label goes because its text is never set.
TEST_F(UiLists, InactiveDisabledInvisibleAndEmptyAreLeftOut) {
  image("Shown");
  image("Inactive").gameObject().setActive(false);
  image("Disabled").setEnabled(false);
  image("Clear").color.a = 0;
  image("Flat").size = {0, 40};
  GameObject& label = t->createObject("EmptyText");
  label.addComponent<Text>();
  EXPECT_EQ(order(), (std::vector<std::string>{"Shown"}));
}

// The images are alike and share a layer, so they come in creation order: 0 held, 1 off, 2 plain.
// The plain button is the yardstick for both: the held one must have less green, the one switched
// off less alpha.
TEST_F(UiLists, HeldButtonIsPressedAndDarkerAndAButtonOffIsGreyed) {
  Image& held = image("Held");
  held.gameObject().addComponent<Button>();
  Image& off = image("Off");
  off.gameObject().addComponent<Button>().interactable = false;
  Image& plain = image("Plain");
  plain.gameObject().addComponent<Button>();
  const auto items = collectUi(*t, {&held.gameObject()});
  ASSERT_EQ(items.size(), 3u);
  EXPECT_TRUE(items[0].pressed);
  EXPECT_FALSE(items[2].pressed);
  EXPECT_LT(items[0].style.top.g, items[2].style.top.g);
  EXPECT_TRUE(items[1].disabled);
  EXPECT_LT(items[1].style.top.a, items[2].style.top.a);
}

TEST_F(UiLists, TextTakesItsObjectsScale) {
  GameObject& o = t->createObject("Label");
  o.setLocalScale({0.8f, 0.8f, 1});
  auto& text = o.addComponent<Text>();
  text.text = "LOCKED";
  const auto items = collectUi(*t, {});
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].kind, UiItem::Kind::Label);
  EXPECT_FLOAT_EQ(items[0].scale, 0.8f);
}

TEST(ClockFace, WholeSecondsShowAsMinutesAndSeconds) {
  // 291 is 4 * 60 + 51, hence 4:51; minutes are not padded, seconds fill two digits. Negative
  // counts show as 0:00. Text that is not a whole number comes back unchanged, as do digits too
  // long for an integer.
  const std::pair<const char*, const char*> cases[] = {
      {"291", "4:51"}, {"300", "5:00"}, {"59", "0:59"}, {"60", "1:00"}, {"5", "0:05"}, {"0", "0:00"},
      {"-1", "0:00"},  // the frame the level is lost
      {"", ""},        {"12a", "12a"}, {"4:51", "4:51"}, {"1.5", "1.5"}, {"99999999999999999999", "99999999999999999999"}};
  for (const auto& [seconds, face] : cases) EXPECT_EQ(clockFace(seconds), face) << '"' << seconds << '"';
}

TEST_F(UiLists, AClockLabelShowsItsSecondsAsMinutesAndSecondsButKeepsItsText) {
  auto& clock = t->createObject("Clock").addComponent<Text>();
  clock.text = "291";
  clock.clock = true;
  auto& plain = t->createObject("Count").addComponent<Text>();
  plain.text = "291";
  const auto items = collectUi(*t, {});
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].text, "4:51");
  EXPECT_EQ(items[1].text, "291");
  EXPECT_EQ(clock.text, "291");
}

TEST_F(UiLists, ACaptionSitsOverItsLabelOnlyWhileTheLabelShowsSomething) {
  auto& count = t->createObject("EnemiesLeft").addComponent<Text>();
  count.caption = "ENEMIES LEFT";
  count.size = {160, 40};
  EXPECT_TRUE(collectUi(*t, {}).empty()) << "a caption over an empty label";
  count.text = "2/4";
  const auto items = collectUi(*t, {});
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].text, "ENEMIES LEFT");
  EXPECT_EQ(items[1].text, "2/4");
  EXPECT_LT(items[0].fontSize, items[1].fontSize);
  // rect[1] is the lower edge and rect[3] the upper, with y growing upwards. The caption may
  // overlap the label's upper half but has to stay above its middle.
  EXPECT_GT(items[0].rect[3], items[1].rect[3]) << "the caption stands over the label";
  EXPECT_GT(items[0].rect[1], (items[1].rect[1] + items[1].rect[3]) / 2) << "the caption covers the label's middle";
}

class WorldLists : public ::testing::Test {
 protected:
  Renderer& box(const std::string& name, Vec3 at) {
    GameObject& o = t->createObject(name);
    o.setPosition(at);
    return o.addComponent<Renderer>();
  }
  // Adds a new camera object on each call, so a test calls it once. Left unmoved, the camera
  // stands at the origin and looks along +z, which makes an object's z its depth.
  View view() {
    GameObject& o = t->createObject("Camera");
    return viewOf(o.addComponent<Camera>(), 16.0f / 9.0f);
  }
  fl::test::TestEngine t;
};

// Far and Near share a key. Ball, Brick and Glass each differ from it in one part (mesh, texture,
// transparency), so five objects make four batches.
TEST_F(WorldLists, BatchesByMeshTextureAndTransparencyNearestFirst) {
  box("Far", {0, 0, 20});
  box("Near", {0, 0, 5});
  box("Ball", {1, 0, 6}).mesh = MeshShape::Sphere;
  box("Brick", {-1, 0, 6}).material().texture = "bricks";
  box("Glass", {0, 1, 6}).material().color.a = 0.5f;
  WorldScene w;
  w.collect(*t, view());
  EXPECT_EQ(w.drawn(), 5u);
  const auto& b = w.batches();
  ASSERT_EQ(b.at(BatchKey{MeshShape::Box, "", false}).size(), 2u);
  // Element 14 of the matrix is the z of the position. 5 is Near, created after Far, so the batch
  // is sorted by depth.
  EXPECT_FLOAT_EQ(b.at(BatchKey{MeshShape::Box, "", false})[0].model.m[14], 5) << "nearest first";
  EXPECT_EQ(b.at(BatchKey{MeshShape::Sphere, "", false}).size(), 1u);
  EXPECT_EQ(b.at(BatchKey{MeshShape::Box, "bricks", false}).size(), 1u);
  EXPECT_EQ(b.at(BatchKey{MeshShape::Box, "", true}).size(), 1u);
}

TEST_F(WorldLists, DrawOpaqueBatchesNearToFarThenFloorsThenSeeThroughOnes) {
  box("Far", {0, 0, 20});
  box("Ball", {1, 0, 5}).mesh = MeshShape::Sphere;
  box("Brick", {-1, 0, 10}).material().texture = "bricks";
  box("Glass", {0, 1, 3}).material().color.a = 0.5f;
  Renderer& floor = box("Floor", {0, -0.5f, 30});
  floor.size = {100, 1, 100};
  floor.material().texture = "grass";
  WorldScene w;
  w.collect(*t, view());
  const auto& order = w.drawOrder();
  // Keys are compared with < alone, so two are equal when neither is less. A key that is not found
  // fails the test and gives -1.
  const auto at = [&](const BatchKey& k) {
    for (size_t i = 0; i < order.size(); ++i)
      if (!(order[i]->first < k) && !(k < order[i]->first)) return static_cast<int>(i);
    ADD_FAILURE() << "no batch of " << k.texture;
    return -1;
  };
  // The expected order is ball, bricks, plain box, floor, glass. The first three go by depth: 5,
  // 10 and 20. The floor's key ends in true, which keeps it apart from other boxes, and glass at
  // depth 3 still waits for everything opaque.
  const int ball = at({MeshShape::Sphere, "", false}), brick = at({MeshShape::Box, "bricks", false}),
            far = at({MeshShape::Box, "", false}), ground = at({MeshShape::Box, "grass", false, SurfaceStyle::Plain, true}),
            glass = at({MeshShape::Box, "", true});
  EXPECT_LT(ball, brick);
  EXPECT_LT(brick, far);
  EXPECT_LT(far, ground) << "floors after what stands on them";
  EXPECT_EQ(glass, static_cast<int>(order.size()) - 1) << "see-through last, though nearest";
  for (const WorldScene::Batch* b : order) EXPECT_FALSE(b->second.empty());
}

// Behind, Beyond and Aside are the three culled. Hidden and Off stand in plain view, yet count as
// neither drawn nor culled.
TEST_F(WorldLists, WhatTheCameraCannotSeeIsCulledAndHiddenRenderersAreSkipped) {
  box("Behind", {0, 0, -5});
  box("Beyond", {0, 0, 900});
  box("Aside", {100, 0, 5});
  box("Hidden", {0, 0, 5}).visible = false;
  box("Off", {0, 0, 5}).setEnabled(false);
  // Centred at x = 20 and 40 wide, it spans x from 0 to 40. Its centre is out of view but its left
  // end is not, so culling has to go by extent, not by position.
  Renderer& big = box("BigAside", {20, 0, 5});
  big.size = {40, 1, 1};  // reaches into view
  WorldScene w;
  w.collect(*t, view());
  EXPECT_EQ(w.drawn(), 1u);
  EXPECT_EQ(w.culled(), 3u);
}

TEST_F(WorldLists, InstanceScaleIsSizeTimesObjectScale) {
  Renderer& r = box("Wall", {0, 0, 5});
  r.size = {4, 2, 1};
  r.gameObject().setLocalScale({2, 1, 1});
  WorldScene w;
  w.collect(*t, view());
  // Without rotation the scale sits on the diagonal, elements 0, 5 and 10: 4 * 2 = 8, 2 * 1 = 2, 1
  // * 1 = 1.
  const Mat4& m = w.batches().at(BatchKey{MeshShape::Box, "", false})[0].model;
  EXPECT_FLOAT_EQ(m.m[0], 8);
  EXPECT_FLOAT_EQ(m.m[5], 2);
  EXPECT_FLOAT_EQ(m.m[10], 1);
}

}  // namespace
}  // namespace fl::window
