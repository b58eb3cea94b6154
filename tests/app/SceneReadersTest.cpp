// The fast scene reader and the exact one give the same scene for every
// file of the game and for each way of placing an included file, and the
// same message for a file they refuse.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <variant>

#include "platform/engine/Assets.h"
#include "platform/engine/SceneAsset.h"
#include "tests/support/ScratchFiles.h"
#include "tests/support/TestEngine.h"

namespace fl::test {
namespace {

namespace fs = std::filesystem;

// The scene read, or the refusal's message.
using Outcome = std::variant<std::shared_ptr<const SceneAsset>, std::string>;

// Gives the same scene text to the fast and the exact reader and compares what comes out: two
// scenes member by member, or two refusal messages word for word. A refusal is turned into a value
// here, so both results can be held side by side; only SceneError counts as one, and any other
// exception fails the test. The comparison runs over the game's own scene files and over a table
// of placements, whose included parts are written to a scratch directory before the first case.
// Its result says whether the exact reader read the text, which the callers check against what
// they expect.
Outcome read(const std::string& text, const fs::path& dir, SceneReader reader) {
  try {
    return parseScene(text, "scene", dir, reader);
  } catch (const SceneError& e) {
    return std::string(e.what());
  }
}

// Equal sizes plus every name of one map found in the other mean the same set of names. The
// entries are compared through their pointers, since each reader builds objects of its own and the
// addresses differ.
template <class Map>
void expectSameEntries(const Map& a, const Map& b) {
  ASSERT_EQ(a.size(), b.size());
  for (const auto& [name, entry] : a) {
    SCOPED_TRACE(name);
    auto other = b.find(name);
    // Stops this comparison before the missing entry would be dereferenced below.
    ASSERT_NE(other, b.end());
    EXPECT_EQ(*entry, *other->second);
  }
}

// True when the file was read.
bool expectSameOutcome(const std::string& text, const fs::path& dir) {
  // The exact reader's outcome decides which branch is taken; the fast one is measured against it.
  const Outcome fast = read(text, dir, SceneReader::Fast), exact = read(text, dir, SceneReader::Exact);
  if (const auto* message = std::get_if<std::string>(&exact)) {
    const auto* fastMessage = std::get_if<std::string>(&fast);
    EXPECT_NE(fastMessage, nullptr) << "only the exact reader refused: " << *message;
    // EXPECT does not return, so the pointer needs its own test before the messages are compared.
    if (fastMessage) {
      EXPECT_EQ(*fastMessage, *message);
    }
    return false;
  }
  if (!std::holds_alternative<std::shared_ptr<const SceneAsset>>(fast)) {
    ADD_FAILURE() << "only the fast reader refused: " << std::get<std::string>(fast);
    // Still true, because the exact reader did read the text; the failure is already reported.
    return true;
  }
  const SceneAsset& a = *std::get<0>(fast);
  const SceneAsset& b = *std::get<0>(exact);
  EXPECT_EQ(a.name, b.name);
  EXPECT_TRUE(a.objects == b.objects);
  expectSameEntries(a.templates, b.templates);
  expectSameEntries(a.materials, b.materials);
  return true;
}

TEST(SceneReaders, AgreeOnEveryGameScene) {
  const fs::path dir = gameScenes().sceneDir;
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".json" || entry.path().filename() == "build.json") continue;
    SCOPED_TRACE(entry.path().filename().string());
    // Agreement is not enough for the game's files: two equal refusals would fail here.
    EXPECT_TRUE(expectSameOutcome(readWholeFile(entry.path()), dir));
    ++files;
  }
  // With no scene file found the loop would compare nothing and pass.
  EXPECT_GT(files, 0u);
}

// A guard placed in the ways scene files place parts; "post" holds a guard
// of its own (a nested placement).
struct Placements {
  // Goes into the objects array as it stands, after "hq" and a comma, so it may hold several
  // objects but no comma at either end.
  const char* entries;  // objects of a level that also holds {"id": "hq"}
  bool read;
};

