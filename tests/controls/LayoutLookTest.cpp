// Size and opacity of the touch controls: set in the editor by a pinch or
// by the panel's sliders, stored in keys of their own, applied by both
// families, undone by the reset; and a layout stored before these keys
// existed loads as it always did. All of it with the layout tools on;
// without them the editor only drags.
#include <gtest/gtest.h>

#include "controls/LayoutTools.h"
#include "controls/LayoutTuner.h"
#include "controls/ResetLayout.h"
#include "platform/engine/PointerRouter.h"
#include "tests/controls/LayoutFixture.h"

namespace fl::test {
namespace {

constexpr size_t kFire = 0;
// Below 1 so that the scene's alpha and the stored opacity can be told apart: half opacity must
// show as 0.8 * 0.5 = 0.4, not as 0.5.
constexpr float kSceneAlpha = 0.8f;

class LayoutLook : public ::testing::Test {
 protected:
  // The setting is written in the constructor, so it stands before a test builds its panel or any
  // control.
  explicit LayoutLook(bool tools = true) { t->settings().set(std::string(layoutTools::Key), tools ? "on" : "off"); }
  // The editor's pictures under a panel that carries the tuner and its
  // tools' group.
  std::vector<BuiltControl> buildEditor() {
    // Created inactive and switched on only after the tuner has its tools group, so the tuner does
    // not wake with the group unset. The pictures are built afterwards, under the active panel.
    panel = &t.object("Panel", nullptr, false);
    tools = &t.object("Tools", panel);
    tuner = &t.add<LayoutTuner>(*panel);
    tuner->tools = tools;
    panel->setActive(true);
    auto controls = buildAll(t, kEditor, panel, kSceneAlpha);
    for (const BuiltControl& c : controls) controlPicture(*c.object)->layer = 22;  // over the gameplay controls, as the panel is
    return controls;
  }
  std::vector<BuiltControl> buildApplier() { return buildAll(t, kApplier); }
  // Routes the event at once, without running a frame. Tests that check what a touch does
  // immediately use this one; those that need the movement to arrive as a drag use
  // fingerNextFrame.
  void finger(int id, PointerPhase phase, Vec2 at) { t->pointers().route({id, phase, at}); }
  // As a device delivers it: routed, and a movement dragged, in the next frame.
  void fingerNextFrame(int id, PointerPhase phase, Vec2 at) {
    t->input().queuePointer({id, phase, at});
    t.step();
  }
  store::Store& store() { return t->store(); }

