// The level's cues: InputCue (a touch control, an axis push, a widget press)
// and TriggerCall (the player entering a volume) run their bindings.
#include <gtest/gtest.h>

#include "gameplay/InputCue.h"
#include "gameplay/TriggerCall.h"
#include "platform/engine/PhysicsSystem.h"
#include "platform/kits/touch/TouchButton.h"
#include "tests/gameplay/GameplayRig.h"

namespace gameplay_test {
namespace {

// Counts the bindings' calls: a Mission4 whose stages advance per call.
struct CueRig {
  // MissionDone raises currentEnemyCount by one per call, which makes that field the call counter
  // the tests read through calls().
  CueRig() { counter = &addStageCounter(t, 50); }
  fl::ButtonBinding countCall() { return {counter, "MissionDone", {}}; }
  int calls() const { return counter->currentEnemyCount; }

  TestEngine t;
  MissionAI* counter = nullptr;
};

// Leaves the cue switched off, so that a test can choose its sources before begin() starts it.
struct InputCueRig : CueRig {
  InputCueRig() {
    zoom = &t.make<fl::kits::TouchButton>("Zoom");
    zoom->control = "Zoom";
    zoom->gameObject().setActive(true);
    hud = &t.add<fl::Button>(t.object("Briefing"));
    cue = &t.make<InputCue>("Cue");
  }
  // Replaces onCue with the one counting binding, so a test that needs other bindings must set
  // them and activate the cue itself. The step lets the cue run a frame before input arrives.
  void begin() {
    cue->onCue = {countCall()};
    cue->gameObject().setActive(true);
    t.step();
  }
  fl::kits::TouchButton* zoom = nullptr;
  fl::Button* hud = nullptr;
  InputCue* cue = nullptr;
};

TEST(InputCueTest, ATouchControlCountsOncePerPressNotWhileHeld) {
  InputCueRig r;
  r.cue->control = "Zoom";
  r.begin();
  r.zoom->press();
  r.t.step();
  EXPECT_EQ(r.calls(), 1);
  // A hold counts once when it starts; the nine further frames with the control down add nothing.
  // The release below gets a frame of its own so that the next press is seen as a new one.
  r.zoom->setHeld(true);
  r.t.step(10);
  EXPECT_EQ(r.calls(), 2);
  r.zoom->setHeld(false);
  r.t.step();
  r.zoom->press();
  r.t.step(3);
  EXPECT_EQ(r.calls(), 3);
}

TEST(InputCueTest, AnAxisCountsOncePerPushEitherWayAndMustComeBackFirst) {
  struct Case {
    float value;
    int calls;
  };
  // The threshold is inclusive and ignores the sign: 0.5 and -0.7 count, 0.49 does not. Holding
  // the axis for 20 frames still gives one call.
  const Case cases[] = {{1.0f, 1}, {-0.7f, 1}, {0.5f, 1}, {0.49f, 0}, {0.0f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    InputCueRig r;
    r.cue->axes = {"Horizontal", "Vertical"};
    r.cue->threshold = 0.5f;
    r.begin();
    r.t->input().setAxis("Vertical", c.value);
    r.t.step(20);
    EXPECT_EQ(r.calls(), c.calls);
  }
  InputCueRig r;
  r.cue->axes = {"Horizontal", "Vertical"};
  r.begin();
  r.t->input().setAxis("Horizontal", 1);
  r.t.step(5);
  r.t->input().setAxis("Vertical", 1);  // still pushed: the same push
  r.t.step(5);
  EXPECT_EQ(r.calls(), 1);
  r.t->input().setAxis("Horizontal", 0);
  r.t->input().setAxis("Vertical", 0);
  // Both axes must be back below the threshold for the cue to arm again; after that a push the
  // other way counts as the second.
  r.t.step(2);
  r.t->input().setAxis("Horizontal", -1);
  r.t.step(2);
  EXPECT_EQ(r.calls(), 2);
}

TEST(InputCueTest, AWidgetPressCountsButNotPressesMadeWhileTheCueWasOff) {
  InputCueRig r;
  r.cue->button = r.hud;
  r.hud->press();  // before the cue exists
  r.begin();
  EXPECT_EQ(r.calls(), 0);
  r.hud->press();
  r.t.step();
  EXPECT_EQ(r.calls(), 1);
  r.cue->gameObject().setActive(false);
  r.hud->press();
  r.t.step();
  // The press made while the cue was off must be dropped, not saved up, so the count stays at 1
  // after reactivation.
  r.cue->gameObject().setActive(true);
  r.t.step(3);
  EXPECT_EQ(r.calls(), 1);
}

TEST(InputCueTest, SourcesFiringInOneFrameRunTheBindingsOnce) {
  InputCueRig r;
  r.cue->control = "Zoom";
  r.cue->button = r.hud;
  r.cue->axes = {"Mouse X"};
  r.begin();
  r.zoom->press();
  r.hud->press();
  r.t->input().setAxis("Mouse X", 3);
  r.t.step();
  EXPECT_EQ(r.calls(), 1);
}

// The same three inputs as above are driven, but control, button and axes were left unset.
TEST(InputCueTest, ACueWithNoSourcesNeverRuns) {
  InputCueRig r;
  r.begin();
  r.zoom->press();
  r.hud->press();
  r.t->input().setAxis("Vertical", 1);
  r.t.step(5);
  EXPECT_EQ(r.calls(), 0);
}

TEST(InputCueTest, AFailingBindingEndsOnlyItselfWithOneErrorLine) {
  InputCueRig r;
  r.cue->control = "Zoom";
  auto& gone = r.t.make<MissionAI>("Gone");
  gone.gameObject().setActive(true);
  // The failing binding is placed first, so the count of 1 shows that the ones after it still run.
  // begin() is not used because it would overwrite this list.
  r.cue->onCue = {{&gone, "MissionDone", {}}, r.countCall()};
  r.t->destroy(gone.gameObject());
  r.t.step();
  r.cue->gameObject().setActive(true);
  r.t.step();
  r.zoom->press();
  r.t.step();
  EXPECT_EQ(r.calls(), 1);
  EXPECT_EQ(r.t.errors().size(), 1u);
}

// Hands enter and leave contacts straight to the physics system, so no bodies have to be moved
// into the volume.
struct TriggerCallRig : CueRig {
  TriggerCallRig() {
    call = &t.make<TriggerCall>("Marker");
    call->onEnter = {countCall()};
    call->gameObject().setActive(true);
    t.step();
  }
  void enter(fl::GameObject& who) { t->physics().deliverTrigger(call->gameObject(), who, true); }
  void leave(fl::GameObject& who) { t->physics().deliverTrigger(call->gameObject(), who, false); }
  TriggerCall* call = nullptr;
};

// Leaving runs nothing, and a second entry counts again: the trigger is not used up by its first
// call.
TEST(TriggerCallTest, ThePlayerEnteringRunsTheBindingsEachTime) {
  TriggerCallRig r;
  fl::GameObject& player = addTaggedPlayer(r.t);
  r.enter(player);
  EXPECT_EQ(r.calls(), 1);
  r.leave(player);
  EXPECT_EQ(r.calls(), 1);
  r.enter(player);
  EXPECT_EQ(r.calls(), 2);
}

TEST(TriggerCallTest, OtherBodiesAreIgnored) {
  TriggerCallRig r;
  fl::GameObject& soldier = r.t.object("Soldier");
  soldier.setTag("Flesh");
  r.enter(soldier);
  EXPECT_EQ(r.calls(), 0);
}

}  // namespace
}  // namespace gameplay_test
