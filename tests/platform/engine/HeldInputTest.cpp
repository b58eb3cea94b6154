// Input that reaches a scene in the frame after its switch, before its
// behaviours have started, waits for their start-up; and an unset reference
// names its field in the error line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Widgets.h"
#include "tests/support/TestEngine.h"

namespace fl::test {
namespace {

std::vector<std::string>& events() {
  static std::vector<std::string> e;
  return e;
}

// Like a menu behaviour: start-up makes the object its operation needs.
class StartGate : public Behaviour {
 public:
  Ref<GameObject> made;
  Ref<GameObject> never;  // no one sets it
  bool makeAtStart = true;

  void start() override {
    events().push_back("start");
    if (makeAtStart) made = &engine().createObject("Made");
  }
  void use() {
    events().push_back("use " + made->name());
  }
  void useNever() { events().push_back("never " + never->name()); }
};

}  // namespace
}  // namespace fl::test

FL_CLASS(fl::test::StartGate, "StartGate") {
  c.field("made", &fl::test::StartGate::made)
      .field("never", &fl::test::StartGate::never)
      .field("makeAtStart", &fl::test::StartGate::makeAtStart)
      .op("use", &fl::test::StartGate::use)
      .op("useNever", &fl::test::StartGate::useNever);
}

namespace fl::test {
namespace {

constexpr const char* kFrom = R"({"name": "From", "objects": [{"name": "Nothing"}]})";
constexpr const char* kTo = R"({"name": "To", "objects": [
  {"id": "gate", "name": "Gate", "components": [{"type": "StartGate"}]},
  {"name": "Play", "position": [640, 360, 0], "components": [
    {"type": "Image", "fields": {"size": [200, 80]}},
    {"type": "Button", "fields": {"onClick": [{"target": {"ref": "gate"}, "type": "StartGate", "op": "use"}]}}]}
]})";

struct HeldInput : ::testing::Test {
  HeldInput() {
    events().clear();
    t->scenes().addSceneText("From", kFrom);
    t->scenes().addSceneText("To", kTo);
    EXPECT_TRUE(t->scenes().loadNow("From"));
    t.step();
    t->scenes().load("To");
    t.step();  // the switch happens as this frame ends; "To" has not started
  }
  Button& play() { return *t->findByPath("Play")->getComponent<Button>(); }
  TestEngine t;
};

// How input reaches the new scene between its switch and its first frame.
struct Arrival {
  const char* name;
  void (*send)(HeldInput&);
};

TEST_F(HeldInput, InputBeforeStartUpRunsAfterIt) {
  const Arrival arrivals[] = {
      {"a press between frames", [](HeldInput& h) { EXPECT_TRUE(h.play().press()); }},
      {"a tap routed in the next frame",
       [](HeldInput& h) {
         h.t->input().queuePointer({0, PointerPhase::Down, {640, 360}});
         h.t->input().queuePointer({0, PointerPhase::Up, {640, 360}});
       }},
      {"an operation called between frames",
       [](HeldInput& h) {
         auto* gate = h.t->findObjectsOfType<StartGate>().at(0);
         EXPECT_TRUE(h.t->runOrHold([&h, gate] { h.t->runOperation(*gate, "use"); }));
       }},
  };
  for (const Arrival& a : arrivals) {
    SCOPED_TRACE(a.name);
    t->scenes().load("To");
    t.step();
    ASSERT_TRUE(t->startsOwed());
    events().clear();
    const uint64_t mark = t.logMark();
    a.send(*this);
    EXPECT_EQ(events(), std::vector<std::string>{}) << "nothing runs before the scene starts";
    t.step();
    EXPECT_EQ(events(), (std::vector<std::string>{"start", "use Made"}));
    EXPECT_TRUE(t.errors().empty()) << t.logTexts(mark).front();
    EXPECT_FALSE(t->startsOwed());
  }
}

TEST_F(HeldInput, OnceStartedInputRunsAtOnce) {
  t.step();
  events().clear();
  EXPECT_TRUE(play().press());
  EXPECT_EQ(events(), std::vector<std::string>{"use Made"});
}

TEST_F(HeldInput, AnUnsetReferenceNamesItsField) {
  t.step();
  auto* gate = t->findObjectsOfType<StartGate>().at(0);
  t->runOperation(*gate, "useNever");
  ASSERT_EQ(t.errors().size(), 1u);
  EXPECT_EQ(t.errors()[0], "StartGate on 'Gate' in useNever: the reference is not set (field 'never')");
}

}  // namespace
}  // namespace fl::test
