/*
 * Drives on-screen buttons, a stick and a look pad with queued pointer events, keys and direct
 * calls, and checks what the game reads from them. A button reports its own state, while the stick
 * and the pad write input axes that are read back through touch::movement and touch::look. Input
 * is queued first and takes effect when the engine steps; values that pass through an axis need a
 * second step before they can be read.
 */
#include <gtest/gtest.h>

#include "platform/engine/Widgets.h"
#include "platform/kits/touch/TouchInput.h"
#include "platform/kits/touch/TouchLookPad.h"
#include "platform/kits/touch/TouchStick.h"
#include "tests/support/TestEngine.h"

namespace fl::test {
namespace {

using kits::TouchButton;
using kits::TouchLookPad;
using kits::TouchStick;
namespace touch = kits::touch;

// Shared by the tests below: one engine per test, a builder for controls with a hit area, and a
// shorthand for pointer events. Different ids stand for different fingers.
class TouchKit : public ::testing::Test {
 protected:
  // A control at a screen point with a widget for the pointer to hit.
  template <class T>
  T& control(const std::string& name, Vec2 at, Vec2 size = {100, 100}, int layer = 5) {
    // Created inactive, so that the image's size and layer and the button's name are set before
    // the control first becomes active.
    GameObject& o = t.object(name, nullptr, false);
    o.setPosition({at.x, at.y, 0});
    auto& img = t.add<Image>(o);
    img.size = size;
    img.layer = layer;
    T& c = t.add<T>(o);
    // The branch is discarded for other control types, so T needs a control member only when it is
    // a button.
    if constexpr (std::is_same_v<T, TouchButton>) c.control = name;
    o.setActive(true);
    return c;
  }
  void finger(PointerPhase phase, Vec2 at, int id = 0) { t->input().queuePointer({id, phase, at}); }

