// The shared scene parts of the control layout: the customization panel's
// pictures and the gameplay HUD's touch controls, loaded as a scene that
// includes them the way the menu and gameplay scenes do.
#include <gtest/gtest.h>

#include "controls/LayoutControl.h"
#include "core/StoreKeys.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Widgets.h"
#include "platform/kits/touch/TouchButton.h"
#include "platform/kits/touch/TouchStick.h"
#include "tests/support/TestEngine.h"

namespace fl::test {
namespace {

// Loads both shared parts into one scene, so each control is there twice: as a picture in the
// panel and as the real touch control in the HUD. Both work on the same store, as in the tests
// built in code.
class LayoutScenes : public ::testing::Test {
 protected:
  void SetUp() override {
    t->scenes().addSceneText("Layout", R"({"name": "Layout", "objects": [
        {"name": "Hud", "children": [{"include": "parts/TouchControls.json"}]},
        {"name": "customizationPanel", "children": [{"include": "parts/CustomizationPanel.json"}]}]})");
    // Loading must succeed for any test to mean something, so a failure stops here and prints the
    // engine's errors. The step after it lets the behaviours start before a test looks at them.
    ASSERT_TRUE(t->scenes().loadNow("Layout")) << ::testing::PrintToString(t.errors());
    t.step();
  }
  // Throws on an unknown id, so a renamed object fails the test by name instead of through an
  // empty reference.
  GameObject& byId(const std::string& id) {
    Ref<GameObject> o = t->scenes().objectById(id);
    if (!o) throw std::logic_error("no object " + id);
    return *o;
  }
  static std::string name(const keys::ControlKeys& k) { return std::string(k.name); }
  // Press and release are queued together and delivered within a single frame.
  void tap(Vec2 at) {
    t->input().queuePointer({0, PointerPhase::Down, at});
    t->input().queuePointer({0, PointerPhase::Up, at});
    t.step();
  }

  TestEngine t{gameScenes()};
};

TEST_F(LayoutScenes, EveryControlHasItsPictureAndItsTouchControlPlacingThemselves) {
  for (const keys::ControlKeys& k : keys::Controls) {
    SCOPED_TRACE(name(k));
    GameObject& picture = byId("cust_" + name(k));
    auto* editor = dynamic_cast<LayoutControl*>(picture.getComponent(name(k) + "_Drag"));
    ASSERT_NE(editor, nullptr);
    // Each behaviour must control the object it sits on; a reference to another control would load
    // without complaint and move the wrong one.
    EXPECT_EQ(editor->controlled.get(), &picture);
    EXPECT_NE(picture.getComponent<Image>(), nullptr);

    GameObject& control = byId("touch_" + name(k));
    auto* applier = dynamic_cast<LayoutControl*>(control.getComponent(name(k) + "_Drop"));
    ASSERT_NE(applier, nullptr);
    EXPECT_EQ(applier->controlled.get(), &control);
    auto* button = control.getComponent<kits::TouchButton>();
    auto* stick = control.getComponent<kits::TouchStick>();
    // A control is either a button or a stick, and whichever it is must carry the name its layout
    // keys use.
    ASSERT_TRUE(button || stick);
    EXPECT_EQ(button ? button->control : stick->control, name(k));
    // The editor shows the same default layout the HUD uses.
    EXPECT_EQ(picture.position(), control.position());
  }
}

TEST_F(LayoutScenes, DefaultLayoutFitsA1280By720ScreenWithoutOverlaps) {
  std::vector<std::pair<std::string, std::array<float, 4>>> rects;
  for (const keys::ControlKeys& k : keys::Controls) {
    // The rectangle holds the lower x, lower y, upper x and upper y, in that order.
    auto r = byId("touch_" + name(k)).getComponent<Image>()->rect();
    EXPECT_GE(r[0], 0) << name(k);
    EXPECT_GE(r[1], 0) << name(k);
    EXPECT_LE(r[2], 1280) << name(k);
    EXPECT_LE(r[3], 720) << name(k);
    rects.emplace_back(name(k), r);
  }
  for (size_t i = 0; i < rects.size(); ++i)
    for (size_t j = i + 1; j < rects.size(); ++j) {
      const auto& a = rects[i].second;
      const auto& b = rects[j].second;
      // Two rectangles are apart if one ends before the other begins on either axis. Sharing an
      // edge is allowed: one ending at x 200 and another starting at 200 do not overlap.
      bool apart = a[2] <= b[0] || b[2] <= a[0] || a[3] <= b[1] || b[3] <= a[1];
      EXPECT_TRUE(apart) << rects[i].first << " overlaps " << rects[j].first;
    }
}

TEST_F(LayoutScenes, FingerDragsAPictureAndTheResetButtonBringsTheLayoutBack) {
  GameObject& firePicture = byId("cust_Fire");
  GameObject& fire = byId("touch_Fire");
  // Taken from the HUD control but used for the picture too, as both have the same default
  // position.
  const Vec3 home = fire.position();
  // Pressed 40 right of the centre and 30 below it. The offset is not kept: after the move the
  // centre is at the finger, (640, 500), not at (600, 530).
  t->input().queuePointer({0, PointerPhase::Down, {home.x + 40, home.y - 30}});
  t.step();
  t->input().queuePointer({0, PointerPhase::Move, {640, 500}});
  t.step();
  t->input().queuePointer({0, PointerPhase::Up, {640, 500}});
  t.step();
  EXPECT_EQ(t->store().getString("Customized1"), "true");
  EXPECT_FLOAT_EQ(t->store().getFloat("FireX"), 640);
  EXPECT_FLOAT_EQ(t->store().getFloat("FireY"), 500);
  EXPECT_EQ(firePicture.position(), (Vec3{640, 500, 0}));
  // The finger moved only the picture; the HUD control got here through the store, by way of its
  // applier.
  EXPECT_EQ(fire.position(), (Vec3{640, 500, 0}));

  auto* resetButton = byId("cust_layout").findChild("ResetLayout");
  ASSERT_NE(resetButton, nullptr);
  Vec3 at = resetButton->position();
  tap({at.x, at.y});
  // One more frame after the tap, so that both families have taken up the emptied store before the
  // positions are compared.
  t.step();
  EXPECT_FALSE(t->store().has("Customized1"));
  EXPECT_FALSE(t->store().has("FireX"));
  EXPECT_EQ(firePicture.position(), home);
  EXPECT_EQ(fire.position(), home);
  EXPECT_TRUE(t.errors().empty()) << ::testing::PrintToString(t.errors());
}

TEST_F(LayoutScenes, FingerOnARealControlPressesItAndMovesNothing) {
  GameObject* panel = t->findByPath("customizationPanel");
  ASSERT_NE(panel, nullptr);
  // The panel's pictures lie at the same places as the real controls, so it has to be closed for
  // the touch to reach the button.
  panel->setActive(false);
  GameObject& jump = byId("touch_Jump");
  const Vec3 home = jump.position();
  t->input().queuePointer({0, PointerPhase::Down, {home.x, home.y}});
  t.step();
  // Read right after the frame that delivered the press, before the next step moves the finger on.
  EXPECT_TRUE(jump.getComponent<kits::TouchButton>()->wentDown());
  t->input().queuePointer({0, PointerPhase::Move, {home.x - 200, home.y + 100}});
  t.step();
  EXPECT_EQ(jump.position(), home);
  // Customized6 is Jump's flag. Its absence shows that sliding the finger 200 away was not taken
  // as a layout drag.
  EXPECT_FALSE(t->store().has("Customized6"));
}

}  // namespace
}  // namespace fl::test
