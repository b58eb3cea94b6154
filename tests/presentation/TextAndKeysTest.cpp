/*
 * Tests the timed messages, the marker and the speed keys, each in a fresh engine. Timed hiding is
 * checked just before and just after the expected moment, so the result does not hang on a single
 * frame. Objects are activated once their fields are set, because activation lets the behaviours
 * start. The key tests press keys between frames and read the time scale after the next step.
 */
#include <gtest/gtest.h>

#include "platform/engine/Input.h"
#include "presentation/KeyPressPaused.h"
#include "presentation/Ponit.h"
#include "presentation/textoffscript.h"
#include "presentation/textscript.h"
#include "tests/support/TestEngine.h"

namespace fl::test {
namespace {

class MessageTest : public ::testing::Test {
 protected:
  // A panel holding a message picture, with textscript on the panel.
  textscript& message(float seconds) {
    // The panel starts inactive, so the wait cannot begin before the fields below are filled in.
    panel = &t.object("Panel", nullptr, false);
    picture = &t.object("Message", panel);
    auto& s = t.add<textscript>(*panel);
    s.txtimage = picture;
    s.parent = panel;
    s.timew8 = seconds;
    return s;
  }
  TestEngine t;
  GameObject* panel = nullptr;
  GameObject* picture = nullptr;
};

TEST_F(MessageTest, HidesPictureAndPanelAfterTheWaitAndAgainAfterEachShowing) {
  message(1.0f);
  panel->setActive(true);
  t.advance(0.95);
  EXPECT_TRUE(panel->activeSelf());
  t.advance(0.1);
  EXPECT_FALSE(picture->activeSelf());
  EXPECT_FALSE(panel->activeSelf());

  // Both objects were hidden by the first run, so both have to be shown again before the second
  // count.
  picture->setActive(true);
  panel->setActive(true);
  t.advance(0.95);
  EXPECT_TRUE(panel->activeSelf()) << "the count starts anew with each showing";
  t.advance(0.1);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(t.errors().empty());
}

TEST_F(MessageTest, WaitStandsStillWhilePaused) {
  message(0.5f);
  panel->setActive(true);
  // One frame at normal speed lets the wait begin, so the pause falls in the middle of it. That
  // frame and the later 0.55 s together pass the 0.5 s wait.
  t.step();
  t->time().setTimeScale(0);
  t.advance(2.0);
  EXPECT_TRUE(panel->activeSelf());
  t->time().setTimeScale(1);
  t.advance(0.55);
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(MessageTest, UnsetPictureLeavesThePanelShown) {
  textscript& s = message(0.2f);
  // With no picture to hide, the behaviour reports an error and never gets as far as hiding the
  // panel.
  s.txtimage.reset();
  panel->setActive(true);
  t.advance(0.5);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FALSE(t.errors().empty());
}

TEST(TextOff, HidesItsObjectOnceAfterPointEightSeconds) {
  TestEngine t;
  GameObject& txt = t.object("Greeting");
  auto& off = t.make<textoffscript>("Holder");
  off.txt = &txt;
  off.gameObject().setActive(true);
  t.advance(0.75);
  EXPECT_TRUE(txt.activeSelf());
  t.advance(0.1);
  EXPECT_FALSE(txt.activeSelf());
  // Showing the object again must not start a second count: it is still visible 2 s later, well
  // past 0.8 s.
  txt.setActive(true);
  t.advance(2.0);
  EXPECT_TRUE(txt.activeSelf()) << "once in the behaviour's life";
}

TEST(PonitMarker, IsClearedWhenTheSceneStarts) {
  TestEngine t;
  auto& p = t.make<Ponit>("Post");
  // Set before activation, so the false seen after one frame can only come from the behaviour
  // itself.
  p.Assigned = true;
  p.gameObject().setActive(true);
  t.step();
  EXPECT_FALSE(p.Assigned);
}

struct SpeedCase {
  const char* label;
  std::vector<int> keys;  // pressed in the same frame
  double scale;           // time scale afterwards (starting from 0.7)
  friend void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.label; }
};

class SpeedKeys : public ::testing::TestWithParam<SpeedCase> {};

// Keys pressed together are ranked by the behaviour and not by the order of pressing:
// "seven_and_eight" presses 8 first and still ends at 0.0, and "nine_and_zero" presses 0 first and
// ends at 0.3.
TEST_P(SpeedKeys, FirstKeyInOrderThatWentDownWins) {
  const SpeedCase& c = GetParam();
  TestEngine t;
  t.make<KeyPressPaused>("SpeedKeys").gameObject().setActive(true);
  t.step();
  // No speed key sets 0.7, so a scale that is still 0.7 proves that nothing acted.
  t->time().setTimeScale(0.7);
  for (int k : c.keys) t->input().pressKey(k);
  t.step();
  EXPECT_DOUBLE_EQ(t->time().timeScale, c.scale);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpeedKeys,
                         ::testing::Values(SpeedCase{"seven_freezes", {key::Digit7}, 0.0},
                                           SpeedCase{"eight", {key::Digit8}, 0.05},
                                           SpeedCase{"nine", {key::Digit9}, 0.3},
                                           SpeedCase{"zero_restores", {key::Digit0}, 1.0},
                                           SpeedCase{"seven_and_eight", {key::Digit8, key::Digit7}, 0.0},
                                           SpeedCase{"nine_and_zero", {key::Digit0, key::Digit9}, 0.3},
                                           SpeedCase{"other_key", {'p'}, 0.7}, SpeedCase{"none", {}, 0.7}),
                         [](const auto& param) { return std::string(param.param.label); });

TEST(SpeedKeysHeld, KeyHeldFromAnEarlierFrameDoesNothing) {
  TestEngine t;
  KeyPressPaused& k = t.make<KeyPressPaused>("SpeedKeys");
  k.motionMedium = 'm';  // keys come from the scene
  k.gameObject().setActive(true);
  t->input().pressKey('m');
  t.step();
  EXPECT_DOUBLE_EQ(t->time().timeScale, 0.3);
  // The key is not released, so it counts as held in the next three frames. If holding were
  // enough, the scale would fall back to 0.3.
  t->time().setTimeScale(1.0);
  t.step(3);
  EXPECT_DOUBLE_EQ(t->time().timeScale, 1.0);
  t->input().pressKey(key::Digit9);
  t.step();
  EXPECT_DOUBLE_EQ(t->time().timeScale, 1.0) << "9 is no longer a speed key";
}

}  // namespace
}  // namespace fl::test