  TestEngine t;
  GameObject* panel = nullptr;
  GameObject* tools = nullptr;
  LayoutTuner* tuner = nullptr;
};

// The same fixture with the setting off, so both settings share the helpers and differ in this one
// value.
class LayoutWithoutTools : public LayoutLook {
 protected:
  LayoutWithoutTools() : LayoutLook(false) {}
};

TEST_F(LayoutWithoutTools, ThePanelHidesTheToolsAndTwoFingersOnlyDrag) {
  auto editor = buildEditor();
  t.step();
  EXPECT_FALSE(tools->activeInHierarchy()) << "sliders and slots are not shown";
  // Hiding the tools must not hide the pictures, which are under the same panel and still have to
  // be dragged.
  EXPECT_TRUE(editor[kFire].object->activeInHierarchy());
  // An edge kept from a run with the tools on no longer fits a new drag.
  store().setString("FireAnchor", "top-right");
  GameObject& fire = *editor[kFire].object;
  const Vec3 c = fire.position();
  fingerNextFrame(1, PointerPhase::Down, {c.x - 10, c.y});
  fingerNextFrame(2, PointerPhase::Down, {c.x + 10, c.y});
  // With the tools on, this spread from 20 to 70 would be a pinch. Here the control just goes to
  // the finger that moved last, first to finger 2 and then to finger 1.
  fingerNextFrame(2, PointerPhase::Move, {c.x + 60, c.y + 5});
  EXPECT_EQ(fire.position(), (Vec3{c.x + 60, c.y + 5, 0})) << "each finger's movement is a drag step";
  fingerNextFrame(1, PointerPhase::Move, {c.x - 30, c.y});
  EXPECT_EQ(fire.position(), (Vec3{c.x - 30, c.y, 0}));
  EXPECT_EQ(store().getString("Customized1"), "true");
  EXPECT_FLOAT_EQ(store().getFloat("FireX"), c.x - 30);
  // The size and opacity keys were never written, while FireAnchor was stored above and must have
  // been removed by the drag.
  for (const char* key : {"FireSize", "FireOpacity", "FireAnchor"}) EXPECT_FALSE(store().has(key)) << key;
}

TEST_F(LayoutLook, SizeAndOpacityAreStoredAppliedByBothFamiliesAndReset) {
  auto editor = buildEditor();
  auto applier = buildApplier();
  t.step();
  const Vec3 sceneScale = applier[kFire].object->localScale();
  const float applierAlpha = controlPicture(*applier[kFire].object)->color.a;
  // A touch selects the control; the sliders' operations then set it.
  const Vec3 at = editor[kFire].object->position();
  finger(0, PointerPhase::Down, {at.x, at.y});
  finger(0, PointerPhase::Up, {at.x, at.y});
  // The selection is an index into keys::Controls, set by the touch itself, before any frame runs.
  EXPECT_EQ(tuner->selected, 0);
  // The operations take percent and the store holds factors: 150 becomes 1.5 and 50 becomes 0.5.
  tuner->SetSize(150);
  tuner->SetOpacity(50);
  EXPECT_FLOAT_EQ(store().getFloat("FireSize"), 1.5f);
  EXPECT_FLOAT_EQ(store().getFloat("FireOpacity"), 0.5f);
  EXPECT_FALSE(store().has("Customized1")) << "resizing does not move the control";
  // The objects take up the stored values in a frame, so a step is needed before looking at them,
  // and again after the reset.
  t.step();
  for (const BuiltControl* c : {&editor[kFire], &applier[kFire]}) {
    EXPECT_EQ(c->object->localScale(), sceneScale * 1.5f);
    EXPECT_EQ(c->object->position(), c->scenePosition);
  }
  // Opacity multiplies the alpha the scene gave. The editor's pictures were built with 0.8 and the
  // applier's with 1, so each is compared with its own start value.
  EXPECT_FLOAT_EQ(controlPicture(*editor[kFire].object)->color.a, kSceneAlpha * 0.5f);
  EXPECT_FLOAT_EQ(controlPicture(*applier[kFire].object)->color.a, applierAlpha * 0.5f);
  EXPECT_EQ(applier[1].object->localScale(), sceneScale) << "the other controls keep their size";

  ResetLayout::reset(*t);
  EXPECT_FALSE(store().has("FireSize"));
  EXPECT_FALSE(store().has("FireOpacity"));
  t.step();
  EXPECT_EQ(applier[kFire].object->localScale(), sceneScale);
  // Getting exactly 0.8 back means the scene's alpha is remembered apart from the colour being
  // shown, which was 0.4 until now.
  EXPECT_FLOAT_EQ(controlPicture(*editor[kFire].object)->color.a, kSceneAlpha);
  EXPECT_FLOAT_EQ(controlPicture(*applier[kFire].object)->color.a, applierAlpha);
}

TEST_F(LayoutLook, TwoFingersOnAControlResizeItByTheirSpreadWithinHalfAndDouble) {
  auto editor = buildEditor();
  t.step();
  GameObject& fire = *editor[kFire].object;
  const Vec3 c = fire.position();
  fingerNextFrame(1, PointerPhase::Down, {c.x - 10, c.y});
  fingerNextFrame(2, PointerPhase::Down, {c.x + 10, c.y});  // spread 20
  struct Row {
    float secondAt;  // x of the second finger, from the centre
    float size;
  };
  // The size is the present spread over the starting spread of 20, held within 0.5 and 2. At 30
  // the spread is 40, giving 2; at 20 it is 30, giving 1.5; at 90 it is 100, so 5 is cut to 2; at
  // -8 it is 2, so 0.1 is raised to 0.5; at 0 it is 10, giving 0.5. Each row counts from the start
  // of the pinch: counted from the row before, the last would grow instead.
  for (Row row : {Row{30, 2.0f}, Row{20, 1.5f}, Row{90, 2.0f}, Row{-8, 0.5f}, Row{0, 0.5f}}) {
    SCOPED_TRACE(row.secondAt);
    fingerNextFrame(2, PointerPhase::Move, {c.x + row.secondAt, c.y});
    EXPECT_FLOAT_EQ(store().getFloat("FireSize"), row.size);
  }
  EXPECT_EQ(fire.position(), c) << "a pinch does not move the control";
  EXPECT_FALSE(store().has("Customized1"));
  // One finger left: it drags again.
  fingerNextFrame(2, PointerPhase::Up, {c.x, c.y});
  // Finger 1 held still during the pinch and takes the control over without a new press. The size
  // from the last row stays as it is.
  fingerNextFrame(1, PointerPhase::Move, {c.x + 50, c.y + 40});
  EXPECT_EQ(fire.position(), (Vec3{c.x + 50, c.y + 40, 0}));
  EXPECT_FLOAT_EQ(store().getFloat("FireSize"), 0.5f);
}

TEST_F(LayoutLook, ASliderSetsTheSelectedControlFromItsLeftEndToItsRightEnd) {
  buildEditor();
  tuner->Select("Jump");
  struct Row {
    SliderProperty property;
    float share;  // along the track
    const char* key;
    float stored;
    const char* label;
  };
  // Values run linearly along the track. Size covers 50% to 200%, so the middle is 50 + 0.5 * 150
  // = 125%; opacity covers 20% to 100%, so a quarter is 20 + 0.25 * 80 = 40%.
  for (Row row : {Row{SliderProperty::Size, 0, "JumpSize", 0.5f, "50%"}, Row{SliderProperty::Size, 0.5f, "JumpSize", 1.25f, "125%"},
                  Row{SliderProperty::Size, 1, "JumpSize", 2.0f, "200%"},
                  Row{SliderProperty::Opacity, 0, "JumpOpacity", 0.2f, "20%"},
                  Row{SliderProperty::Opacity, 0.25f, "JumpOpacity", 0.4f, "40%"},
                  Row{SliderProperty::Opacity, 1, "JumpOpacity", 1.0f, "100%"}}) {
    SCOPED_TRACE(std::string(row.key) + " at " + std::to_string(row.share));
    GameObject& track = t.object("Track", panel);
    track.setPosition({300, 600, 0});
    // Centred at x 300 and 200 wide, the track runs from 200 to 400, which is where the 200 +
    // share * 200 below comes from. Shares 0 and 1 touch its very edges and must still count.
    t.add<Image>(track).size = {200, 30};
    t.add<Text>(track);
    GameObject& knob = t.object("Knob", &track);
    auto& slider = t.add<LayoutSlider>(track);
    slider.tuner = tuner;
    slider.property = row.property;
    const bool size = row.property == SliderProperty::Size;
    // Only the label and knob of the property in this row are pointed at the new track; the other
    // label is cleared so that it cannot overwrite the text checked below.
    tuner->sizeLabel = size ? track.getComponent<Text>() : nullptr;
    tuner->opacityLabel = size ? nullptr : track.getComponent<Text>();
    (row.property == SliderProperty::Size ? tuner->sizeKnob : tuner->opacityKnob) = &knob;
    t.step();
    finger(0, PointerPhase::Down, {200 + row.share * 200, 600});
    finger(0, PointerPhase::Up, {200 + row.share * 200, 600});
    EXPECT_FLOAT_EQ(store().getFloat(row.key), row.stored);
    // The value is stored by the touch itself, but the label and knob are checked only after
    // another frame.
    t.step();
    EXPECT_EQ(track.getComponent<Text>()->text, row.label);
    EXPECT_NEAR(knob.position().x, 200 + row.share * 200, 1.0f) << "the knob shows the value";
    EXPECT_EQ(tuner->selected, 5) << "the slider keeps the selection";
    // The next row puts its track in the same place, so this one must stop taking touches first.
    track.setActive(false);
  }
}

TEST_F(LayoutLook, AValueOutsideTheRangeIsBroughtToItsNearestEndWithAWarning) {
  buildEditor();
  const uint64_t mark = t.logMark();
  // Nothing was selected beforehand, and the values land in Fire's keys: the selection starts at
  // index 0.
  tuner->SetSize(300);
  tuner->SetOpacity(5);
  EXPECT_FLOAT_EQ(store().getFloat("FireSize"), 2.0f);
  EXPECT_FLOAT_EQ(store().getFloat("FireOpacity"), 0.2f);
  EXPECT_EQ(t.logTexts(mark), (std::vector<std::string>{"SetSize: 300% is outside 50% to 200%; 200% is used",
                                                        "SetOpacity: 5% is outside 20% to 100%; 20% is used"}));
  // A number out of range is corrected, but an unknown control name has no nearest value and is
  // refused with an exception.
  EXPECT_THROW(tuner->Select("Sword"), std::invalid_argument);
}

TEST_F(LayoutLook, ALayoutStoredBeforeSizesAndAnchorsLoadsUnchanged) {
  // As a player's store holds it from before: the flag and three floats.
  store().setString("Customized1", "true");
  store().setFloat("FireX", 1010.5f);
  store().setFloat("FireY", 640);
  store().setFloat("FireZ", 0);
  // Taken before the applier is built, so a write while waking, at start or in a frame would show.
  // Whole entries are compared, values included.
  const auto before = store().entries();
  auto applier = buildApplier();
  const Vec3 sceneScale = applier[kFire].object->localScale();
  const float sceneAlpha = controlPicture(*applier[kFire].object)->color.a;
  t.step(3);
  GameObject& fire = *applier[kFire].object;
  EXPECT_EQ(fire.position(), (Vec3{1010.5f, 640, 0}));
  // With no size or opacity key the scene's own values hold; a missing factor must not be read as
  // 0, which would make the control vanish.
  EXPECT_EQ(fire.localScale(), sceneScale);
  EXPECT_FLOAT_EQ(controlPicture(fire)->color.a, sceneAlpha);
  EXPECT_EQ(fire.getComponent<Image>()->anchor, (std::array<Anchor, 2>{Anchor::Auto, Anchor::Auto}))
      << "placed by thirds, as before";
  EXPECT_EQ(store().entries(), before) << "loading writes nothing";
}

}  // namespace
}  // namespace fl::test