// The part files are written once for the whole suite and only read by the cases, so the cases do
// not depend on their order.
class PlacedParts : public ::testing::TestWithParam<Placements> {
 protected:
  static void SetUpTestSuite() {
    // The parent directory becomes the base for includes, which is why the table writes
    // "parts/Guard.json". The whole of it is deleted at the end, so nothing else should be kept
    // there.
    const fs::path parts = scratchFile("fl-readers", "parts");
    dir_ = parts.parent_path();
    // An output stream does not create directories; without this the files below would not be
    // written.
    fs::create_directories(parts);
    // The guard refers to its own child "eye" and, from a child without an id, to "hq", which only
    // the including level defines. A placement therefore has to handle references that stay inside
    // the part and ones that leave it.
    std::ofstream(dir_ / "parts" / "Guard.json") << R"({"id": "guard", "name": "Guard", "tag": "Flesh",
        "components": [{"type": "Renderer", "fields": {"mesh": "Box"}},
                       {"type": "Button", "fields": {"onClick": [{"target": {"ref": "eye"}, "type": "PanelSwitch", "op": "Show"}]}}],
        "children": [{"id": "eye", "name": "Eye", "position": [0, 1.7, 0]},
                     {"name": "Badge", "components": [{"type": "Button", "fields": {"onClick": [{"target": {"ref": "hq"}, "type": "PanelSwitch", "op": "Show"}]}}]}]})";
    std::ofstream(dir_ / "parts" / "Post.json") << R"({"name": "Post", "children": [{"include": "parts/Guard.json", "as": "inner"}]})";
    // Ends inside an array, so the refusal arises in the included file and not in the level's
    // text.
    std::ofstream(dir_ / "parts" / "Broken.json") << R"({"name": "Broken", "components": [)";
    // Repeated members are accepted, so both readers must settle on the same one of the two
    // values.
    std::ofstream(dir_ / "parts" / "Twice.json") << R"({"name": "Twice", "name": "Renamed", "tag": "A", "tag": "B"})";
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }
  static fs::path dir_;
};
fs::path PlacedParts::dir_;

TEST_P(PlacedParts, ReadTheSame) {
  const std::string text = std::string(R"({"name": "Level", "objects": [{"id": "hq", "name": "HQ"}, )") +
                           GetParam().entries + "]}";
  // The flag keeps a case meant to be read from passing because both readers refuse it alike.
  EXPECT_EQ(expectSameOutcome(text, dir_), GetParam().read);
}

// The first six rows are read, the rest refused. One guard without "as" may stand beside named
// ones, but two without it are refused, as are two such posts. Cases are named by position from 0,
// so case6 is the pair of unnamed guards, and a row put in the middle renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Table, PlacedParts,
    ::testing::Values(
        Placements{R"({"include": "parts/Guard.json", "as": "a", "name": "A", "position": [1, 0, 2], "rotation": [0, 90, 0]},
           {"include": "parts/Guard.json", "as": "b", "tag": "Other", "active": false, "scale": [2, 2, 2]},
           {"include": "parts/Guard.json"})", true},
        Placements{R"({"include": "parts/Guard.json", "as": "a", "set": {"Renderer.mesh": "Sphere", "Renderer.size": [1, 2, 3]}},
           {"include": "parts/Guard.json", "as": "b", "set": {"Button.onClick": [{"target": {"ref": "hq"}, "type": "PanelSwitch", "op": "Hide"}]}})", true},
        Placements{R"({"include": "parts/Post.json"}, {"include": "parts/Guard.json"})", true},
        Placements{R"({"include": "parts/Post.json", "as": "outer", "name": "Outpost"})", true},
        Placements{R"({"name": "Holder", "children": [{"include": "parts/Guard.json", "as": "deep"}]})", true},
        Placements{R"({"include": "parts/Twice.json"})", true},
        Placements{R"({"include": "parts/Guard.json"}, {"include": "parts/Guard.json"})", false},
        Placements{R"({"include": "parts/Guard.json", "as": "a", "set": {"Text.text": "hello"}})", false},
        Placements{R"({"include": "parts/Guard.json", "as": "a", "set": {"Renderer.colour": 1}})", false},
        Placements{R"({"include": "parts/Guard.json", "as": "a", "set": {"Renderer.size": "big"}})", false},
        Placements{R"({"include": "parts/Guard.json", "as": "a", "position": [1, 2]})", false},
        Placements{R"({"include": "parts/Guard.json", "as": ""})", false},
        Placements{R"({"include": "parts/Guard.json", "as": "a", "name": 5})", false},
        Placements{R"({"include": "parts/Guard.json", "as": "a", "colour": "red"})", false},
        Placements{R"({"include": "parts/Post.json"}, {"include": "parts/Post.json"})", false},
        Placements{R"({"include": "parts/Broken.json"})", false},
        Placements{R"({"include": "parts/Missing.json"})", false},
        Placements{R"({"include": "../Guard.json"})", false}),
    [](const auto& p) { return "case" + std::to_string(p.index); });

}  // namespace
}  // namespace fl::test
