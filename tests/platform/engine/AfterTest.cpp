// One-shot timers: they end exactly when a tween of the same length would
// (the timers that were tweens of a scale to itself keep their timings), on
// the scaled clock, and only with their owner.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/platform/engine/Probe.h"
#include "tests/support/TestEngine.h"

namespace fl::test {
namespace {

int count(const std::string& entry) { return static_cast<int>(std::count(journal().begin(), journal().end(), entry)); }

class After : public ::testing::Test {
 protected:
  void SetUp() override {
    journal().clear();
    p.gameObject().setActive(true);
    t.step();
  }
  TestEngine t;
  Probe& p = t.make<Probe>("p");
};

TEST_F(After, EndsInTheFrameATweenOfTheSameLengthEnds) {
  for (double delay : {0.0, TestEngine::kFrame, 0.5, 0.99, 1.0, 2.0, 2.345}) {
    SCOPED_TRACE(delay);
    int tweenFrame = -1, timerFrame = -1, frame = 0, timerCalls = 0;
    p.tweenScale(p.gameObject(), p.gameObject().localScale(), delay).onComplete([&] { tweenFrame = frame; });
    p.after(delay, [&] {
      timerFrame = frame;
      ++timerCalls;
    });
    for (frame = 0; frame < 200; ++frame) t.step();
    EXPECT_GE(timerFrame, 0);
    EXPECT_EQ(timerFrame, tweenFrame);
    EXPECT_EQ(timerCalls, 1);
  }
}

TEST_F(After, StandsStillWhilePausedAndGoesOnWhileItsObjectIsInactive) {
  p.after(1.0, [&] { p.note("fired"); });
  t.advance(0.5);
  t->time().setTimeScale(0);
  t.advance(5);
  EXPECT_EQ(count("p:fired"), 0);
  t->time().setTimeScale(1);
  p.gameObject().setActive(false);
  t.advance(0.6);
  EXPECT_EQ(count("p:fired"), 1);
}

TEST_F(After, EndsWithItsOwnerWithoutFiring) {
  p.after(0.5, [&] { p.note("fired"); });
  t->destroy(p.gameObject());
  t.advance(1);
  EXPECT_EQ(count("p:fired"), 0);
}

TEST_F(After, AFailingTimerLogsOneLineAndTheOthersStillRun) {
  p.after(0.5, [] { throw MissingReference("the reference is not set"); });
  p.after(0.5, [&] { p.note("second"); });
  t.advance(1);
  EXPECT_EQ(t.errors(), std::vector<std::string>{"Probe on 'p' in after: the reference is not set"});
  EXPECT_EQ(count("p:second"), 1);
}

}  // namespace
}  // namespace fl::test
