// The three layout slots: what is saved in one comes back exactly, whatever
// was saved or changed since; an empty or unknown slot changes nothing.
#include <gtest/gtest.h>

#include "controls/LayoutSlots.h"
#include "controls/LayoutTools.h"
#include "controls/LayoutTuner.h"
#include "tests/controls/LayoutFixture.h"

namespace fl::test {
namespace {

// Drags go to the editor pictures, while the results are read from the store and from the applier
// controls. The same index means the same control in both lists.
class LayoutSlotsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t->settings().set(std::string(layoutTools::Key), "on");
    GameObject& panel = t.object("Panel");
    tuner = &t.add<LayoutTuner>(panel);
    pictures = buildAll(t, kEditor, &panel);
    controls = buildAll(t, kApplier);
    t.step();
  }
  void drag(size_t control, Vec2 to) {
    t->input().queueDrag(pictures[control].object->handle(), to);
    t.step();
  }
  // Every layout key present, with its value.
  std::vector<store::Entry> layout() {
    // Entries stay in the order the store lists them, and two layouts are compared as whole
    // vectors, so a missing or extra key counts as a difference too.
    std::vector<store::Entry> out;
    for (const store::Entry& e : t->store().entries())
      for (const keys::ControlKeys& k : keys::Controls)
        for (const store::Key& key : k.all())
          if (e.key == key.name()) out.push_back(e);
    return out;
  }

  TestEngine t;
  LayoutTuner* tuner = nullptr;
  std::vector<BuiltControl> pictures, controls;
};

TEST_F(LayoutSlotsTest, ASlotLoadsBackExactlyWhatWasSavedInIt) {
  drag(0, {1100, 250});
  tuner->select(0);
  tuner->SetSize(140);
  tuner->SetOpacity(60);
  tuner->btn_SaveSlot(2);
  const auto inSlot2 = layout();
  ASSERT_EQ(inSlot2.size(), 7u) << "the fire control's flag, position, anchor, size and opacity";

  // Another layout: fire elsewhere and smaller, jump moved too, saved in slot 1.
  drag(0, {300, 500});
  // Slot 2 holds no keys for this control, so loading that slot has to remove the ones this drag
  // writes, not just overwrite values.
  drag(5, {700, 90});
  // Control 0 is still the selected one after the drag of control 5, as the 0.8 scale checked at
  // the end shows.
  tuner->SetSize(80);
  tuner->btn_SaveSlot(1);
  ASSERT_NE(layout(), inSlot2);

  const uint64_t mark = t.logMark();
  tuner->btn_LoadSlot(2);
  EXPECT_EQ(t.logTexts(mark), std::vector<std::string>{"Layout loaded from slot 2"});
  EXPECT_EQ(layout(), inSlot2);
  // The store is compared right after the load, but positions and scales are read only after a
  // step.
  t.step();
  EXPECT_EQ(controls[0].object->position(), (Vec3{1100, 250, 0}));
  EXPECT_FLOAT_EQ(controls[0].object->localScale().x, 1.4f);
  EXPECT_EQ(controls[5].object->position(), controls[5].scenePosition) << "not moved in slot 2: back at its scene place";
  EXPECT_EQ(pictures[5].object->position(), pictures[5].scenePosition);

  tuner->btn_LoadSlot(1);
  t.step();
  EXPECT_EQ(controls[5].object->position(), (Vec3{700, 90, 0})) << "slot 1 kept its own layout";
  EXPECT_FLOAT_EQ(controls[0].object->localScale().x, 0.8f);
}

TEST_F(LayoutSlotsTest, AnEmptyOrUnknownSlotChangesNothing) {
  // One moved control gives the layout some keys, so a refused load that cleared them would show
  // up.
  drag(0, {1100, 250});
  const auto before = layout();
  struct Row {
    bool save;
    int32_t slot;
    const char* warning;
  };
  // Slot 3 exists but is unsaved; 0 and 4 lie just outside the range on either side.
  for (const Row& row : {Row{false, 3, "Layout not loaded: layout slot 3 has not been saved"},
                         Row{false, 0, "Layout not loaded: there is no layout slot 0 (slots 1 to 3)"},
                         Row{true, 4, "Layout not saved: there is no layout slot 4 (slots 1 to 3)"}}) {
    SCOPED_TRACE(row.warning);
    const uint64_t mark = t.logMark();
    if (row.save) tuner->btn_SaveSlot(row.slot);
    else tuner->btn_LoadSlot(row.slot);
    EXPECT_EQ(t.logTexts(mark), std::vector<std::string>{row.warning});
    EXPECT_EQ(layout(), before);
  }
  EXPECT_FALSE(layoutSlots::saved(t->store(), 4));
}

}  // namespace
}  // namespace fl::test
