/*
 * Steps a test engine frame by frame and compares the journal its probe behaviours write with the
 * order the engine must keep, from creation and start through updates to destruction. Probes from
 * make() stay inactive until a test activates them, which leaves time to label them first. Tests
 * clear the journal before the part they check. Further tests change objects in mid-frame, stop
 * the clock, end timers early and call operations by name. At the end a routine passes through two
 * kinds of wait.
 */
#include <gtest/gtest.h>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Widgets.h"
#include "tests/platform/engine/Probe.h"
#include "tests/support/TestEngine.h"

namespace fl::test {
namespace {

class FrameOrder : public ::testing::Test {
 protected:
  // The journal is shared by all tests, so entries of an earlier one would otherwise show up here.
  void SetUp() override { journal().clear(); }
  TestEngine t;
};

TEST_F(FrameOrder, CreationStartAndUpdateFollowTheFrameOrder) {
  Probe& a = t.make<Probe>("a");
  a.label = "a";
  Probe& b = t.make<Probe>("b");
  b.label = "b";
  EXPECT_TRUE(journal().empty()) << "inactive objects run no callback";
  // Activation runs awake and enable inside the call, so a has finished both before b begins.
  // Start waits for the next frame.
  a.gameObject().setActive(true);
  b.gameObject().setActive(true);
  EXPECT_EQ(journal(), (std::vector<std::string>{"a:awake", "a:enable", "b:awake", "b:enable"}));
  journal().clear();
  // 1/60 s < 0.02 s: the first frame runs no physics step, the second one does.
  t.step();
  // All starts come before the first update, so an update can rely on what any other behaviour set
  // up in its start.
  EXPECT_EQ(journal(), (std::vector<std::string>{"a:start", "b:start", "a:update", "b:update"}));
  journal().clear();
  // Two frames add up to about 0.033 s, enough for one physics step of 0.02 s, and that step runs
  // before the updates.
  t.step();
  EXPECT_EQ(journal(), (std::vector<std::string>{"a:fixed", "b:fixed", "a:update", "b:update"}));
}

// What an update changes holds for the behaviours after it in the same
// frame: switched off, destroyed or deactivated ones no longer update, one
// switched back on does, also when a query in between rebuilt the lists.
TEST_F(FrameOrder, ChangesMadeDuringAnUpdateDecideWhoUpdatesLaterInTheFrame) {
  GameObject* groupObject = nullptr;
  std::vector<Probe*> p;
  // The position in this list is both the index into p and the update order, so p[0] runs before
  // all the behaviours it changes.
  for (const char* label : {"switcher", "off", "destroyed", "inGroup", "backOn", "afterQuery", "idle"}) {
    const bool inGroup = std::string(label) == "inGroup";
    // Made in its turn and not before the loop, so that the group takes the fourth place among the
    // objects and its child updates there.
    if (inGroup) groupObject = &t.object("group");
    p.push_back(&t.add<Probe>(inGroup ? t.object(label, groupObject) : t.object(label)));
    p.back()->label = label;
  }
  GameObject& group = *groupObject;
  t.step();
  // Switched off only after a first frame, so its start is done and switching it back on leads
  // straight to an update.
  p[4]->setEnabled(false);
  t.step();
  journal().clear();

  p[0]->duringUpdate = [&] {
    p[1]->setEnabled(false);
    t->destroy(p[2]->gameObject());
    group.setActive(false);
    p[4]->setEnabled(true);
    t.object("madeNow").setTag("Finish");
    EXPECT_NE(t->findWithTag("Finish"), nullptr);  // rebuilds the lists mid-frame
    // Comes after the query on purpose: a change made once the lists are rebuilt must count as
    // well.
    p[5]->setEnabled(false);
    p[0]->duringUpdate = nullptr;
  };
  t.step();
  auto updates = [] {
    std::vector<std::string> out;
    for (const std::string& line : journal())
      if (line.ends_with(":update")) out.push_back(line);
    return out;
  };
  EXPECT_EQ(updates(), (std::vector<std::string>{"switcher:update", "backOn:update", "idle:update"}));

  journal().clear();
  // p[2] must not be touched any more, as its object went away at the end of the last frame. The
  // others return to their old places in the order and not to its end.
  p[1]->setEnabled(true);
  p[5]->setEnabled(true);
  group.setActive(true);
  t.step();
  EXPECT_EQ(updates(), (std::vector<std::string>{"switcher:update", "off:update", "inGroup:update", "backOn:update",
                                                 "afterQuery:update", "idle:update"}));
}

TEST_F(FrameOrder, ObjectActivatedLaterIsCreatedThenAndStartsNextFrame) {
  GameObject& parent = t.object("parent", nullptr, false);
  // The child is active itself but has an inactive parent, and that is enough to hold back its
  // creation.
  Probe& p = t.add<Probe>(t.object("child", &parent));
  t.step(3);
  EXPECT_TRUE(journal().empty());
  parent.setActive(true);
  EXPECT_EQ(journal(), (std::vector<std::string>{"p:awake", "p:enable"}));
  // Start and the first update fall into the same frame, so one step gives one update.
  t.step();
  EXPECT_EQ(p.updates, 1);
  parent.setActive(false);
  EXPECT_EQ(journal().back(), "p:disable");
  parent.setActive(true);
  EXPECT_EQ(journal().back(), "p:enable") << "creation runs once";
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "p:awake"), 1);
}

