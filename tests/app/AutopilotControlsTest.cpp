// The autopilot's hands: the finger that taps buttons through the pointer
// routing (and only where a finger could reach them), and the look control
// that learns how far the view turns for a push of the look axis.
#include <gtest/gtest.h>

#include <cmath>

#include "app/autopilot/Fingers.h"
#include "app/autopilot/LookControl.h"
#include "tests/app/DriverTestBehaviours.h"
#include "tests/support/CaseName.h"
#include "tests/support/TestEngine.h"
#include "platform/engine/SceneManager.h"

namespace fl::test {
namespace {

using app::autopilot::angleDelta;
using app::autopilot::ButtonCall;
using app::autopilot::Fingers;
using app::autopilot::LookControl;

// Both buttons bind the same operation and differ only in the argument, 2 or 5, so the target's
// count tells which one was pressed. The label sits one layer above the image of its parent
// button. The cover is bigger than either button and on a higher layer, but starts inactive.
constexpr const char* kMenu = R"({"name": "Menu", "objects": [
  {"id": "t", "name": "Target", "components": [{"type": "DriverTarget"}]},
  {"name": "Play", "position": [640, 300, 0], "components": [
    {"type": "Image", "fields": {"size": [200, 80], "layer": 3}},
    {"type": "Button", "fields": {"onClick": [{"target": {"ref": "t"}, "type": "DriverTarget", "op": "add", "arg": 2}]}}],
    "children": [{"name": "Label", "components": [{"type": "Text", "fields": {"size": [200, 80], "layer": 4}}]}]},
  {"name": "Add5", "position": [200, 300, 0], "components": [
    {"type": "Image", "fields": {"size": [100, 80], "layer": 3}},
    {"type": "Button", "fields": {"onClick": [{"target": {"ref": "t"}, "type": "DriverTarget", "op": "add", "arg": 5}]}}]},
  {"name": "Cover", "active": false, "position": [640, 360, 0], "components": [
    {"type": "Image", "fields": {"size": [1280, 720], "layer": 30}}]}
]})";

class AutopilotFingers : public ::testing::Test {
 protected:
  AutopilotFingers() {
    t->scenes().addSceneText("Menu", kMenu);
    EXPECT_TRUE(t->scenes().loadNow("Menu"));
  }
  DriverTarget& target() { return *t->findObjectsOfType<DriverTarget>().at(0); }
  // The path must name an object that holds a Button, since neither lookup is checked before it is
  // dereferenced.
  Button& button(const char* path) { return *t->findByPath(path)->getComponent<Button>(); }

  // Declared before the fingers, which are built from its engine: members are initialised in this
  // order and destroyed in reverse.
  TestEngine t;
  Fingers fingers{t.engine()};
};

TEST_F(AutopilotFingers, ATapPressesTheButtonThatBindsTheCallAtTheNextFrame) {
  ASSERT_TRUE(fingers.tap(ButtonCall{"DriverTarget", "add", 5}));
  EXPECT_EQ(target().count, 0) << "a tap lands in the next frame";
  t.step();
  EXPECT_EQ(target().count, 5);
  EXPECT_EQ(button("Add5").pressCount(), 1);
  EXPECT_EQ(button("Play").pressCount(), 0);
}

// The label is on layer 4 and its button's image on layer 3, so the topmost thing under the finger
// is a child of the button. That must not count as a cover.
TEST_F(AutopilotFingers, ALabelDrawnOnTheButtonIsPartOfIt) {
  EXPECT_TRUE(app::autopilot::reachable(t.engine(), button("Play")));
  ASSERT_TRUE(fingers.tap(button("Play")));
  t.step();
  EXPECT_EQ(target().count, 2);
}

TEST_F(AutopilotFingers, NothingIsTappedThroughACoverOrOnAButtonThatIsOff) {
  t->findByPath("Cover")->setActive(true);
  EXPECT_FALSE(app::autopilot::reachable(t.engine(), button("Play")));
  // Without an argument the call fits both buttons, so this fails only if neither can be tapped
  // under the cover.
  EXPECT_FALSE(fingers.tap(ButtonCall{"DriverTarget", "add", std::nullopt}));
  t->findByPath("Cover")->setActive(false);
  button("Add5").interactable = false;
  EXPECT_FALSE(fingers.tap(button("Add5")));
  // A tap lands in the next frame, so without this step the count would be 0 even if a refused tap
  // had been queued.
  t.step();
  EXPECT_EQ(target().count, 0);
}

