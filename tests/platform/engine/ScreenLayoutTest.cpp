#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/PointerRouter.h"
#include "platform/engine/ScreenLayout.h"
#include "platform/engine/Widgets.h"
#include "tests/support/TestEngine.h"

namespace fl::test {
namespace {

struct Shape {
  const char* name;
  Vec2 pixels;
  ScreenLayout::Rect insets;
};

const Shape kShapes[] = {
    {"reference", {1280, 720}, {0, 0, 0, 0}},
    {"phone sideways", {2340, 1080}, {0, 0, 0, 0}},
    {"phone sideways with a notch", {2340, 1080}, {90, 30, 60, 0}},
    {"phone upright", {720, 1280}, {0, 0, 0, 0}},
    {"old monitor", {1024, 768}, {0, 0, 0, 0}},
};

class Layouts : public ::testing::TestWithParam<Shape> {
 protected:
  ScreenLayout layout = ScreenLayout::fit({1280, 720}, GetParam().pixels, GetParam().insets);
  TestEngine t;

  RectWidget& widget(const char* name, Vec2 at, Vec2 size, GameObject* parent = nullptr) {
    GameObject& o = t.object(name, parent);
    if (parent) o.setLocalPosition({at.x, at.y, 0});
    else o.setPosition({at.x, at.y, 0});
    Image& im = t.add<Image>(o);
    im.size = size;
    return im;
  }
};

Vec2 centre(const ScreenLayout::Rect& r) { return {(r[0] + r[2]) / 2, (r[1] + r[3]) / 2}; }

// Controls keep their distance to the edges they sit by, in reference
// pixels, inside the safe area; the crosshair stays in the middle; sizes
// stay as made.
TEST_P(Layouts, ControlsKeepTheirCornersAndSize) {
  const ScreenLayout::Rect safe = layout.safeArea();
  struct Case {
    Vec2 at;
    float fromLeft, fromBottom, fromRight, fromTop;  // < 0: not by that edge
  } cases[] = {
      {{150, 150}, 150, 150, -1, -1},    // the stick
      {{1150, 200}, -1, 200, 130, -1},   // fire
      {{1230, 680}, -1, -1, 50, 40},     // pause
      {{60, 690}, 60, -1, -1, 30},       // a counter
  };
  for (const Case& c : cases) {
    const RectWidget& w = widget("Control", c.at, {90, 90});
    const ScreenLayout::Rect r = layout.place(w);
    const Vec2 m = centre(r);
    EXPECT_NEAR(r[2] - r[0], 90, 1e-3);
    EXPECT_NEAR(r[3] - r[1], 90, 1e-3);
    if (c.fromLeft >= 0) {
      EXPECT_NEAR(m.x - safe[0], c.fromLeft, 1e-2) << c.at.x;
    }
    if (c.fromBottom >= 0) {
      EXPECT_NEAR(m.y - safe[1], c.fromBottom, 1e-2) << c.at.y;
    }
    if (c.fromRight >= 0) {
      EXPECT_NEAR(safe[2] - m.x, c.fromRight, 1e-2) << c.at.x;
    }
    if (c.fromTop >= 0) {
      EXPECT_NEAR(safe[3] - m.y, c.fromTop, 1e-2) << c.at.y;
    }
  }
  const Vec2 mid = centre(layout.place(widget("Crosshair", {640, 360}, {40, 40})));
  EXPECT_NEAR(mid.x, (safe[0] + safe[2]) / 2, 1e-2);
  EXPECT_NEAR(mid.y, (safe[1] + safe[3]) / 2, 1e-2);
}

// A full-screen panel covers the whole display, under the insets too; a
// button at its bottom-right corner stays at that corner of the panel.
TEST_P(Layouts, PanelsStretchAndCarryTheirChildren) {
  GameObject& panelObj = t.object("Panel");
  panelObj.setPosition({640, 360, 0});
  t.add<Image>(panelObj).size = {1280, 720};
  const RectWidget& button = widget("Next", {540, -300}, {160, 60}, &panelObj);
  const ScreenLayout::Rect p = layout.place(*panelObj.getComponent<Image>());
  EXPECT_NEAR(p[0], 0, 1e-3);
  EXPECT_NEAR(p[1], 0, 1e-3);
  EXPECT_NEAR(p[2], layout.display().x, 1e-3);
  EXPECT_NEAR(p[3], layout.display().y, 1e-3);
  const Vec2 b = centre(layout.place(button));
  EXPECT_NEAR(p[2] - b.x, 1280 - 1180, 1e-2);
  EXPECT_NEAR(b.y - p[1], 60, 1e-2);
}

// A picture beside its card, as wide as the card but outside it, keeps its
// size and its place beside the card: only what lies inside a container
// stretches with it.
TEST_P(Layouts, AChildBesideItsPanelKeepsItsSize) {
  GameObject& cardObj = t.object("Card");
  cardObj.setPosition({1000, 330, 0});
  t.add<Image>(cardObj).size = {460, 440};
  const RectWidget& picture = widget("Showcase", {-510, 40}, {440, 250}, &cardObj);
  const ScreenLayout::Rect card = layout.place(*cardObj.getComponent<Image>());
  const ScreenLayout::Rect r = layout.place(picture);
  EXPECT_NEAR(r[2] - r[0], 440, 1e-3);
  EXPECT_NEAR(r[3] - r[1], 250, 1e-3);
  EXPECT_NEAR(centre(r).x - centre(card).x, -510, 1e-2);
  EXPECT_LT(r[2], card[0]) << "left of the card";
}

// What the router hits is what is drawn: at every point of a grid over the
// display, the pointer there (as the front end reports it) lands on the
// topmost widget whose placed rectangle holds the point.
TEST_P(Layouts, TouchesHitWhatIsDrawn) {
  t->pointers().setLayout(layout);
  GameObject& panelObj = t.object("Panel");
  panelObj.setPosition({640, 300, 0});
  t.add<Image>(panelObj).size = {700, 400};
  std::vector<const RectWidget*> widgets{panelObj.getComponent<Image>()};
  widgets.push_back(&widget("Accept", {-150, -120}, {200, 70}, &panelObj));
  widgets.push_back(&widget("Timer", {520, 690}, {120, 40}));  // in the middle third
  widgets.push_back(&widget("Fire", {1150, 200}, {150, 150}));
  t.step();
  const Vec2 d = layout.display();
  int checked = 0;
  for (int gy = 0; gy <= 40; ++gy)
    for (int gx = 0; gx <= 60; ++gx) {
      const Vec2 at{d.x * static_cast<float>(gx) / 60, d.y * static_cast<float>(gy) / 40};
      const RectWidget* want = nullptr;
      bool onEdge = false;  // where rounding decides
      for (const RectWidget* w : widgets) {
        const ScreenLayout::Rect r = layout.place(*w);
        if (at.x >= r[0] && at.x <= r[2] && at.y >= r[1] && at.y <= r[3]) want = w;
        for (int i = 0; i < 4; ++i) onEdge = onEdge || std::fabs((i % 2 ? at.y : at.x) - r[i]) < 0.05f;
      }
      if (onEdge) continue;
      const GameObject* hit = t->pointers().widgetAt(layout.toReference(at));
      ASSERT_EQ(hit, want ? &want->gameObject() : nullptr) << "at " << at.x << "," << at.y;
      checked += want != nullptr;
    }
  EXPECT_GT(checked, 100);
  // A finger put where the widget is shown lands on it.
  for (const RectWidget* w : widgets) EXPECT_EQ(t->pointers().widgetAt(layout.pointerAt(*w)), &w->gameObject());
}

// The mapping is continuous and increasing, so a dragged control follows
// the finger without jumps and every point of the display has one
// reference point.
TEST_P(Layouts, PointsMapOneToOneBothWays) {
  Vec2 last{-1e9f, -1e9f};
  for (int i = 0; i <= 256; ++i) {
    const Vec2 p{1280.0f * static_cast<float>(i) / 256, 720.0f * static_cast<float>(i) / 256};
    const Vec2 d = layout.toDisplay(p);
    EXPECT_GT(d.x, last.x);
    EXPECT_GT(d.y, last.y);
    last = d;
    const Vec2 back = layout.toReference(d);
    EXPECT_NEAR(back.x, p.x, 1e-2);
    EXPECT_NEAR(back.y, p.y, 1e-2);
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, Layouts, ::testing::ValuesIn(kShapes), [](const ::testing::TestParamInfo<Shape>& shape) {
  std::string n = shape.param.name;
  for (char& c : n)
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
});

// Upright, the controls at the sides in the middle rows (reload, zoom, run)
// come down over the ones along the bottom, where thumbs reach; a tall
// block there (a card, a list) keeps to the middle beside the block next to
// it; what stands in the middle column and the outer rows keeps its place.
TEST(ScreenLayout, UprightTheSideControlsComeDownAndBlocksKeepToTheMiddle) {
  const ScreenLayout upright = ScreenLayout::fit({1280, 720}, {720, 1280});
  TestEngine t;
  auto placed = [&](Vec2 at, Vec2 size) {
    GameObject& o = t.object("Widget");
    o.setPosition({at.x, at.y, 0});
    Image& im = t.add<Image>(o);
    im.size = size;
    return upright.place(im);
  };
  const float top = upright.display().y, middle = top / 2;
  struct Case {
    const char* what;
    Vec2 at, size;
    float bottom;  // where its lower edge goes, from the bottom (< 0: from the centre line, <-1e3: not checked)
  } cases[] = {
      {"reload", {1040, 420}, {100, 100}, 370},        {"run", {190, 420}, {100, 100}, 370},
      {"pick up", {900, 360}, {110, 80}, 320},         {"fire, along the bottom", {1120, 230}, {170, 170}, 145},
      {"mission card", {1020, 410}, {440, 440}, -170}, {"level grid", {400, 385}, {740, 300}, -125},
  };
  for (const Case& c : cases) {
    const ScreenLayout::Rect r = placed(c.at, c.size);
    EXPECT_NEAR(r[3] - r[1], c.size.y, 1e-3) << c.what;
    EXPECT_NEAR(c.bottom >= 0 ? r[1] : r[1] - middle, c.bottom, 1e-2) << c.what;
  }
  // The middle column keeps the stretched rows; the top row keeps its distance to the top.
  EXPECT_GT(centre(placed({640, 420}, {100, 100})).y, middle + 60);
  EXPECT_NEAR(top - placed({1230, 680}, {60, 60})[3], 10, 1e-2);
}

TEST(ScreenLayout, ReferenceShapeIsTheIdentityAndOthersFillTheDisplay) {
  EXPECT_TRUE(ScreenLayout::fit({1280, 720}, {1280, 720}).identity());
  EXPECT_TRUE(ScreenLayout::fit({1280, 720}, {2560, 1440}).identity()) << "a denser screen of the same shape";
  const ScreenLayout wide = ScreenLayout::fit({1280, 720}, {2340, 1080});
  EXPECT_FALSE(wide.identity());
  EXPECT_NEAR(wide.scale(), 1.5f, 1e-4);
  EXPECT_NEAR(wide.display().x, 1560, 1e-2);
  // Upright, the widgets grow beyond fitting the width (text stays readable)
  // while both outer thirds still fit side by side.
  const ScreenLayout upright = ScreenLayout::fit({1280, 720}, {720, 1280});
  EXPECT_GT(upright.scale(), 720.0f / 1280);
  EXPECT_GT(upright.display().x, 1280.0f * 2 / 3);
}

}  // namespace
}  // namespace fl::test
