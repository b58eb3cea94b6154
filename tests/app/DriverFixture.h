// A driver session on a small scene: a tagged player, two DriverTarget
// instances (one inactive), widgets, and a second scene to switch to.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "app/driver/DriverSession.h"
#include "tests/app/DriverTestBehaviours.h"
#include "tests/support/TestEngine.h"
#include "platform/engine/SceneManager.h"

namespace fl::test {

// Holds two scenes as JSON text and a test base that loads the first and talks to it through a
// driver session, one command line in and one JSON answer out. Names, order and ids matter to the
// tests: Gate comes before Spare, so it is index 0, and Play's two onClick entries show the order
// of bindings.
inline constexpr const char* kArenaScene = R"({"name": "Arena", "objects": [
  {"id": "hero", "name": "Hero", "tag": "Player", "position": [1, 2, 3]},
  {"id": "gate", "name": "Gate", "position": [5, 0, 0], "components": [
    {"type": "DriverTarget", "fields": {"label": "gate", "buddy": {"ref": "hero"}, "caption": {"ref": "title"}}}]},
  {"name": "Spare", "active": false, "components": [{"type": "DriverTarget", "fields": {"label": "spare"}}]},
  {"name": "UI", "children": [
    {"id": "title", "name": "Title", "position": [640, 700, 0], "components": [
      {"type": "Text", "fields": {"text": "Fireline"}}]},
    {"name": "Play", "components": [
      {"type": "Image", "fields": {"sprite": "button"}},
      {"type": "Button", "fields": {"onClick": [
        {"target": {"ref": "gate"}, "type": "DriverTarget", "op": "record", "arg": "first"},
        {"target": {"ref": "gate"}, "type": "DriverTarget", "op": "record", "arg": "second"}]}}]},
    {"name": "Locked", "components": [{"type": "Button", "fields": {"interactable": false}}]},
    {"name": "Hidden", "active": false, "children": [{"name": "Inner", "components": [{"type": "Button"}]}]}]},
  {"name": "Spot", "components": [{"type": "DriverNs.Spot"}]}
]})";

// Shares no object with Arena, so a lookup of Fence or Gate tells which scene is loaded.
inline constexpr const char* kYardScene = R"({"name": "Yard", "objects": [{"name": "Fence"}]})";

class DriverTest : public ::testing::Test {
 protected:
  DriverTest() {
    t->scenes().addSceneText("Arena", kArenaScene);
    t->scenes().addSceneText("Yard", kYardScene);
    // Loads at once, without a frame, so tests begin at frame 0.
    EXPECT_TRUE(t->scenes().loadNow("Arena")) << ::testing::PrintToString(t.errors());
  }

  app::Json ask(std::string_view line) {
    std::string answer = session.handleLine(line);
    EXPECT_EQ(answer.find('\n'), std::string::npos);
    return app::Json::parse(answer);
  }
  // The answer of a command that must succeed.
  app::Json okAsk(std::string_view line) {
    app::Json a = ask(line);
    // An answer without ok counts as a failure.
    EXPECT_EQ(a.value("ok", false), true) << line << " -> " << a.dump();
    return a;
  }

  // Throws if the current scene has no DriverTarget, as in Yard.
  DriverTarget& gate() { return *t->findObjectsOfType<DriverTarget>().at(0); }

  TestEngine t;
  // Declared after the engine it uses, so it is built later and destroyed first.
  app::DriverSession session{t.engine(), TestEngine::kFrame};
};

}  // namespace fl::test