// Each case that must not bind departs from Play's binding in one part: the argument, the
// operation or the class. An absent argument matches whatever the button passes.
TEST_F(AutopilotFingers, ACallMatchesByClassOperationAndArgument) {
  struct Case {
    ButtonCall call;
    bool binds;
  };
  for (const Case& c : {Case{{"DriverTarget", "add", 2}, true}, Case{{"DriverTarget", "add", std::nullopt}, true},
                        Case{{"DriverTarget", "add", 3}, false}, Case{{"DriverTarget", "bump", std::nullopt}, false},
                        Case{{"DriverCounter", "add", 2}, false}})
    EXPECT_EQ(app::autopilot::binds(button("Play"), c.call), c.binds) << c.call.type << "." << c.call.op;
  EXPECT_EQ(app::autopilot::findButton(t.engine(), {"DriverTarget", "add", 5}), &button("Add5"));
}

TEST(AutopilotLook, AnglesAreComparedTheShortWayRound) {
  struct Case {
    float from, to, delta;
  };
  // From 170 to -170 the plain difference is -340, and a full turn added gives 20. A half turn
  // from 0 to 180 comes out positive.
  for (const Case& c : {Case{170, -170, 20}, Case{-170, 170, -20}, Case{0, 180, 180}, Case{10, 10, 0}, Case{350, 10, 20},
                        Case{0, -90, -90}})
    EXPECT_NEAR(angleDelta(c.from, c.to), c.delta, 1e-3f) << c.from << " -> " << c.to;
}

// A view that turns `gain` degrees per unit of the axis each frame, its
// pitch held within +-limit, as the shooter kit's is.
struct View {
  float gain, limit = 80;
  float yaw = 0, pitch = 0;
  // Yaw is never wrapped and may grow past a full turn, while a push against the pitch limit turns
  // nothing.
  void feel(LookControl::Axes a) {
    yaw += a.x * gain;
    pitch = std::clamp(pitch + a.y * gain, -limit, limit);
  }
};

class AutopilotLookGain : public ::testing::TestWithParam<float> {};

// The control is never told the gain: it sees only the angles that its earlier commands led to, so
// each steer must be followed by one feel.
TEST_P(AutopilotLookGain, TheViewSettlesOnTheWantedDirectionWhateverTheKitsSensitivity) {
  View v{GetParam()};
  LookControl look;
  const float yawWant = 135, pitchWant = -20;
  int frames = 0;
  for (; frames < 120; ++frames) {
    // Checked before steering, so the count is the number of commands that were needed.
    if (std::fabs(angleDelta(v.yaw, yawWant)) < 0.2f && std::fabs(v.pitch - pitchWant) < 0.2f) break;
    v.feel(look.steer(v.yaw, v.pitch, yawWant, pitchWant));
  }
  EXPECT_LT(frames, 60) << "yaw " << v.yaw << ", pitch " << v.pitch;
  // Once there it stays: the commands die away.
  for (int i = 0; i < 30; ++i) v.feel(look.steer(v.yaw, v.pitch, yawWant, pitchWant));
  // Yaw may settle whole turns away, as -225 is the same direction as 135, so it is compared as an
  // angle.
  EXPECT_NEAR(angleDelta(v.yaw, yawWant), 0, 0.2f);
  EXPECT_NEAR(v.pitch, pitchWant, 0.2f);
}

// The negative gain is an inverted axis, where the control has to find the sign as well as the
// size.
INSTANTIATE_TEST_SUITE_P(Sensitivities, AutopilotLookGain, ::testing::Values(2.0f, 0.5f, 12.0f, -3.0f),
                         [](const auto& p) { return "Gain" + fl::test::caseName(p.param); });

// The view stops at 80, so 9 degrees of error remain for good and further pushes show no turn to
// learn from. The command must still not grow without bound.
TEST(AutopilotLook, AWantedPitchBeyondTheLimitHoldsAtTheLimitWithBoundedCommands) {
  View v{2};
  LookControl look;
  LookControl::Axes a;
  for (int i = 0; i < 200; ++i) v.feel(a = look.steer(v.yaw, v.pitch, 0, 89));
  EXPECT_FLOAT_EQ(v.pitch, 80);
  EXPECT_TRUE(std::isfinite(a.y));
  // With a gain of 2, a turn of 25 degrees in one frame takes a push of 12.5.
  EXPECT_LE(std::fabs(a.y), 25.0f / 2 + 1e-3f) << "at most a frame's largest turn";
}

}  // namespace
}  // namespace fl::test