TEST_F(FrameOrder, DestructionHappensAtTheEndOfTheFrame) {
  Probe& p = t.make<Probe>("victim");
  p.gameObject().setActive(true);
  t.step();
  Ref<GameObject> ref(&p.gameObject());
  // Only marks the object: lookups skip it at once, while references stay valid until the frame
  // ends.
  t->destroy(p.gameObject());
  EXPECT_TRUE(ref.valid()) << "still there until the frame ends";
  EXPECT_EQ(t->findByPath("victim"), nullptr) << "but no longer found";
  t.step();
  EXPECT_FALSE(ref.valid());
  // The reference notices that its object is gone and throws. The plain reference p has no such
  // check and must not be used after the step.
  EXPECT_THROW(ref->name(), MissingReference);
  EXPECT_EQ(journal().back(), "p:destroy");
}

TEST_F(FrameOrder, FailingCallbackLogsOneLineAndTheFrameGoesOn) {
  Probe& bad = t.make<Probe>("bad");
  bad.label = "bad";
  bad.throwInUpdate = true;
  Probe& good = t.make<Probe>("good");
  good.label = "good";
  bad.gameObject().setActive(true);
  good.gameObject().setActive(true);
  // Two frames give two error lines, so a behaviour that throws is not switched off but runs, and
  // fails, again in the next frame.
  t.step(2);
  EXPECT_EQ(good.updates, 2);
  auto errors = t.errors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], "Probe on 'bad' in update: the reference is not set");
}

TEST_F(FrameOrder, TimeScaleZeroHaltsWaitsAndTweensButNotUpdates) {
  Probe& p = t.make<Probe>("p");
  p.gameObject().setActive(true);
  Image& img = t.add<Image>(t.object("bar"));
  img.setFillAmount(0);
  p.startRoutine("w", p.waitThen(1.0, "woke"));
  p.tweenFill(img, 1.0f, 1.0).ease(Ease::Linear);
  t.advance(0.5);
  float half = img.fillAmount();
  // The tolerance is a little more than one frame's share of the fill, 1/60 or about 0.017.
  EXPECT_NEAR(half, 0.5f, 0.02f);
  t->time().setTimeScale(0);
  int before = p.updates;
  t.advance(5);
  // 5 s at 60 frames a second are 300 updates, all of them run while scaled time stands still.
  EXPECT_EQ(p.updates, before + 300);
  EXPECT_FLOAT_EQ(img.fillAmount(), half);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "p:woke"), 0);
  t->time().setTimeScale(1);
  // 0.5 s before the halt and 0.6 s after it make 1.1 s of scaled time, just past the length of
  // the wait and of the tween.
  t.advance(0.6);
  EXPECT_FLOAT_EQ(img.fillAmount(), 1.0f);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "p:woke"), 1);
}

TEST_F(FrameOrder, TimersEndingInTheSameFrameRunInStartOrder) {
  Probe& p = t.make<Probe>("p");
  p.gameObject().setActive(true);
  // Started in this order, all ending in the same frame (different lengths).
  p.startRoutine("r1", p.waitThen(1.0, "routine"));
  p.tweenScale(p.gameObject(), Vec3::one(), 0.99).onComplete([&] { p.note("tween"); });
  p.invoke("ping", 0.995);
  t.advance(0.95);
  journal().clear();
  t.step(4);
  // All three fire in one frame (no update between them), in start order.
  auto& j = journal();
  auto first = std::find(j.begin(), j.end(), "p:routine");
  ASSERT_NE(first, j.end());
  ASSERT_LE(first + 3, j.end());
  EXPECT_EQ(std::vector<std::string>(first, first + 3), (std::vector<std::string>{"p:routine", "p:tween", "p:ping"}));
}

