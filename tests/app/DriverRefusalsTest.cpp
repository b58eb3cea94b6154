// Every refused line gets ok: false with one clear error line, and changes
// nothing: no frame runs, no field or key is written.
#include "tests/app/DriverFixture.h"
#include "platform/engine/SceneManager.h"
#include "tests/support/CaseName.h"

namespace fl::test {
namespace {

// One row of the table: a line to send and the error it must get. The pointers refer to string
// literals, which outlive the tests.
struct Refusal {
  const char* line;
  const char* error;
  // Set for lines that are not valid JSON, where only the start of the message is compared and the
  // parser's own details after it are left open. Other rows pin the full text.
  bool prefixOnly = false;
  // GoogleTest finds this by argument-dependent lookup and prints the command line for a row;
  // without it, a failure would show the raw bytes of the struct.
  friend void PrintTo(const Refusal& r, std::ostream* os) { *os << r.line; }
};

// Joins the driver fixture with a table row as parameter. GoogleTest builds a new fixture object
// for each row, so whatever one refused line might leave behind in the fixture cannot hide or
// cause a failure in the next.
class DriverRefusals : public DriverTest, public ::testing::WithParamInterface<Refusal> {};

// Runs once per row: plants a store key, sends the line, checks the answer, and then compares
// frame, scene, fields and store with their starting values. A last ordinary command shows that
// the session still works after the refusal.
TEST_P(DriverRefusals, AnswerOkFalseWithTheErrorAndChangeNothing) {
  // Gives the refused store commands something to damage. The rows that set "coins" to 2147483648
  // or "9" must leave this 5 alone, and those that write "name" or "speed" must not add a second
  // key.
  t->store().setInt("coins", 5);
  app::Json a = ask(GetParam().line);
  // The default of true makes an answer without "ok" fail as well. It is an assertion because an
  // accepted command would have no "error" for the next step to read.
  ASSERT_EQ(a.value("ok", true), false) << a.dump();
  const std::string error = a.at("error").get<std::string>();
  if (GetParam().prefixOnly) {
    // rfind with position 0 can match only at the start, so it yields 0 when the error begins with
    // the expected text and npos otherwise.
    EXPECT_EQ(error.rfind(GetParam().error, 0), 0u) << error;
  } else {
    // Compares contents, not addresses, since one side is a std::string. The full text is part of
    // the contract: limits, quoting and the echoed value all have to match, so a reworded message
    // or a changed limit needs its row updated.
    EXPECT_EQ(error, GetParam().error);
  }
  // No row sends an id, so two keys are all there may be; a partial result beside the error would
  // fail here.
  EXPECT_EQ(a.size(), 2u) << "only ok and error";
  // Matters most for step, advance and idle: 1000001 frames must be refused outright, not cut down
  // to the limit of 1000000 and run.
  EXPECT_EQ(t->time().frame, 0u);
  // A load of an unknown scene has to be refused before the running one is given up.
  EXPECT_EQ(t->scenes().activeScene(), "Arena");
  // Catches values that are narrowed instead of refused: 3000000000 squeezed into 32 bits would
  // leave -1294967296 here. It also catches a call that is carried out in spite of a wrong
  // argument.
  EXPECT_EQ(gate().count, 0);
  EXPECT_EQ(gate().label, "gate");
  EXPECT_TRUE(gate().events.empty());
  EXPECT_EQ(t->store().getInt("coins"), 5);
  // The planted key is the only one allowed, so a refused write under a new name is noticed even
  // though "coins" is unchanged.
  EXPECT_EQ(t->store().entries().size(), 1u);
  // The driver goes on.
  EXPECT_EQ(okAsk(R"({"cmd": "scene"})").at("scene"), "Arena");
}

// Many rows sit just past a limit, such as 1000001 frames, 86400.5 seconds or 2147483648 for an
// int, so they fix where the limit lies as well as the wording. Some also fix the order of checks:
// ads.close with a bogus result complains about the result although no ad is showing, so arguments
// are checked before the game's state. The function at the end derives each test's name from its
// line. GoogleTest requires these names to be unique and made of letters, digits and underscores,
// so a new row needs a line whose name differs from the others.
INSTANTIATE_TEST_SUITE_P(
    Table, DriverRefusals,
    ::testing::Values(
        // The line itself.
        Refusal{"not json", "malformed line: parse error", true},
        Refusal{R"({"cmd": "step")", "malformed line: parse error", true},
        Refusal{"[1, 2]", R"(malformed line: a command is a JSON object {"cmd": name, ...})"},
        Refusal{R"({"frames": 1})", R"(malformed line: the command's "cmd" must be a string)"},
        Refusal{R"({"cmd": 5})", R"(malformed line: the command's "cmd" must be a string)"},
        Refusal{R"({"cmd": "jump"})", R"(unknown command "jump")"},
        Refusal{R"({"cmd": "step", "frame": 2})", R"(step: unknown argument "frame" (takes frames))"},
        Refusal{R"({"cmd": "tree", "all": true})", R"(tree: unknown argument "all" (takes no arguments))"},
        // Numbers.
        Refusal{R"({"cmd": "step", "frames": -1})",
                R"(step: "frames" must be a whole number from 0 to 1000000, got -1)"},
        Refusal{R"({"cmd": "step", "frames": 1000001})",
                R"(step: "frames" must be a whole number from 0 to 1000000, got 1000001)"},
        Refusal{R"({"cmd": "step", "frames": 1.5})",
                R"(step: "frames" must be a whole number from 0 to 1000000, got 1.5)"},
        Refusal{R"({"cmd": "step", "frames": "5"})",
                R"(step: "frames" must be a whole number from 0 to 1000000, got "5")"},
        Refusal{R"({"cmd": "step", "frames": true})",
                R"(step: "frames" must be a whole number from 0 to 1000000, got true)"},
        Refusal{R"({"cmd": "step", "frames": null})",
                R"(step: "frames" must be a whole number from 0 to 1000000, got null)"},
        Refusal{R"({"cmd": "advance"})", R"(advance: missing argument "seconds")"},
        Refusal{R"({"cmd": "advance", "seconds": -0.5})",
                R"(advance: "seconds" must be a finite number of seconds from 0 to 86400, got -0.5)"},
        Refusal{R"({"cmd": "advance", "seconds": 86400.5})",
                R"(advance: "seconds" must be a finite number of seconds from 0 to 86400, got 86400.5)"},
        Refusal{R"({"cmd": "advance", "seconds": "Infinity"})",
                R"(advance: "seconds" must be a finite number of seconds from 0 to 86400, got "Infinity")"},
        Refusal{R"({"cmd": "advance", "seconds": "NaN"})",
                R"(advance: "seconds" must be a finite number of seconds from 0 to 86400, got "NaN")"},
        Refusal{R"({"cmd": "idle", "timeout": -1})",
                R"(idle: "timeout" must be a finite number of seconds from 0 to 86400, got -1)"},
        // Scenes.
        Refusal{R"({"cmd": "load", "scene": "Nowhere"})", R"(load: no scene named "Nowhere")"},
        Refusal{R"({"cmd": "load"})", R"(load: missing argument "scene")"},
        // Addressing.
        Refusal{R"({"cmd": "get", "type": "NoSuch", "field": "x"})", R"(unknown class "NoSuch")"},
        Refusal{R"({"cmd": "get", "type": "DriverTarget", "field": "nope"})",
                R"(DriverTarget has no field named "nope")"},
        Refusal{R"({"cmd": "get", "type": "DriverTarget", "field": "count", "index": 2})",
                "no DriverTarget at index 2: 2 live instance(s)"},
        Refusal{R"({"cmd": "get", "type": "DriverTarget", "field": "count", "index": -1})",
                R"(get: "index" must be a whole number from 0 to 2147483647, got -1)"},
        Refusal{R"({"cmd": "get", "type": "DriverCounter", "field": "created", "index": 0})",
                "no DriverCounter at index 0: 0 live instance(s)"},
        Refusal{R"({"cmd": "object", "path": "Nothing/Here"})", R"(no object at path "Nothing/Here")"},
        Refusal{R"({"cmd": "object", "path": ""})", R"(no object at path "")"},
        Refusal{R"({"cmd": "find", "tag": "Player", "type": "DriverTarget"})", R"(find: give one of "tag", "type", "name" or "text")"},
        Refusal{R"({"cmd": "find"})", R"(find: give one of "tag", "type", "name" or "text")"},
        // Field writes.
        Refusal{R"({"cmd": "set", "type": "DriverTarget", "field": "count", "value": 3000000000})",
                "set: DriverTarget.count: int 3000000000 is outside the 32-bit range"},
        Refusal{R"({"cmd": "set", "type": "DriverTarget", "field": "count", "value": "7"})",
                "set: DriverTarget.count: expected int, got string"},
        Refusal{R"({"cmd": "set", "type": "DriverTarget", "field": "count", "value": 2.5})",
                "set: DriverTarget.count: expected int, got float"},
        Refusal{R"({"cmd": "set", "type": "DriverTarget", "field": "label", "value": 5})",
                "set: DriverTarget.label: expected string, got int"},
        Refusal{R"({"cmd": "set", "type": "DriverTarget", "field": "list", "value": [1, "a"]})",
                "set: DriverTarget.list: element 1: expected int, got string"},
        Refusal{R"({"cmd": "set", "type": "DriverTarget", "field": "count"})", R"(set: missing argument "value")"},
        // Operations.
        Refusal{R"({"cmd": "call", "type": "DriverTarget", "op": "jump"})",
                R"(call: DriverTarget has no operation named "jump")"},
        Refusal{R"({"cmd": "call", "type": "DriverTarget", "op": "add"})",
                "call: DriverTarget.add(int) takes 1 argument(s), got 0"},
        Refusal{R"({"cmd": "call", "type": "DriverTarget", "op": "bump", "args": [1]})",
                "call: DriverTarget.bump() takes 0 argument(s), got 1"},
        Refusal{R"({"cmd": "call", "type": "DriverTarget", "op": "add", "args": ["x"]})",
                "call: DriverTarget.add(int): argument 1: expected int, got string"},
        Refusal{R"({"cmd": "call", "type": "DriverTarget", "op": "add", "args": [4294967296]})",
                "call: DriverTarget.add(int): argument 1: int 4294967296 is outside the 32-bit range"},
        Refusal{R"({"cmd": "call", "type": "DriverTarget", "op": "greet", "args": [3]})",
                "call: DriverTarget.greet(string): argument 1: expected string, got int"},
        Refusal{R"({"cmd": "call", "type": "DriverTarget", "op": "add", "args": 5})",
                R"(call: "args" must be an array, got 5)"},
        Refusal{R"({"cmd": "call", "type": "DriverTarget", "op": "bump", "index": 5})",
                "no DriverTarget at index 5: 2 live instance(s)"},
        // Presses.
        Refusal{R"({"cmd": "press", "path": "UI/Locked"})",
                R"(press: the object at "UI/Locked" has its Button's press handling off (not interactable))"},
        Refusal{R"({"cmd": "press", "path": "UI/Hidden/Inner"})",
                R"(press: the object at "UI/Hidden/Inner" is not active in the hierarchy)"},
        Refusal{R"({"cmd": "press", "path": "UI/Title"})", R"(press: the object at "UI/Title" has no Button)"},
        Refusal{R"({"cmd": "press", "path": "UI/Nothing"})", R"(no object at path "UI/Nothing")"},
        // Triggers.
        Refusal{R"({"cmd": "trigger", "type": "DriverTarget", "event": "stay"})",
                R"(trigger: "event" must be "enter" or "exit", got "stay")"},
        Refusal{R"({"cmd": "trigger", "type": "DriverTarget", "event": "enter", "index": 1})",
                R"(trigger: the object at "Spare" is not active in the hierarchy)"},
        Refusal{R"({"cmd": "trigger", "type": "DriverTarget", "event": "enter", "tag": ""})",
                R"(trigger: "tag" must be a tag name, got "")"},
        // The store.
        Refusal{R"({"cmd": "store.get", "key": "coins", "kind": "double"})",
                R"(store.get: "kind" must be "int", "float" or "string", got "double")"},
        Refusal{R"({"cmd": "store.get", "key": 5, "kind": "int"})", R"(store.get: "key" must be a string, got 5)"},
        Refusal{R"({"cmd": "store.set", "key": "coins", "kind": "int", "value": 2147483648})",
                R"(store.set: "value" must be a whole number from -2147483648 to 2147483647, got 2147483648)"},
        Refusal{R"({"cmd": "store.set", "key": "coins", "kind": "int", "value": "9"})",
                R"(store.set: "value" must be a whole number from -2147483648 to 2147483647, got "9")"},
        Refusal{R"({"cmd": "store.set", "key": "name", "kind": "string", "value": 5})",
                R"(store.set: "value" must be a string, got 5)"},
        Refusal{R"({"cmd": "store.set", "key": "speed", "kind": "float", "value": "fast"})",
                R"(store.set: "value" must be a number, "NaN", "Infinity" or "-Infinity", got "fast")"},
        Refusal{R"({"cmd": "store.set", "key": "speed", "kind": "float", "value": 1e39})",
                R"(store.set: "value" must be within the range of a 32-bit float, got 1e+39)"},
        // Reports.
        Refusal{R"({"cmd": "log", "since": -1})",
                R"(log: "since" must be a whole number from 0 to 9223372036854775807, got -1)"},
        // Input.
        Refusal{R"({"cmd": "key", "code": "a"})",
                R"(key: "code" must be a whole number from 0 to 2147483647, got "a")"},
        Refusal{R"({"cmd": "axis", "name": "Horizontal", "value": "NaN"})",
                R"(axis: "value" must be a finite number, got "NaN")"},
        Refusal{R"({"cmd": "axis", "name": "", "value": 1})", R"(axis: "name" must be an axis name, got "")"},
        Refusal{R"({"cmd": "drag", "type": "DriverTarget", "to": [1]})",
                R"(drag: "to" must be an array of 2 finite numbers, got an array)"},
        // Objects.
        Refusal{R"({"cmd": "move", "path": "Gate", "type": "DriverTarget", "position": [0, 0, 0]})",
                R"(move: give either "path" or "type" (and "index"))"},
        Refusal{R"({"cmd": "move", "path": "Gate", "position": [0, 0]})",
                R"(move: "position" must be an array of 3 finite numbers, got an array)"},
        Refusal{R"({"cmd": "active", "path": "Gate", "value": "yes"})",
                R"(active: "value" must be true or false, got "yes")"},
        // Ads.
        Refusal{R"({"cmd": "ads.fill", "network": "acme", "fill": true})",
                R"(ads.fill: "network" must be "admob", "facebook" or "varko", got "acme")"},
        Refusal{R"({"cmd": "ads.fill", "network": "admob", "fill": true, "placement": "video"})",
                R"(ads.fill: "placement" is for varko only)"},
        Refusal{R"({"cmd": "ads.fill", "network": "varko", "fill": true, "placement": "banner"})",
                R"(ads.fill: "placement" must be "video", "video1" or "rewardedVideo", got "banner")"},
        Refusal{R"({"cmd": "ads.close"})", "ads.close: no ad is showing"},
        Refusal{R"({"cmd": "ads.close", "result": "bogus"})",
                R"(ads.close: "result" must be "finished", "skipped" or "failed", got "bogus")"},
        Refusal{R"({"cmd": "ads.verdict", "verdict": "maybe"})",
                R"(ads.verdict: "verdict" must be "confirm", "fail" or "late", got "maybe")"}),
    [](const auto& p) { return fl::test::caseName(p.param.line); });

TEST_F(DriverTest, BlankLinesGetNoAnswer) {
  // An empty return value means that nothing is to be written back, so a reader that pairs answers
  // with commands must not count blank lines. The carriage return cases cover input with Windows
  // line endings, where a blank line still holds one character.
  for (const char* line : {"", "   ", "\t", "\r", " \r\n"}) EXPECT_EQ(session.handleLine(line), "") << line;
}

TEST_F(DriverTest, ErrorsStayOnOneLine) {
  // The doubled backslash sends the two characters \n, which the JSON parser turns into a real
  // line break inside the command name. The error quotes that name, and the expected text shows
  // the break replaced by a space.
  app::Json a = ask("{\"cmd\": \"line\\none\"}");
  EXPECT_EQ(a.at("error"), "unknown command \"line one\"");
}

}  // namespace
}  // namespace fl::test