  TestEngine t;
};

TEST_F(TouchKit, FingerHoldsAButtonThatWentDownOnlyInItsFirstFrame) {
  TouchButton& fire = control<TouchButton>("Fire", {1100, 200});
  t.step();
  EXPECT_FALSE(fire.held());
  finger(PointerPhase::Down, {1120, 220});
  t.step();
  EXPECT_TRUE(fire.held());
  EXPECT_TRUE(fire.wentDown());
  t.step();
  EXPECT_TRUE(fire.held());
  EXPECT_FALSE(fire.wentDown());
  finger(PointerPhase::Up, {1120, 220});
  t.step();
  EXPECT_FALSE(fire.held());
  EXPECT_EQ(fire.pressCount(), 1);
}

TEST_F(TouchKit, SecondFingerOnAHeldButtonIsNoNewPressAndTheButtonWaitsForBoth) {
  TouchButton& fire = control<TouchButton>("Fire", {1100, 200});
  finger(PointerPhase::Down, {1100, 200}, 1);
  t.step();
  finger(PointerPhase::Down, {1110, 210}, 2);
  t.step();
  // The second finger lands on a button that is already held, so it starts no press; the count at
  // the end is still 1 after two Down events.
  EXPECT_FALSE(fire.wentDown());
  finger(PointerPhase::Up, {1100, 200}, 1);
  t.step();
  EXPECT_TRUE(fire.held());
  finger(PointerPhase::Up, {1110, 210}, 2);
  t.step();
  EXPECT_FALSE(fire.held());
  EXPECT_EQ(fire.pressCount(), 1);
}

TEST_F(TouchKit, KeyWorksTheButtonLikeAFinger) {
  TouchButton& jump = control<TouchButton>("Jump", {1200, 80});
  jump.key = key::Space;
  t->input().pressKey(key::Space);
  t.step();
  EXPECT_TRUE(jump.wentDown());
  EXPECT_TRUE(jump.held());
  t.step();
  EXPECT_FALSE(jump.wentDown());
  EXPECT_TRUE(jump.held());
  t->input().releaseKey(key::Space);
  t.step();
  EXPECT_FALSE(jump.held());
}

TEST_F(TouchKit, FeedingBetweenFramesCountsForTheNextFrame) {
  TouchButton& run = control<TouchButton>("Run", {190, 420});
  t.step();
  run.setHeld(true);
  t.step();
  EXPECT_TRUE(run.wentDown());
  t.step();
  EXPECT_FALSE(run.wentDown());
  EXPECT_TRUE(run.held());
  // Letting go shows in held() at once, without a step, unlike wentDown(), which is read after the
  // next frame.
  run.setHeld(false);
  EXPECT_FALSE(run.held());

  run.press();  // a tap: down for one frame only
  t.step();
  EXPECT_TRUE(run.wentDown());
  EXPECT_TRUE(run.held());
  t.step();
  EXPECT_FALSE(run.held());
  // One press from setHeld(true) and one from the tap.
  EXPECT_EQ(run.pressCount(), 2);
}

TEST_F(TouchKit, ButtonSwitchedOffLetsGoOfItsFinger) {
  TouchButton& fire = control<TouchButton>("Fire", {1100, 200});
  finger(PointerPhase::Down, {1100, 200});
  t.step();
  ASSERT_TRUE(fire.held());
  // The finger goes up while the button is inactive, so the button never hears of it. It has to
  // forget the finger when switched off, or it would stay held for good after coming back.
  fire.gameObject().setActive(false);
  finger(PointerPhase::Up, {1100, 200});
  t.step();
  fire.gameObject().setActive(true);
  t.step();
  EXPECT_FALSE(fire.held()) << "the finger's release went to an inactive button";
}

TEST_F(TouchKit, ButtonsAreFoundByControlNameAmongActiveOnes) {
  TouchButton& hidden = control<TouchButton>("Reload", {100, 100});
  hidden.gameObject().setActive(false);
  TouchButton& shown = control<TouchButton>("Reload", {300, 100});
  control<TouchButton>("Fire", {500, 100});
  // Two buttons share the name, and the inactive one was created first, so the lookup has to skip
  // it to reach the shown one.
  EXPECT_EQ(touch::findButton(*t, touch::control::Reload), &shown);
  EXPECT_EQ(touch::findButton(*t, touch::control::Crouch), nullptr);

  touch::ButtonLink reload{touch::control::Reload};
  shown.press();
  t.step();
  EXPECT_TRUE(reload.wentDown(*t));
  // The kept button goes; the link finds the other one.
  t->destroy(shown.gameObject());
  hidden.gameObject().setActive(true);
  t.step();
  EXPECT_EQ(reload.get(*t), &hidden);
  EXPECT_FALSE(reload.held(*t));
  // A link whose button does not exist answers false instead of failing.
  touch::ButtonLink none{touch::control::Gernade};
  EXPECT_FALSE(none.held(*t));
}

TEST_F(TouchKit, StickPushesMovementAxesByTheFingersOffsetUpToTheRim) {
  TouchStick& stick = control<TouchStick>("Movement", {200, 200}, {280, 280});
  stick.radius = 100;
  GameObject& knob = t.object("Knob", &stick.gameObject());
  stick.knob = &knob;
  finger(PointerPhase::Down, {250, 200});
  t.step();  // the stick writes the axes ...
  t.step();  // ... which read from the next frame on
  // The finger is 50 right of the centre with a radius of 100, so the axis reads 50 / 100 = 0.5.
  EXPECT_FLOAT_EQ(touch::movement(*t).x, 0.5f);
  EXPECT_FLOAT_EQ(touch::movement(*t).y, 0.0f);
  EXPECT_FLOAT_EQ(knob.position().x, 250);

  finger(PointerPhase::Move, {200 + 300, 200 + 400});  // far past the rim: full deflection, same direction
  t.step(2);
  // The offset (300, 400) is 500 long. Cut to the radius it becomes (60, 80), which gives axes of
  // 0.6 and 0.8 and puts the knob at (260, 280). The finger is outside the widget by now, but the
  // stick keeps following it.
  EXPECT_NEAR(touch::movement(*t).x, 0.6f, 1e-5);
  EXPECT_NEAR(touch::movement(*t).y, 0.8f, 1e-5);
  EXPECT_NEAR(knob.position().x, 260, 1e-3);
  EXPECT_NEAR(knob.position().y, 280, 1e-3);

  finger(PointerPhase::Up, {500, 600});
  t.step(2);
  EXPECT_EQ(touch::movement(*t).x, 0.0f);
  EXPECT_EQ(touch::movement(*t).y, 0.0f);
  EXPECT_FLOAT_EQ(knob.position().x, 200);
}

TEST_F(TouchKit, UntouchedStickFollowsItsKeysAndOtherwiseLeavesTheAxesAlone) {
  TouchStick& stick = control<TouchStick>("Movement", {200, 200}, {280, 280});
  t->input().setAxis("Horizontal", 0.3f);  // another feeder (the driver)
  t.step(3);
  // An untouched stick must not write zeros each frame, or it would wipe out what another source
  // put on the axis.
  EXPECT_FLOAT_EQ(touch::movement(*t).x, 0.3f);
  t->input().pressKey(stick.keyUp);
  t->input().pressKey(stick.keyLeft);
  t.step(2);
  // Two keys push both axes all the way; the diagonal is not shortened to the rim as it is for a
  // finger.
  EXPECT_EQ(touch::movement(*t).x, -1.0f);
  EXPECT_EQ(touch::movement(*t).y, 1.0f);
  t->input().releaseKey(stick.keyUp);
  t->input().releaseKey(stick.keyLeft);
  t.step(2);
  EXPECT_EQ(touch::movement(*t).y, 0.0f);
}

TEST_F(TouchKit, StickFedWithoutAPointerAndSwitchedOffReturnsToRest) {
  TouchStick& stick = control<TouchStick>("Movement", {200, 200}, {280, 280});
  stick.radius = 100;
  stick.hold({200, 250});
  t.step(2);
  EXPECT_FLOAT_EQ(touch::movement(*t).y, 0.5f);
  stick.gameObject().setActive(false);
  // One step is enough here: the axis has to be cleared by the switching off, since an inactive
  // stick gets no further frame to do it in.
  t.step();
  EXPECT_EQ(touch::movement(*t).y, 0.0f);
  EXPECT_FALSE(stick.touched());
}

TEST_F(TouchKit, LookPadGivesEachFramesSwipeAndRestsAtZero) {
  // Layer 1 puts the pad under the fire button on layer 5, whose area lies inside the pad's.
  TouchLookPad& pad = control<TouchLookPad>("LookPad", {960, 360}, {640, 720}, 1);
  pad.sensitivity = 0.1f;
  TouchButton& fire = control<TouchButton>("Fire", {1100, 200});
  finger(PointerPhase::Down, {900, 400});
  t.step();
  finger(PointerPhase::Move, {920, 390});
  t.step(2);
  // The finger moved by (20, -10), and a sensitivity of 0.1 makes that (2, -1). The first of the
  // two steps writes the axes, the second reads them.
  EXPECT_FLOAT_EQ(touch::look(*t).x, 2.0f);
  EXPECT_FLOAT_EQ(touch::look(*t).y, -1.0f);
  t.step();
  EXPECT_EQ(touch::look(*t).x, 0.0f) << "the finger stopped";
  // The swipe went over the fire button: it stays with the pad.
  finger(PointerPhase::Move, {1100, 200});
  t.step(2);
  // From x = 920 to 1100 is 180, times 0.1.
  EXPECT_FLOAT_EQ(touch::look(*t).x, 18.0f);
  EXPECT_FALSE(fire.held());
  finger(PointerPhase::Up, {1100, 200});
  t.step(2);
  pad.swipe({-30, 0});  // fed without a pointer
  t.step(2);
  EXPECT_FLOAT_EQ(touch::look(*t).x, -3.0f);
  // A button above the pad takes the touches that land on it.
  finger(PointerPhase::Down, {1100, 200}, 1);
  t.step();
  EXPECT_TRUE(fire.held());
}

}  // namespace
}  // namespace fl::test