TEST_F(FrameOrder, RoutinesDelayedCallsAndTweensEndWithTheirObject) {
  Probe& p = t.make<Probe>("p");
  p.gameObject().setActive(true);
  p.startRoutine("r", p.waitThen(1.0, "routine"));
  p.invoke("ping", 1.0);
  bool completed = false;
  p.tweenScale(p.gameObject(), Vec3{2, 2, 2}, 1.0).onComplete([&] { completed = true; });
  t.step();
  // Activating the object again does not bring them back. The tween is not ended by this, which is
  // why the object is destroyed as well.
  p.gameObject().setActive(false);  // ends routines and delayed calls
  p.gameObject().setActive(true);
  t->destroy(p.gameObject());  // ends the tween too
  // Twice the length of the timers, so one that had survived would have fired by now.
  t.advance(2);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "p:routine"), 0);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "p:ping"), 0);
  EXPECT_FALSE(completed);
}

TEST_F(FrameOrder, StopRoutineByNameAndKillTweensWithoutCompletion) {
  Probe& p = t.make<Probe>("p");
  p.gameObject().setActive(true);
  p.startRoutine("keep", p.waitThen(0.5, "kept"));
  p.startRoutine("drop", p.waitThen(0.5, "dropped"));
  p.stopRoutine("drop");
  Image& img = t.add<Image>(t.object("bar"));
  img.setFillAmount(0);
  bool completed = false;
  p.tweenFill(img, 1, 0.5).onComplete([&] { completed = true; });
  // Tweens are found by their target, and the number ended is returned. No frame has run yet, so
  // the bar is still at 0 and must stay there.
  EXPECT_EQ(t->scheduler().killTweens(img.handle()), 1);
  t.advance(1);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "p:kept"), 1);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "p:dropped"), 0);
  EXPECT_FALSE(completed);
  EXPECT_FLOAT_EQ(img.fillAmount(), 0);
}

TEST_F(FrameOrder, OperationsByNameCheckTheirArguments) {
  Probe& p = t.make<Probe>("p");
  p.gameObject().setActive(true);
  // The span only points at this value, so it has to live until the call returns.
  Value five(5);
  t->callOperation(p, "pingWith", std::span<const Value>(&five, 1));
  EXPECT_EQ(journal().back(), "p:ping 5");
  // A missing argument, one of the wrong type and an unknown name all reach the caller as
  // BadValue, whereas an exception in an update ends up as a line in the log.
  EXPECT_THROW(t->callOperation(p, "pingWith"), BadValue);
  Value text("x");
  EXPECT_THROW(t->callOperation(p, "pingWith", std::span<const Value>(&text, 1)), BadValue);
  EXPECT_THROW(t->callOperation(p, "nope"), BadValue);
}

}  // namespace
}  // namespace fl::test

namespace fl::test {
namespace {

// The test sets finished by hand to decide in which frame the wait ends.
struct Job {
  bool finished = false;
  bool done() const { return finished; }
};

class Waiter : public Behaviour {
 public:
  int stage = 0;
  // The job is taken by value so that the suspended routine owns a share of it; a reference could
  // dangle between frames.
  Routine run(std::shared_ptr<Job> job) {
    stage = 1;
    co_await waitFor(job);
    stage = 2;
    int frames = 0;
    // Each test of the condition adds one, so the third test ends the wait. The counter lives in
    // the routine's own frame and therefore survives while the routine is suspended.
    co_await waitUntil([&] { return ++frames == 3; });
    stage = 3;
  }
  using Behaviour::startRoutine;
};
FL_CLASS(Waiter, "TestWaiter") {}

TEST(RoutineWaits, WaitForASharedJobThenForAConditionTestedOncePerFrame) {
  TestEngine t;
  auto job = std::make_shared<Job>();
  Waiter& w = t.object("w").addComponent<Waiter>();
  w.startRoutine("run", w.run(job));
  // No step has run yet: startRoutine itself runs the body up to its first wait.
  EXPECT_EQ(w.stage, 1);
  t.step(5);
  EXPECT_EQ(w.stage, 1);
  job->finished = true;
  // The job's wait ends and the condition gets its first test in this step. The next step is the
  // second test, and the one after it the third, which moves to stage 3.
  t.step();
  EXPECT_EQ(w.stage, 2);  // the condition is first tested at the wait itself
  t.step();
  EXPECT_EQ(w.stage, 2);
  t.step();
  EXPECT_EQ(w.stage, 3);
  // Only the test's own pointer is left, so a finished routine has released its parameters.
  EXPECT_EQ(job.use_count(), 1) << "the routine let go of the job";
}

}  // namespace
}  // namespace fl::test
