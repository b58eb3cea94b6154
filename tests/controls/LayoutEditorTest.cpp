/*
 * Checks the editor side of the control layout: a dragged picture follows the pointer and writes
 * its control's flag and coordinates to the store. The first test looks only at the registered
 * classes; the others build pictures, queue drags and step the engine, because a queued drag takes
 * effect in the next frame. Without a drag the editor must write nothing, and a drag must touch
 * the keys of its own control alone.
 */
#include <gtest/gtest.h>

#include "tests/controls/LayoutFixture.h"

namespace fl::test {
namespace {

constexpr size_t kFire = 0;

TEST(LayoutClasses, EachControlHasAnEditorAndAnApplierWithItsOwnFieldName) {
  for (const keys::ControlKeys& k : keys::Controls) {
    SCOPED_TRACE(std::string(k.name));
    const ClassInfo* editor = ClassRegistry::instance().find(std::string(k.name) + "_Drag");
    const ClassInfo* applier = ClassRegistry::instance().find(std::string(k.name) + "_Drop");
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(applier, nullptr);
    for (const ClassInfo* cls : {editor, applier}) {
      // The registered field carries the control's own name, such as Fire, although the C++ member
      // is called controlled in every class. With ButtonPosition it makes up the two fields
      // counted below.
      const FieldInfo* controlled = cls->findField(k.name);
      ASSERT_NE(controlled, nullptr);
      EXPECT_EQ(controlled->kind, "object");
      ASSERT_NE(cls->findField("ButtonPosition"), nullptr);
      EXPECT_EQ(cls->fields.size(), 2u);
    }
    EXPECT_NE(editor->findOp("SetKey"), nullptr);
    EXPECT_TRUE(editor->callbacks.drag);
    EXPECT_NE(applier->findOp("GetKey"), nullptr);
    EXPECT_FALSE(applier->callbacks.drag) << "the applier handles no pointer events";
  }
}

class LayoutEditor : public ::testing::Test {
 protected:
  store::Store& store() { return t->store(); }
  TestEngine t;
};

TEST_F(LayoutEditor, NothingStoredLeavesEveryControlWhereTheSceneHasIt) {
  auto controls = buildAll(t, kEditor);
  t.step(5);
  for (const BuiltControl& c : controls) EXPECT_EQ(c.object->position(), c.scenePosition);
  EXPECT_TRUE(store().entries().empty());
}

TEST_F(LayoutEditor, DragStoresThePointerPositionAndFlagOfThatControlOnly) {
  auto controls = buildAll(t, kEditor);
  t.step();
  GameObject& fire = *controls[kFire].object;
  // Grabbed near its edge: the pivot jumps under the finger; the latest movement is kept.
  for (Vec2 p : {Vec2{150, 160}, Vec2{420.5f, 300}, Vec2{-30, 812.25f}}) {
    // Each drag gets a frame of its own, so three positions are stored in turn and the last, (-30,
    // 812.25), is the one that stays.
    t->input().queueDrag(fire.handle(), p);
    t.step();
  }
  EXPECT_EQ(store().getString("Customized1"), "true");
  // The fallback of 1 differs from all three expected values. For FireZ this matters most: a
  // missing key would read as 1, so the 0 shows that z was really written.
  EXPECT_FLOAT_EQ(store().getFloat("FireX", 1), -30);
  EXPECT_FLOAT_EQ(store().getFloat("FireY", 1), 812.25f);
  EXPECT_FLOAT_EQ(store().getFloat("FireZ", 1), 0);
  EXPECT_EQ(fire.position(), (Vec3{-30, 812.25f, 0})) << "off the screen is kept, not pulled back";
  // Fire is index 0; every other control must have none of its four keys and still stand at its
  // scene position.
  for (size_t i = 1; i < controls.size(); ++i) {
    const keys::ControlKeys& k = keys::Controls[i];
    SCOPED_TRACE(std::string(k.name));
    for (std::string_view key : {k.flag, k.x, k.y, k.z}) EXPECT_FALSE(store().has(key)) << key;
    EXPECT_EQ(controls[i].object->position(), controls[i].scenePosition);
  }
  EXPECT_TRUE(t.errors().empty());
}

TEST_F(LayoutEditor, DraggedControlShowsAtItsStoredPlaceWhenThePanelOpensAgain) {
  GameObject& panel = t.object("Panel");
  auto controls = buildAll(t, kEditor, &panel);
  // Index 5 is Jump, whose flag is Customized6.
  GameObject& jump = *controls[5].object;
  t->input().queueDrag(jump.handle(), {700, 90});
  t.step();
  panel.setActive(false);
  jump.setPosition({1, 1, 0});  // something moves it while the panel is closed
  // Opening the panel again has to bring the picture back from the store, since its own position
  // is now (1, 1) and no longer tells where it was dragged.
  panel.setActive(true);
  t.step();
  EXPECT_EQ(jump.position(), (Vec3{700, 90, 0}));
}

TEST_F(LayoutEditor, UnsetControlledObjectStoresTheFlagButNoCoordinates) {
  BuiltControl fire = buildControl(t, kFire, kEditor);
  fire.behaviour->controlled.reset();
  t.step();
  t->input().queueDrag(fire.object->handle(), {300, 300});
  t.step();
  // The flag is written before the controlled object is needed for its position, so an unset
  // object leaves the flag behind without coordinates.
  EXPECT_EQ(store().getString("Customized1"), "true");
  EXPECT_FALSE(store().has("FireX"));
  ASSERT_FALSE(t.errors().empty());
  // The error names the class, which tells the eleven editors apart in a log.
  EXPECT_NE(t.errors().front().find("Fire_Drag"), std::string::npos);
}

}  // namespace
}  // namespace fl::test
