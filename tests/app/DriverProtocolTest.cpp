// The protocol's newer parts: ids echoed, hello, find by name and text,
// the time scale, store.delete, screenshots and frames lent by a front end.
#include <set>

#include "app/cli/Options.h"
#include "tests/app/DriverFixture.h"

namespace fl::test {
namespace {

using app::Json;

// An id comes back with its JSON type kept: whole number, string or fraction. The cases put it
// before and after "cmd", and cover refusals for an unknown command, an unknown field and a bad
// argument.
TEST_F(DriverTest, AnIdIsEchoedOnEveryAnswerOkOrRefused) {
  struct Case {
    const char* line;
    Json id;
    bool ok;
  };
  const Case cases[] = {
      {R"({"cmd":"scene","id":1})", 1, true},
      {R"({"id":"a-7","cmd":"get","type":"DriverTarget","field":"count"})", "a-7", true},
      {R"({"cmd":"get","type":"DriverTarget","field":"nope","id":2.5})", 2.5, false},
      {R"({"cmd":"warp","id":"w"})", "w", false},
      {R"({"cmd":"step","frames":-1,"id":9})", 9, false},
  };
  for (const Case& c : cases) {
    const Json a = ask(c.line);
    // The null default turns an answer without an id into a failed comparison instead of an
    // exception.
    EXPECT_EQ(a.value("id", Json()), c.id) << c.line;
    EXPECT_EQ(a.at("ok"), c.ok) << c.line;
    EXPECT_EQ(a.begin().key(), "id") << "the id comes first, where a reader looks: " << c.line;
  }
  const Json unknown = ask(R"({"cmd":"warp","id":"w"})");
  // Searching backwards from position 0 can match only at the start, so this checks that the error
  // begins with the text, even though the command carried an id.
  EXPECT_EQ(unknown.at("error").get<std::string>().rfind("unknown command", 0), 0u) << unknown.dump();

  // Only strings and numbers serve as ids. An explicit null is refused rather than treated as no
  // id at all.
  for (const char* bad : {R"({"cmd":"scene","id":{"n":1}})", R"({"cmd":"scene","id":[1]})", R"({"cmd":"scene","id":null})",
                          R"({"cmd":"scene","id":true})"}) {
    const Json a = ask(bad);
    EXPECT_FALSE(a.at("ok")) << bad;
    EXPECT_NE(a.at("error").get<std::string>().find("\"id\""), std::string::npos) << a.dump();
  }
}

TEST_F(DriverTest, HelloListsEveryCommandWithTheArgumentsItTakes) {
  const Json hello = okAsk(R"({"cmd":"hello"})");
  EXPECT_EQ(hello.at("protocol"), 2);
  EXPECT_EQ(hello.at("game"), "fireline " + app::gameVersion());
  const Json& commands = hello.at("commands");
  for (const char* added : {"hello", "wait", "timeScale", "store.delete", "screenshot", "find"})
    EXPECT_TRUE(commands.contains(added)) << added;
  // The list is compared in order, since the refusal text checked below joins the names in that
  // same order.
  EXPECT_EQ(commands.at("find"), Json::array({"tag", "type", "name", "text"}));
  // What hello says a command takes is what the command accepts: anything
  // else is refused with the same list.
  for (const auto& [name, args] : commands.items()) {
    // No command takes "zz", so each one must be refused for it before anything else is looked at:
    // missing arguments must not be reported first, and nothing may run. For find the error has to
    // contain "(takes tag, type, name, text)".
    const Json a = ask(Json{{"cmd", name}, {"zz", 1}}.dump());
    // An assertion, because an accepted command has no "error" to read further down.
    ASSERT_FALSE(a.at("ok")) << name;
    std::string takes;
    for (const Json& arg : args) takes += (takes.empty() ? "" : ", ") + arg.get<std::string>();
    if (takes.empty()) takes = "no arguments";
    EXPECT_NE(a.at("error").get<std::string>().find("(takes " + takes + ")"), std::string::npos) << a.dump();
  }
}

TEST_F(DriverTest, FindByNameOrByWidgetTextListsLiveObjectsActiveOrNot) {
  struct Case {
    const char* line;
    std::vector<std::string> paths;
  };
  // Names and texts match whole and with case: "play" and "Fire" find nothing. No match is an ok
  // answer with an empty list, and so is a search for the empty text.
  const Case cases[] = {
      {R"({"cmd":"find","name":"Play"})", {"UI/Play"}},
      {R"({"cmd":"find","name":"Inner"})", {"UI/Hidden/Inner"}},
      {R"({"cmd":"find","name":"play"})", {}},
      {R"({"cmd":"find","text":"Fireline"})", {"UI/Title"}},
      {R"({"cmd":"find","text":"Fire"})", {}},
      {R"({"cmd":"find","text":""})", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    // The answer needs a name of its own: before C++23, looping directly over
    // okAsk(...).at("value") would walk through a temporary that is already destroyed.
    const Json found = okAsk(c.line);
    for (const Json& s : found.at("value")) got.push_back(s.at("path"));
    EXPECT_EQ(got, c.paths) << c.line;
  }
  // Unlike the search by tag, the search by name returns objects that are inactive in the
  // hierarchy.
  EXPECT_FALSE(okAsk(R"({"cmd":"find","name":"Inner"})").at("value")[0].at("activeInHierarchy"));
  // Exactly one criterion is allowed, and it must be a string: none, two together, or a number are
  // refused.
  for (const char* bad : {R"({"cmd":"find"})", R"({"cmd":"find","name":"Play","text":"Fireline"})",
                          R"({"cmd":"find","name":"Play","tag":"Player"})", R"({"cmd":"find","name":3})"})
    EXPECT_FALSE(ask(bad).at("ok")) << bad;
}

TEST_F(DriverTest, TimeScaleScalesGameTimeFromTheNextFrame) {
  okAsk(R"({"cmd":"timeScale","value":0.5})");
  EXPECT_EQ(okAsk(R"({"cmd":"scene"})").at("timeScale"), 0.5);
  // Six frames at scale 0.5 advance game time by three frames' worth and unscaled time by all six.
  const Json a = okAsk(R"({"cmd":"step","frames":6})");
  EXPECT_DOUBLE_EQ(a.at("time").get<double>(), 6 * TestEngine::kFrame * 0.5);
  EXPECT_DOUBLE_EQ(a.at("unscaledTime").get<double>(), 6 * TestEngine::kFrame);
  okAsk(R"({"cmd":"timeScale","value":0})");
  // At scale 0 the step still succeeds, but game time stays where the six frames left it.
  EXPECT_DOUBLE_EQ(okAsk(R"({"cmd":"step"})").at("time").get<double>(), a.at("time").get<double>());
  for (const char* bad : {R"({"cmd":"timeScale","value":-1})", R"({"cmd":"timeScale","value":100.5})",
                          R"({"cmd":"timeScale","value":"NaN"})", R"({"cmd":"timeScale"})"}) {
    EXPECT_FALSE(ask(bad).at("ok")) << bad;
    // The scale is still the 0 set above, so a refused value that was stored or clamped to a limit
    // would show up here.
    EXPECT_EQ(t->time().timeScale, 0) << "a refused scale changes nothing: " << bad;
  }
}

TEST_F(DriverTest, StoreDeleteRemovesAKeyOfAnyKindAndSaysWhetherItWasThere) {
  okAsk(R"({"cmd":"store.set","key":"coins","kind":"int","value":40})");
  okAsk(R"({"cmd":"store.set","key":"name","kind":"string","value":"ada"})");
  // Deleting takes no "kind": the int and the string key go the same way. Deleting a key that is
  // already gone is still ok and only reports existed as false.
  EXPECT_EQ(okAsk(R"({"cmd":"store.delete","key":"coins"})").at("existed"), true);
  EXPECT_EQ(okAsk(R"({"cmd":"store.get","key":"coins","kind":"int"})").at("exists"), false);
  EXPECT_EQ(okAsk(R"({"cmd":"store.delete","key":"coins"})").at("existed"), false);
  EXPECT_EQ(okAsk(R"({"cmd":"store.delete","key":"name"})").at("existed"), true);
  EXPECT_TRUE(okAsk(R"({"cmd":"store.keys"})").at("value").empty());
  EXPECT_FALSE(ask(R"({"cmd":"store.delete"})").at("ok"));
  EXPECT_FALSE(ask(R"({"cmd":"store.delete","key":1})").at("ok"));
}

TEST_F(DriverTest, ScreenshotsComeFromTheFrontEndThatDrawsAndAreRefusedWithoutOne) {
  // No front end has been set yet, so the refusal has to point the user to --window.
  const Json headless = ask(R"({"cmd":"screenshot","file":"shot.png"})");
  EXPECT_FALSE(headless.at("ok"));
  EXPECT_NE(headless.at("error").get<std::string>().find("--window"), std::string::npos) << headless.dump();

  std::vector<std::string> asked;
  app::DriverFrontEnd frontEnd;
  frontEnd.screenshot = [&](const std::filesystem::path& file, std::string& why) {
    asked.push_back(file.string());
    why = "the disk is full";
    return file != "full.png";
  };
  session.setFrontEnd(frontEnd);
  okAsk(R"({"cmd":"screenshot","file":"shots/menu.png"})");
  const Json full = ask(R"({"cmd":"screenshot","file":"full.png"})");
  EXPECT_EQ(full.at("error"), "screenshot: the disk is full");
  EXPECT_FALSE(ask(R"({"cmd":"screenshot","file":""})").at("ok"));
  // The empty file name is missing from the list: it was refused before the front end was called.
  EXPECT_EQ(asked, (std::vector<std::string>{"shots/menu.png", "full.png"}));
}

TEST_F(DriverTest, FramesComeFromTheFrontEndAndAStepStopsWhenItEnds) {
  int frames = 0;
  app::DriverFrontEnd frontEnd;
  frontEnd.runFrame = [&] {
    // Returning false tells the driver that the game has ended; this front end delivers three
    // frames in all.
    if (frames == 3) return false;
    ++frames;
    t->runFrame(TestEngine::kFrame);
    return true;
  };
  session.setFrontEnd(frontEnd);
  EXPECT_EQ(okAsk(R"({"cmd":"step","frames":2})").at("frame"), 2);
  // The step used two of the three frames, so one is left. One second asks for 60, and the advance
  // stops after the first with an error that gives both numbers.
  const Json cut = ask(R"({"cmd":"advance","seconds":1})");
  EXPECT_EQ(cut.at("error"), "the game ended after 1 of 60 frame(s)");
  EXPECT_EQ(t->time().frame, 3u);
}

}  // namespace
}  // namespace fl::test
