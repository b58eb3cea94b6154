/*
 * Checks how the scene manager loads, switches and refuses scenes, and how it builds objects from
 * templates and included files. Scenes are registered as JSON text or as a file, then opened with
 * loadNow at once, with load at the end of a frame, or with loadAsync once activation is allowed.
 * Results are read from the active scene's name, from objects looked up by path or id, from the
 * error list and from the journal that Probe components write. The journal outlives a single
 * engine, so tests that read it clear it first.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/SceneManager.h"
#include "platform/engine/Widgets.h"
#include "tests/platform/engine/Probe.h"
#include "tests/support/CaseName.h"
#include "tests/support/TestEngine.h"

namespace fl::test {
namespace {

// The objects text is pasted in unescaped as the items of a JSON array, so it must be valid JSON
// itself. An empty text gives an empty array.
std::string sceneWith(const std::string& name, const std::string& objects) {
  return R"({"name": ")" + name + R"(", "objects": [)" + objects + "]}";
}

class Scenes : public ::testing::Test {
 protected:
  // The probe labels differ per object, so a journal line such as "a:destroy" tells which object
  // it came from.
  void SetUp() override {
    journal().clear();
    t->scenes().addSceneText("A", sceneWith("A", R"({"name": "KeepMe", "components": [{"type": "Probe", "fields": {"label": "keep"}}]},
                                                {"name": "Plain", "components": [{"type": "Probe", "fields": {"label": "a"}}]})"));
    t->scenes().addSceneText("B", sceneWith("B", R"({"name": "InB", "components": [{"type": "Probe", "fields": {"label": "b"}}]})"));
  }
  TestEngine t;
};

TEST_F(Scenes, SwitchHappensAtTheEndOfTheFrameAndKeepsSurvivors) {
  ASSERT_TRUE(t->scenes().loadNow("A"));
  GameObject* keep = t->findByPath("KeepMe");
  ASSERT_NE(keep, nullptr);
  // Marks the object to outlive the switch. Plain, from the same scene, is left unmarked as the
  // counterpart that must go.
  t->dontDestroyOnLoad(*keep);
  t.step();
  // This only files the request. The step below carries it out at the end of its frame.
  t->scenes().load("B");
  EXPECT_EQ(t->scenes().activeScene(), "A") << "not before the frame ends";
  t.step();
  EXPECT_EQ(t->scenes().activeScene(), "B");
  EXPECT_NE(t->findByPath("KeepMe"), nullptr);
  EXPECT_EQ(t->findByPath("Plain"), nullptr);
  EXPECT_NE(t->findByPath("InB"), nullptr);
  // The unmarked object is destroyed exactly once and the survivor not at all, so the survivor is
  // the same object and not a fresh copy.
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "a:destroy"), 1);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "keep:destroy"), 0);
  // Survivors come first in scene order.
  auto probes = t->findObjectsOfType<Probe>();
  // One probe is the survivor's and the other belongs to InB.
  ASSERT_EQ(probes.size(), 2u);
  EXPECT_EQ(probes[0]->label, "keep");
}

TEST_F(Scenes, LastSwitchAskedForInAFrameWins) {
  ASSERT_TRUE(t->scenes().loadNow("A"));
  t->scenes().load("B");
  t->scenes().load("A");
  t.step();
  EXPECT_EQ(t->scenes().activeScene(), "A");
  // The first switch is loadNow and the second is the winning request. The dropped request for B
  // is not counted, while going to A from A still is.
  EXPECT_EQ(t->scenes().switchCount(), 2u);
}

TEST_F(Scenes, AsyncLoadHoldsAtPointNineUntilActivationIsAllowed) {
  ASSERT_TRUE(t->scenes().loadNow("A"));
  auto op = t->scenes().loadAsync("B");
  EXPECT_FLOAT_EQ(op->progress(), 0.0f);
  // Progress stays at 0.9 however many frames pass, because reading the scene and activating it
  // are separate steps and the second waits for the flag.
  t.step(30);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(t->scenes().activeScene(), "A");
  // Setting the flag does nothing by itself; the switch takes place in the next step.
  op->allowSceneActivation = true;
  t.step();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(t->scenes().activeScene(), "B");
}

// A loading screen left before its load is used (a plain switch away, or
// another load activated): the load it started is dropped with its scene.
TEST_F(Scenes, LoadsLeftBehindAreFreedVisitAfterVisit) {
  ASSERT_TRUE(t->scenes().loadNow("A"));
  for (int visit = 0; visit < 1000; ++visit) {
    // Only a weak pointer is kept, so the test does not hold the operation alive and expiry shows
    // that the manager has let go of it.
    std::weak_ptr<AsyncOperation> left = t->scenes().loadAsync("B");
    std::shared_ptr<AsyncOperation> used;
    t.step();  // the read ends; the load waits for activation
    // Even visits leave by a plain switch. Odd visits start a second load and activate that one
    // while the first is still waiting.
    if (visit % 2 == 0) {
      t->scenes().load("A");  // the player leaves the screen
    } else {
      used = t->scenes().loadAsync("A");
      t.step();
      used->allowSceneActivation = true;
    }
    // This step carries out whichever switch was asked for, and the abandoned load must go with
    // it.
    t.step();
    // On odd visits the variable used still owns the finished operation here, and the count must
    // be zero all the same. Checking on each visit names the first one that leaves something
    // behind.
    ASSERT_EQ(t->scenes().liveLoads(), 0u) << "visit " << visit;
    ASSERT_TRUE(left.expired() || left.lock()->isDone()) << "visit " << visit;
    ASSERT_EQ(t->scenes().activeScene(), "A");
  }
  EXPECT_TRUE(t.errors().empty());
}

TEST_F(Scenes, UnknownSceneIsRefusedAndTheCurrentOneStays) {
  ASSERT_TRUE(t->scenes().loadNow("A"));
  EXPECT_FALSE(t->scenes().load("Nowhere"));
  // The step shows that the refused request was not queued for the end of the frame either.
  t.step();
  EXPECT_EQ(t->scenes().activeScene(), "A");
  ASSERT_EQ(t.errors().size(), 1u);
  EXPECT_EQ(t.errors()[0], "scene \"Nowhere\" does not exist");
}

// Each bad file gets one message naming the file, the object path and the field.
struct BadScene {
  const char* text;
  // Only the part that differs per case; the test puts the common prefix with the scene's name
  // before it.
  const char* message;
};

class RefusedSceneFiles : public ::testing::TestWithParam<BadScene> {};

// A good scene is active before the bad one is tried, so the test can show that a refusal leaves
// both the scene name and its objects as they were. Exactly one error is expected, so each table
// entry should contain a single mistake.
TEST_P(RefusedSceneFiles, GetOneClearMessageAndLeaveTheSceneAlone) {
  TestEngine t;
  t->scenes().addSceneText("Good", sceneWith("Good", R"({"name": "Stays"})"));
  t->scenes().addSceneText("Bad", GetParam().text);
  ASSERT_TRUE(t->scenes().loadNow("Good"));
  EXPECT_FALSE(t->scenes().loadNow("Bad"));
  EXPECT_EQ(t->scenes().activeScene(), "Good");
  EXPECT_NE(t->findByPath("Stays"), nullptr);
  auto errors = t.errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], std::string("scene \"Bad\" not loaded: ") + GetParam().message);
}

// Case names are made from the message alone, and googletest needs them to be unique within the
// suite, so two entries must not share a message.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedSceneFiles,
    ::testing::Values(
        BadScene{R"({"name": "Bad", "objects": [{"name": "X", "components": [{"type": "NoSuchClass"}]}]})",
                 "scene Bad: X: unknown class \"NoSuchClass\""},
        BadScene{
            R"({"name": "Bad", "objects": [{"name": "X", "components": [{"type": "Probe", "fields": {"colour": 1}}]}]})",
            "scene Bad: X: Probe.colour: unknown field"},
        BadScene{
            R"({"name": "Bad", "objects": [{"name": "X", "children": [{"name": "Y", "components": [{"type": "Probe", "fields": {"label": 3}}]}]}]})",
            "scene Bad: X/Y: Probe.label: expected string, got int"},
        BadScene{
            R"({"name": "Bad", "objects": [{"name": "X", "components": [{"type": "Button", "fields": {"onClick": [{"target": {"ref": "ghost"}, "type": "Probe", "op": "ping"}]}}]}]})",
            "scene Bad: X: Button.onClick: reference to no object with id \"ghost\""},
        BadScene{R"({"name": "Bad", "objects": [{"id": "a", "name": "X"}, {"id": "a", "name": "Y"}]})",
                 "scene Bad: Y: id: duplicate id \"a\""},
        BadScene{R"({"name": "Other", "objects": []})", "scene Bad: name: the file holds scene \"Other\", not \"Bad\""},
        BadScene{R"({"name": "Bad", "objects": [{"name": "X", "position": [1, 2]}]})",
                 "scene Bad: X: position: must be an array of 3 numbers"},
        BadScene{
            R"({"name": "Bad", "objects": [{"name": "X", "components": [{"type": "Image", "fields": {"fillMethod": "Diagonal"}}]}]})",
            "scene Bad: X: Image.fillMethod: unknown value \"Diagonal\" (one of: None, Horizontal, Vertical, Radial)"}),
    [](const auto& p) { return fl::test::caseName(p.param.message); });

// The JSON parser's own wording follows the prefix; only the prefix is ours.
TEST(RefusedSceneFilesJson, BrokenJsonNamesTheFile) {
  TestEngine t;
  t->scenes().addSceneText("Bad", "{\"name\": ");
  EXPECT_FALSE(t->scenes().loadNow("Bad"));
  ASSERT_EQ(t.errors().size(), 1u);
  // Searching backwards from position 0 can only match at the very start, so a result of 0 means
  // the message begins with this prefix.
  EXPECT_EQ(t.errors()[0].rfind("scene \"Bad\" not loaded: scene Bad: not valid JSON (", 0), 0u) << t.errors()[0];
}

// The journal is cleared before the scene loads, so it also shows that merely defining a template
// wakes nothing.
TEST(SceneTemplates, CopiesAreCreatedAtOnceAtTheirPlace) {
  TestEngine t;
  journal().clear();
  t->scenes().addSceneText("T", R"({"name": "T",
    "templates": {"Thing": {"name": "Thing", "tag": "Flesh", "components": [{"type": "Probe", "fields": {"label": "copy"}}],
                            "children": [{"name": "Part"}]}},
    "objects": [{"name": "Holder"}]})");
  ASSERT_TRUE(t->scenes().loadNow("T"));
  TemplateRef tr = t->scenes().findTemplate("Thing");
  ASSERT_TRUE(tr.isSet());
  GameObject& a = t->instantiate(tr, {1, 2, 3}, Quat::identity());
  // No step has run yet: awake and enable happen inside the instantiate call, and start has not
  // been called.
  EXPECT_EQ(journal(), (std::vector<std::string>{"copy:awake", "copy:enable"}));
  EXPECT_EQ(a.position(), (Vec3{1, 2, 3}));
  EXPECT_NE(a.findChild("Part"), nullptr);
  t->instantiate(tr);
  // Two copies give two tagged objects, so the template itself is not found by its tag.
  EXPECT_EQ(t->findAllWithTag("Flesh").size(), 2u);
}

}  // namespace
}  // namespace fl::test

namespace fl::test {
namespace {

// One shared file placed twice: ids are prefixed, references inside follow,
// and the including entry overrides the root's place and a field, for
// that placement only.
TEST(SceneIncludes, OneFilePlacedTwiceWithItsOwnIdsAndOverrides) {
  // The process id keeps test processes running at the same time out of each other's folder.
  auto dir = std::filesystem::temp_directory_path() / ("fl_include_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "parts");
  // The stream is a temporary that closes at the end of the statement, so the file is fully
  // written before the scene is loaded.
  std::ofstream(dir / "parts" / "Guard.json") << R"({"id": "guard", "name": "Guard",
      "components": [{"type": "Probe", "fields": {"label": "guard"}},
                     {"type": "Button", "fields": {"onClick": [{"target": {"ref": "guard"}, "type": "Probe", "op": "ping"}]}}]})";
  std::ofstream(dir / "Level.json") << R"({"name": "Level", "objects": [
      {"include": "parts/Guard.json", "as": "a", "name": "GuardA", "position": [1, 0, 0]},
      {"include": "parts/Guard.json", "as": "b", "name": "GuardB", "set": {"Probe.label": "second"}},
      {"include": "parts/Guard.json", "name": "GuardC"}]})";
  TestEngine t;
  journal().clear();
  // Only this path tells the manager about the folder, so "parts/Guard.json" has to be found from
  // where the level file lies.
  t->scenes().addSceneFile("Level", dir / "Level.json");
  ASSERT_TRUE(t->scenes().loadNow("Level")) << ::testing::PrintToString(t.errors());
  GameObject* a = t->findByPath("GuardA");
  GameObject* b = t->findByPath("GuardB");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->position(), (Vec3{1, 0, 0}));
  EXPECT_EQ(b->getComponent<Probe>()->label, "second");
  // A placement's prefix and overrides stay its own: the next one is the file as written.
  GameObject* c = t->findByPath("GuardC");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->getComponent<Probe>()->label, "guard");
  // The "as" value becomes a prefix, so "guard" turns into "a/guard" and "b/guard". The entry
  // without one keeps the plain id, which is why the three do not clash.
  EXPECT_EQ(t->scenes().objectById("guard").get(), c);
  EXPECT_EQ(t->scenes().objectById("a/guard").get(), a);
  EXPECT_EQ(t->scenes().objectById("b/guard").get(), b);
  // Each button is bound to its own copy's probe.
  EXPECT_EQ(b->getComponent<Button>()->onClick[0].target.get(), b->getComponent<Probe>());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace fl::test
