#include <gtest/gtest.h>

#include "platform/engine/PointerRouter.h"
#include "platform/engine/Widgets.h"
#include "tests/platform/engine/Probe.h"
#include "tests/support/TestEngine.h"

namespace fl::test {
namespace {

// A button with a text child over a full-screen panel: a tap on the text
// presses the button; a tap beside it lands on the panel and presses nothing.
TEST(PointerRouting, TapBubblesToTheButtonAndPanelsBlockWhatIsBehind) {
  TestEngine t;
  journal().clear();
  GameObject& probeObj = t.object("Target");
  Probe& probe = t.add<Probe>(probeObj);
  GameObject& panel = t.object("Panel");
  panel.setPosition({640, 360, 0});
  t.add<Image>(panel).size = {1280, 720};
  GameObject& button = t.object("Button", &panel);
  button.setLocalPosition({0, 0, 0});
  t.add<Image>(button).size = {200, 80};
  Button& b = t.add<Button>(button);
  b.onClick.push_back({Ref<Component>(&probe), "ping", {}});
  GameObject& label = t.object("Label", &button);
  t.add<Text>(label).size = {180, 60};

  auto tap = [&](Vec2 p) {
    t->input().queuePointer({0, PointerPhase::Down, p});
    t->input().queuePointer({0, PointerPhase::Up, p});
    t.step();
  };
  tap({640, 360});
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "p:ping"), 1);
  tap({100, 100});
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "p:ping"), 1);
  b.interactable = false;
  tap({640, 360});
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "p:ping"), 1) << "press handling off";
}

}  // namespace
}  // namespace fl::test
