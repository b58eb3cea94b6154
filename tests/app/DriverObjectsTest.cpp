// Object states, queries in scene order, and placing or activating objects.
#include "tests/app/DriverFixture.h"

namespace fl::test {
namespace {

using app::Json;

TEST_F(DriverTest, AnObjectWithoutComponentsHasTheBareState) {
  // The whole value is compared, so a surplus key fails here as much as a missing one; the widget
  // tests below check picked keys only.
  Json hero = okAsk(R"({"cmd": "object", "path": "Hero"})").at("value");
  EXPECT_EQ(hero, Json::parse(R"({"name": "Hero", "path": "Hero", "tag": "Player", "active": true,
    "activeInHierarchy": true, "position": [1.0, 2.0, 3.0], "rotation": [0.0, 0.0, 0.0, 1.0], "scale": [1.0, 1.0, 1.0]})"));
}

// Widget keys depend on the components present: UI/Play has an Image and a Button and so reports
// sprite and interactable but no text, while UI/Title reports text and no interactable.
TEST_F(DriverTest, WidgetValuesAndComponentNamesJoinTheState) {
  Json play = okAsk(R"({"cmd": "object", "path": "UI/Play"})").at("value");
  EXPECT_EQ(play.at("fill"), 1.0);
  EXPECT_EQ(play.at("sprite"), "button");
  EXPECT_EQ(play.at("imageColor"), Json::parse("[1.0, 1.0, 1.0, 1.0]"));
  EXPECT_EQ(play.at("imageEnabled"), true);
  EXPECT_EQ(play.at("interactable"), true);
  EXPECT_EQ(play.at("components"), Json::parse(R"(["Image", "Button"])"));
  EXPECT_FALSE(play.contains("text"));

  Json title = okAsk(R"({"cmd": "object", "path": "UI/Title"})").at("value");
  EXPECT_EQ(title.at("text"), "Fireline");
  EXPECT_EQ(title.at("textColor"), Json::parse("[1.0, 1.0, 1.0, 1.0]"));
  EXPECT_EQ(title.at("position"), Json::parse("[640.0, 700.0, 0.0]"));
  EXPECT_FALSE(title.contains("interactable"));

  // The object's own flag and the effective one are separate: Inner is switched on itself, yet
  // counts as inactive in the hierarchy.
  Json hidden = okAsk(R"({"cmd": "object", "path": "UI/Hidden/Inner"})").at("value");
  EXPECT_EQ(hidden.at("active"), true);
  EXPECT_EQ(hidden.at("activeInHierarchy"), false);
}

TEST_F(DriverTest, StateFloatsAreTheShortestDigitsOfTheFloat) {
  // Widened to double, 0.1f is 0.10000000149011612, which would not equal the parsed 0.1. The
  // answer has to carry the shortest digits that still give back the same float.
  t->findByPath("Hero")->setPosition({0.1f, -2.75f, 1e-3f});
  EXPECT_EQ(okAsk(R"({"cmd": "object", "path": "Hero"})").at("value").at("position"), Json::parse("[0.1, -2.75, 0.001]"));
}

std::vector<std::string> paths(const Json& states) {
  std::vector<std::string> out;
  for (const Json& s : states) out.push_back(s.at("path").get<std::string>());
  return out;
}

TEST_F(DriverTest, FindListsTaggedActiveObjectsOrInstancesInSceneOrder) {
  EXPECT_EQ(paths(okAsk(R"({"cmd": "find", "tag": "Player"})").at("value")), std::vector<std::string>{"Hero"});
  // Spare is inactive at this point and is still listed, because a search by type takes instances
  // in either state. The search by tag drops Hero as soon as it is switched off.
  EXPECT_EQ(paths(okAsk(R"({"cmd": "find", "type": "DriverTarget"})").at("value")),
            (std::vector<std::string>{"Gate", "Spare"}));
  t->findByPath("Hero")->setActive(false);
  EXPECT_TRUE(okAsk(R"({"cmd": "find", "tag": "Player"})").at("value").empty());
}

TEST_F(DriverTest, SurvivingObjectsComeFirst) {
  t->dontDestroyOnLoad(*t->findByPath("Spare"));
  EXPECT_EQ(paths(okAsk(R"({"cmd": "find", "type": "DriverTarget"})").at("value")),
            (std::vector<std::string>{"Spare", "Gate"}));
  // Without an "index" the first instance in scene order is addressed, so moving Spare to the
  // front changes which object this command reads.
  EXPECT_EQ(okAsk(R"({"cmd": "get", "type": "DriverTarget", "field": "label"})").at("value"), "spare");
}

// The walk is depth first with parents before their children: Spot comes after the whole UI
// subtree. Inactive objects are listed too.
TEST_F(DriverTest, TreeListsEveryObjectInSceneOrder) {
  EXPECT_EQ(paths(okAsk(R"({"cmd": "tree"})").at("value")),
            (std::vector<std::string>{"Hero", "Gate", "Spare", "UI", "UI/Title", "UI/Play", "UI/Locked", "UI/Hidden",
                                      "UI/Hidden/Inner", "Spot"}));
}

TEST_F(DriverTest, MovePlacesAnObjectAtOnceByPathOrByBehaviour) {
  okAsk(R"({"cmd": "move", "path": "Hero", "position": [4, 5, 6]})");
  EXPECT_EQ(t->findByPath("Hero")->position(), (Vec3{4, 5, 6}));
  // Index 1 is the second DriverTarget in scene order, which is Spare; being inactive does not
  // stop it from being moved.
  okAsk(R"({"cmd": "move", "type": "DriverTarget", "index": 1, "position": [-1, 0, 0.5]})");
  EXPECT_EQ(t->findByPath("Spare")->position(), (Vec3{-1, 0, 0.5f}));
  // No frame has run, so both positions were written while the command itself was handled.
  EXPECT_EQ(t->time().frame, 0u);
}

TEST_F(DriverTest, ActiveSwitchesAnObjectAtOnce) {
  okAsk(R"({"cmd": "active", "path": "UI", "value": false})");
  // Only UI was switched off; Play loses its effective state through its parent, and that is
  // enough for the press to be refused.
  EXPECT_FALSE(t->findByPath("UI/Play")->activeInHierarchy());
  EXPECT_EQ(ask(R"({"cmd": "press", "path": "UI/Play"})").at("ok"), false);
  okAsk(R"({"cmd": "active", "path": "Spare", "value": true})");
  EXPECT_TRUE(t->findByPath("Spare")->activeInHierarchy());
}

}  // namespace
}  // namespace fl::test
