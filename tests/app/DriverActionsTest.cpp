// Operations, presses and triggers act at once, between frames.
#include <algorithm>

#include "tests/app/DriverFixture.h"
#include "tests/support/CaseName.h"

namespace fl::test {
namespace {

using app::Json;

// Sends call, press and trigger lines through the driver session and checks both the JSON answer
// and what the scene's DriverTarget instances recorded. Since these commands act at once, the
// tests look at the effects directly after the answer, without stepping. The call table is run
// once per row, while the later tests cover errors, refusals and the temporary object a trigger
// may need.
struct CallCase {
  const char* line;
  const char* returned;  // nullptr: no "returned" in the answer
  friend void PrintTo(const CallCase& c, std::ostream* os) { *os << c.line; }
};

class DriverCall : public DriverTest, public ::testing::WithParamInterface<CallCase> {};

TEST_P(DriverCall, AnswersReturnedOnlyForOperationsWithAResult) {
  Json a = okAsk(GetParam().line);
  if (GetParam().returned) {
    // Both sides are compared as JSON values, so the table can hold a number such as 1.5 or a
    // quoted word in the same column.
    EXPECT_EQ(a.at("returned"), Json::parse(GetParam().returned));
  } else {
    EXPECT_FALSE(a.contains("returned")) << a.dump();
  }
  EXPECT_EQ(t->time().frame, 0u) << "no frame ran";
}

// The rows pair missing and empty args, which must behave alike. An infinite result comes back as
// the word "Infinity" because JSON has no number for it, while "NaN" given to greet stays plain
// text.
INSTANTIATE_TEST_SUITE_P(
    Table, DriverCall,
    ::testing::Values(
        CallCase{R"({"cmd": "call", "type": "DriverTarget", "op": "bump"})", nullptr},
        CallCase{R"({"cmd": "call", "type": "DriverTarget", "op": "bump", "args": []})", nullptr},
        CallCase{R"({"cmd": "call", "type": "DriverTarget", "op": "add", "args": [5]})", "5"},
        CallCase{R"({"cmd": "call", "type": "DriverTarget", "op": "half", "args": [3]})", "1.5"},
        CallCase{R"({"cmd": "call", "type": "DriverTarget", "op": "half", "args": ["Infinity"]})", R"("Infinity")"},
        CallCase{R"({"cmd": "call", "type": "DriverTarget", "op": "greet", "args": ["NaN"]})", R"("hi NaN")"},
        CallCase{R"({"cmd": "call", "type": "DriverTarget", "op": "add", "args": [2], "index": 1})", "2"}),
    [](const auto& p) { return fl::test::caseName(p.param.line); });

TEST_F(DriverTest, CallRunsOnTheInstanceAtTheIndex) {
  okAsk(R"({"cmd": "call", "type": "DriverTarget", "op": "add", "args": [4], "index": 1})");
  // The search also returns the inactive Spare object's component, which is why index 1 is valid
  // here although Spare never gets activated.
  auto targets = t->findObjectsOfType<DriverTarget>();
  EXPECT_EQ(targets[0]->count, 0);
  EXPECT_EQ(targets[1]->count, 4);
}

TEST_F(DriverTest, AThrowingOperationAnswersThrewWithTheOneErrorLineItLogged) {
  const uint64_t mark = t.logMark();
  Json a = ask(R"({"cmd": "call", "type": "DriverTarget", "op": "fail"})");
  const std::string line = "DriverTarget on 'Gate' in fail: the reference is not set";
  // ok stays true because the command itself was carried out; the failure of the operation is told
  // apart by threw, which carries the same text as the log line.
  EXPECT_EQ(a, Json({{"ok", true}, {"threw", line}}));
  EXPECT_EQ(t.logTexts(mark), std::vector<std::string>{line});
  EXPECT_EQ(t->log().since(mark).at(0).level, LogLevel::Error);
}

TEST_F(DriverTest, PressRunsTheBindingsInOrder) {
  okAsk(R"({"cmd": "press", "path": "UI/Play"})");
  EXPECT_EQ(gate().events, (std::vector<std::string>{"first", "second"}));
}

TEST_F(DriverTest, PressIsRefusedOnceTheButtonIsOffOrItsObjectInactive) {
  auto* play = t->findByPath("UI/Play");
  // Three states are tried one at a time: not interactable, component disabled, and parent
  // inactive. Each is undone before the next, so every refusal has a single cause.
  play->getComponent<Button>()->interactable = false;
  EXPECT_EQ(ask(R"({"cmd": "press", "path": "UI/Play"})").at("ok"), false);
  play->getComponent<Button>()->interactable = true;
  play->getComponent<Button>()->setEnabled(false);
  EXPECT_EQ(ask(R"({"cmd": "press", "path": "UI/Play"})").at("error"),
            R"(press: the object at "UI/Play" has its Button disabled)");
  play->getComponent<Button>()->setEnabled(true);
  // Only the parent is switched off; Play's own flag is untouched, so the check has to follow the
  // hierarchy.
  t->findByPath("UI")->setActive(false);
  EXPECT_EQ(ask(R"({"cmd": "press", "path": "UI/Play"})").at("error"),
            R"(press: the object at "UI/Play" is not active in the hierarchy)");
  EXPECT_TRUE(gate().events.empty());
}

TEST_F(DriverTest, TriggerComesFromTheLiveObjectWithTheTag) {
  // No tag is given here, yet the event arrives from Hero, so an omitted tag means Player.
  okAsk(R"({"cmd": "trigger", "type": "DriverTarget", "event": "enter"})");
  okAsk(R"({"cmd": "trigger", "type": "DriverTarget", "event": "exit", "tag": "Player"})");
  EXPECT_EQ(gate().events, (std::vector<std::string>{"enter Hero Player", "exit Hero Player"}));
}

// Counts what the engine visits, so a probe left in the scene would raise the number.
size_t objectCount(TestEngine& t) {
  size_t n = 0;
  t->forEachObject([&](GameObject&) { ++n; });
  return n;
}

TEST_F(DriverTest, TriggerWithoutATaggedObjectComesFromABareProbeThatGoes) {
  const size_t before = objectCount(t);
  okAsk(R"({"cmd": "trigger", "type": "DriverTarget", "event": "enter", "tag": "Flesh"})");
  EXPECT_EQ(gate().events, (std::vector<std::string>{"enter TriggerProbe Flesh"}));
  EXPECT_EQ(objectCount(t), before) << "the probe is not part of the scene";
  EXPECT_TRUE(t->findAllWithTag("Flesh").empty());
  // The count is taken again after a frame, so a probe that only turned up or lingered once frames
  // run would be noticed too.
  t.step();
  EXPECT_EQ(objectCount(t), before);
  Json tree = okAsk(R"({"cmd": "tree"})").at("value");
  EXPECT_TRUE(std::none_of(tree.begin(), tree.end(), [](const Json& s) { return s.at("name") == "TriggerProbe"; }));
}

TEST_F(DriverTest, TriggerReachesOnlyTheAddressedObject) {
  // Spare starts inactive and is switched on before the trigger is aimed at its component.
  t->findByPath("Spare")->setActive(true);
  okAsk(R"({"cmd": "trigger", "type": "DriverTarget", "index": 1, "event": "enter"})");
  auto targets = t->findObjectsOfType<DriverTarget>();
  EXPECT_TRUE(targets[0]->events.empty());
  EXPECT_EQ(targets[1]->events, (std::vector<std::string>{"enter Hero Player"}));
}

}  // namespace
}  // namespace fl::test
