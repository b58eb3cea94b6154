// A layout made on the 1280x720 reference screen and shown on wider and
// other-shaped displays: each control is anchored where it was dropped and
// keeps its distance to that edge or corner (with the layout tools on).
#include <gtest/gtest.h>

#include <cmath>

#include "controls/LayoutAnchor.h"
#include "controls/LayoutTools.h"
#include "platform/engine/ScreenLayout.h"
#include "tests/controls/LayoutFixture.h"

namespace fl::test {
namespace {

// Where the game's panel puts the eleven controls, in table order.
constexpr std::array<Vec2, 11> kDropped{{{1120, 230}, {1195, 420}, {640, 70}, {900, 360}, {440, 70}, {1215, 85},
                                         {190, 190}, {1040, 420}, {190, 420}, {1060, 75}, {920, 200}}};

TEST(LayoutAnchorWords, TheNearestEdgeOrCornerOfWhereAControlIsDropped) {
  struct Row {
    Vec2 at;
    const char* word;
  };
  // Positions are in reference units with y rising from the bottom. The last three rows sit near
  // the middle: at y 380 the top is 340 away, at 350 the bottom is 350 away, and at 360 both are
  // 360 away, a tie that goes to the top.
  for (Row row : {Row{{190, 190}, "bottom-left"}, Row{{1195, 420}, "right"}, Row{{640, 70}, "bottom"},
                  Row{{1215, 700}, "top-right"}, Row{{100, 360}, "left"}, Row{{640, 380}, "top"},
                  Row{{600, 350}, "bottom"}, Row{{700, 360}, "top"}}) {
    SCOPED_TRACE(row.word);
    const auto anchors = layoutAnchor::nearest(row.at, {1280, 720});
    EXPECT_EQ(layoutAnchor::word(anchors), row.word);
    EXPECT_EQ(layoutAnchor::parse(row.word), anchors) << "the word reads back";
  }
  // Parsing is strict: the vertical word comes first, capitals do not match and a trailing dash is
  // not dropped. None of these falls back to a default anchor.
  for (const char* bad : {"", "middle", "left-bottom", "Top", "bottom-left-"}) EXPECT_FALSE(layoutAnchor::parse(bad)) << bad;
}

TEST(LayoutOnOtherScreens, EveryControlKeepsItsDistanceToItsAnchoredEdge) {
  TestEngine t;
  t->settings().set(std::string(layoutTools::Key), "on");
  auto pictures = buildAll(t, kEditor);
  auto controls = buildAll(t, kApplier);
  t.step();
  for (size_t i = 0; i < pictures.size(); ++i) t->input().queueDrag(pictures[i].object->handle(), kDropped[i]);
  t.step(2);

  // 1920x1080 has the 16:9 shape of the reference, two displays are wider and 1600x1200 is
  // relatively taller, so spare room turns up on either axis.
  for (Vec2 display : {Vec2{2340, 1080}, Vec2{1920, 1080}, Vec2{2400, 1080}, Vec2{1600, 1200}}) {
    const ScreenLayout layout = ScreenLayout::fit({1280, 720}, display);
    const ScreenLayout::Rect safe = layout.safeArea();
    for (size_t i = 0; i < controls.size(); ++i) {
      const keys::ControlKeys& k = keys::Controls[i];
      SCOPED_TRACE(std::string(k.name) + " on " + std::to_string(int(display.x)) + "x" + std::to_string(int(display.y)));
      // The anchor comes from the store, as the drag saved it, so the checks below follow the
      // saved word and not a second calculation.
      const std::string word = t->store().getString(k.anchor);
      const auto anchors = layoutAnchor::parse(word);
      ASSERT_TRUE(anchors) << "anchored to an edge or corner: \"" << word << "\"";
      const Image& widget = *controls[i].object->getComponent<Image>();
      const ScreenLayout::Rect r = layout.place(widget);
      const float centre[2] = {(r[0] + r[2]) / 2, (r[1] + r[3]) / 2};
      const float reference[2] = {kDropped[i].x, kDropped[i].y};
      const float extent[2] = {1280, 720};
      int kept = 0;
      for (int axis = 0; axis < 2; ++axis) {
        // Start is the left or bottom edge, End the right or top one. The control dropped at x
        // 1195 is anchored right, so its centre must stay 1280 - 1195 = 85 from the safe area's
        // right edge. An axis with neither anchor may shift and is not checked.
        if ((*anchors)[axis] == Anchor::Start) {
          EXPECT_NEAR(centre[axis] - safe[axis], reference[axis], 1e-3) << "axis " << axis;
          ++kept;
        } else if ((*anchors)[axis] == Anchor::End) {
          EXPECT_NEAR(safe[axis + 2] - centre[axis], extent[axis] - reference[axis], 1e-3) << "axis " << axis;
          ++kept;
        }
      }
      // Without this count a control with no anchored axis would pass unchecked.
      EXPECT_GE(kept, 1);
      EXPECT_NEAR(r[2] - r[0], 80, 1e-3) << "the control keeps its size";
    }
  }
}

}  // namespace
}  // namespace fl::test
