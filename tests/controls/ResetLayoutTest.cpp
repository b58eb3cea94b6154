/*
 * Checks that a press of the reset button takes the saved layout out of the store and returns
 * pictures and controls to their scene places, while other saved values stay. The fixture binds a
 * button to the reset component on the panel that also holds the editor pictures; the applier
 * controls are built apart from it. The tests drag pictures to fill the store, press the button,
 * and step the engine before they look at positions.
 */
#include <gtest/gtest.h>

#include "controls/ResetLayout.h"
#include "tests/controls/LayoutFixture.h"

namespace fl::test {
namespace {

class ResetLayoutButton : public ::testing::Test {
 protected:
  void SetUp() override {
    // The panel is created inactive and switched on only once the reset component and the button's
    // binding are in place.
    GameObject& panel = t.object("CustomizationContent", nullptr, false);
    auto& reset = t.add<ResetLayout>(panel);
    GameObject& buttonObject = t.object("ResetLayout", &panel);
    button = &t.add<Button>(buttonObject);
    button->onClick.push_back({Ref<Component>(&reset), "btn_Reset", {}});
    panel.setActive(true);
    pictures = buildAll(t, kEditor, &panel);
    controls = buildAll(t, kApplier);
    t.step();
  }
  store::Store& store() { return t->store(); }

  TestEngine t;
  Button* button = nullptr;
  std::vector<BuiltControl> pictures, controls;
};

TEST_F(ResetLayoutButton, ForgetsOnlyTheLayoutAndPutsEveryControlBack) {
  store().setInt("score", 500);
  store().setInt("Ak47", 1);
  store().setString("removeAds", "kept");
  for (size_t i : {0u, 5u, 6u}) {
    // For 0, 5 and 6 this gives x 40, 240 and 280, so no two controls share a place; the 240 is
    // checked below.
    t->input().queueDrag(pictures[i].object->handle(), {40.0f * static_cast<float>(i + 1), 600});
    t.step();
  }
  ASSERT_EQ(controls[5].object->position(), (Vec3{240, 600, 0}));
  store().setFloat("GernadeX", 77);  // a stray coordinate without its flag goes too

  ASSERT_TRUE(button->press());
  t.step(3);
  for (const keys::ControlKeys& k : keys::Controls)
    for (std::string_view key : {k.flag, k.x, k.y, k.z}) EXPECT_FALSE(store().has(key)) << key;
  EXPECT_EQ(store().getInt("score"), 500);
  EXPECT_EQ(store().getInt("Ak47"), 1);
  EXPECT_EQ(store().getString("removeAds"), "kept");
  for (size_t i = 0; i < keys::Controls.size(); ++i) {
    SCOPED_TRACE(std::string(keys::Controls[i].name));
    EXPECT_EQ(pictures[i].object->position(), pictures[i].scenePosition);
    EXPECT_EQ(controls[i].object->position(), controls[i].scenePosition);
  }
}

TEST_F(ResetLayoutButton, ControlsCanBeMovedAgainAfterAReset) {
  t->input().queueDrag(pictures[0].object->handle(), {500, 500});
  t.step();
  button->press();
  t.step();
  // A drag after the reset has to write the flag and move the control just as the first one did.
  t->input().queueDrag(pictures[0].object->handle(), {600, 100});
  t.step();
  EXPECT_EQ(store().getString("Customized1"), "true");
  EXPECT_EQ(controls[0].object->position(), (Vec3{600, 100, 0}));
}

}  // namespace
}  // namespace fl::test
