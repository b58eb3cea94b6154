/*
 * Checks the applier side of the control layout: a behaviour that reads a control's flag and three
 * coordinates from the store and puts the controlled object there, at start and again in each
 * frame. The tests write the keys first, or let an editor drag write them, then step the engine
 * and compare positions. The store is the one link between editor and applier. Log and error
 * counts serve as evidence of how often the applier ran: one run at start plus one per frame.
 */
#include <gtest/gtest.h>

#include "tests/controls/LayoutFixture.h"

namespace fl::test {
namespace {

// Indexes into keys::Controls start at zero while the flag keys count from one: index 0 goes with
// Customized1 and index 6 with Customized7.
constexpr size_t kFire = 0, kMovement = 6;

class LayoutApplier : public ::testing::Test {
 protected:
  store::Store& store() { return t->store(); }
  // Puts control i into the customized state without a drag. The flag has to be the string "true";
  // LayoutFlag shows that an integer 1 does not count.
  void customize(size_t i, Vec3 p) {
    const keys::ControlKeys& k = keys::Controls[i];
    store().setString(k.flag, "true");
    store().setFloat(k.x, p.x);
    store().setFloat(k.y, p.y);
    store().setFloat(k.z, p.z);
  }
  TestEngine t;
};

// Only exactly "true" counts; anything else keeps the scene position, for
// the editor and the applier alike, and the applier logs nothing.
struct FlagCase {
  const char* label;
  std::function<void(store::Store&)> write;
  bool customized;
  friend void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.label; }
};

// Crosses the flag cases with both class families, so editor and applier are held to the same
// reading of the flag.
class LayoutFlag : public ::testing::TestWithParam<std::tuple<FlagCase, std::string_view>> {};

TEST_P(LayoutFlag, OnlyExactlyTrueMovesTheControl) {
  const auto& [flag, family] = GetParam();
  TestEngine t;
  flag.write(t->store());
  t->store().setFloat("FireX", 640);
  t->store().setFloat("FireY", 360);
  BuiltControl fire = buildControl(t, kFire, family);
  t.step(2);
  // FireZ is never written, so the z of 0 in the customized case is also what a missing key gives.
  Vec3 expected = flag.customized ? Vec3{640, 360, 0} : fire.scenePosition;
  EXPECT_EQ(fire.object->position(), expected);
  // The applier runs at start and in every frame: two frames, three lines.
  size_t lines = family == kApplier && flag.customized ? 3 : 0;
  EXPECT_EQ(t.countLogged("true"), lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutFlag,
    ::testing::Combine(
        ::testing::Values(FlagCase{"true", [](store::Store& s) { s.setString("Customized1", "true"); }, true},
                          FlagCase{"capital_True", [](store::Store& s) { s.setString("Customized1", "True"); }, false},
                          FlagCase{"padded", [](store::Store& s) { s.setString("Customized1", "true "); }, false},
                          FlagCase{"empty", [](store::Store& s) { s.setString("Customized1", ""); }, false},
                          FlagCase{"int_1", [](store::Store& s) { s.setInt("Customized1", 1); }, false},
                          FlagCase{"absent", [](store::Store&) {}, false},
                          FlagCase{"other_controls_flag", [](store::Store& s) { s.setString("Customized11", "true"); },
                                   false}),
        ::testing::Values(kEditor, kApplier)),
    [](const auto& param) {
      // The test framework accepts just letters, digits and underscores here and needs each name
      // to be unique, hence labels such as capital_True; the padded case gives padded_editor and
      // padded_applier.
      return std::string(std::get<0>(param.param).label) + (std::get<1>(param.param) == kEditor ? "_editor" : "_applier");
    });

TEST_F(LayoutApplier, MissingCoordinateKeysReadAsZero) {
  store().setString("Customized7", "true");
  store().setFloat("MovementY", 300);
  BuiltControl movement = buildControl(t, kMovement, kApplier);
  t.step();
  EXPECT_EQ(movement.object->position(), (Vec3{0, 300, 0}));
  EXPECT_EQ(movement.behaviour->ButtonPosition, (std::vector<float>{0, 300, 0}));
}

TEST_F(LayoutApplier, PinsACustomizedControlAgainstOtherMovesAndLogsEveryFrame) {
  customize(kFire, {1000, 500, 0});
  auto controls = buildAll(t, kApplier);
  t.step();
  GameObject& fire = *controls[kFire].object;
  EXPECT_EQ(fire.position(), (Vec3{1000, 500, 0})) << "from the first frame";
  for (int frame = 0; frame < 3; ++frame) {
    // Moved before the step, so the check passes only if the frame itself writes the stored
    // position again.
    fire.setPosition({5, 5, 0});  // the kit or an animation moves it
    t.step();
    EXPECT_EQ(fire.position(), (Vec3{1000, 500, 0}));
  }
  EXPECT_EQ(t.countLogged("true"), 5u) << "one line at start and one per frame, for the one customized control";
  // Starts at 1 because index 0 is Fire, the one customized control.
  for (size_t i = 1; i < controls.size(); ++i) EXPECT_EQ(controls[i].object->position(), controls[i].scenePosition);
}

TEST_F(LayoutApplier, NeverWritesTheStore) {
  customize(kFire, {1, 2, 3});
  buildAll(t, kApplier);
  auto before = store().entries();
  t.step(3);
  auto after = store().entries();
  ASSERT_EQ(before.size(), after.size());
  // Keys are compared pairwise by index, so the order of the entries has to hold as well as their
  // number.
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i].key, after[i].key);
}

TEST_F(LayoutApplier, InGameDragMovesTheRealControlInTheNextFrame) {
  BuiltControl picture = buildControl(t, kFire, kEditor);
  BuiltControl real = buildControl(t, kFire, kApplier);
  real.object->setPosition({1120, 230, 0});
  t.step();
  // One step covers both halves: the editor stores the dragged position and the applier reads it
  // back. The drag must therefore be handled before the applier's turn in the same frame.
  t->input().queueDrag(picture.object->handle(), {800, 150});
  t.step();
  EXPECT_EQ(real.object->position(), (Vec3{800, 150, 0}));
}

TEST_F(LayoutApplier, UnsetControlledObjectEndsEachFramesStepWithoutMovingAnything) {
  customize(kFire, {10, 20, 0});
  BuiltControl fire = buildControl(t, kFire, kApplier);
  // buildControl always sets the controlled object, so it is cleared here, before the first frame
  // runs.
  fire.behaviour->controlled.reset();
  t.step(3);
  EXPECT_EQ(fire.object->position(), fire.scenePosition);
  // The coordinates are read into ButtonPosition before the object is needed, so they are filled
  // even though the step ends in an error.
  EXPECT_EQ(fire.behaviour->ButtonPosition, (std::vector<float>{10, 20, 0}));
  EXPECT_EQ(t.errors().size(), 4u) << "at start and in each of the three frames";
}

}  // namespace
}  // namespace fl::test
