// Whatever bytes arrive, each non-blank line gets exactly one JSON answer
// line with "ok", and the session goes on working.
#include <random>

#include "tests/app/DriverFixture.h"

namespace fl::test {
namespace {

using app::Json;

// Commands that run no frame, so a mutation cannot ask for hours of frames.
const std::vector<std::string> kSeeds = {
    R"({"cmd": "get", "type": "DriverTarget", "field": "weights", "index": 0})",
    R"({"cmd": "set", "type": "DriverTarget", "field": "list", "value": [1, 2, 3]})",
    R"({"cmd": "set", "type": "DriverTarget", "field": "buddy", "value": {"ref": "hero"}})",
    R"({"cmd": "call", "type": "DriverTarget", "op": "half", "args": ["NaN"]})",
    R"({"cmd": "press", "path": "UI/Play"})",
    R"({"cmd": "trigger", "type": "DriverTarget", "event": "enter", "tag": "Player"})",
    R"({"cmd": "object", "path": "UI/Title"})",
    R"({"cmd": "find", "type": "DriverTarget"})",
    R"({"cmd": "store.set", "key": "coins", "kind": "float", "value": "Infinity"})",
    R"({"cmd": "store.get", "key": "coins", "kind": "int"})",
    R"({"cmd": "log", "since": 0})",
    R"({"cmd": "move", "path": "Hero", "position": [1, 2, 3]})",
    R"({"cmd": "drag", "type": "DriverTarget", "to": [1, 2]})",
    R"({"cmd": "ads.fill", "network": "varko", "placement": "video1", "fill": false})",
};

// Makes one to four random edits, each overwriting, inserting or deleting one character. The check
// for an empty string is needed because deletions can use up the text, and size() - 1 would then
// wrap around to a huge index.
std::string mutate(std::string s, std::mt19937& rng) {
  // Mostly characters that JSON itself uses, so many results stay close to valid and get past the
  // first parse check. The last three are a control character and two bytes that are not valid
  // UTF-8 on their own.
  const std::string alphabet = "{}[]\",:0123456789-.eE \\/ntrufalsNIy\x01\xff\xc3";
  std::uniform_int_distribution<int> edits(1, 4);
  for (int n = edits(rng); n > 0 && !s.empty(); --n) {
    size_t at = std::uniform_int_distribution<size_t>(0, s.size() - 1)(rng);
    char c = alphabet[std::uniform_int_distribution<size_t>(0, alphabet.size() - 1)(rng)];
    switch (std::uniform_int_distribution<int>(0, 2)(rng)) {
      case 0: s[at] = c; break;
      case 1: s.insert(s.begin() + static_cast<long>(at), c); break;
      default: s.erase(at, 1); break;
    }
  }
  return s;
}

TEST_F(DriverTest, MutatedAndRandomLinesAreAllAnsweredAndNothingBreaks) {
  // A fixed seed repeats the same lines on each run with the same standard library, so a failure
  // can be reproduced.
  std::mt19937 rng(20240611);
  size_t answered = 0;
  for (int i = 0; i < 3000; ++i) {
    std::string line;
    // Every fifth line, 600 of the 3000, is pure random bytes without zero; the rest are mutated
    // seeds. As 5 and the 14 seeds share no factor, no seed is skipped.
    if (i % 5 == 0) {
      line.resize(std::uniform_int_distribution<size_t>(1, 64)(rng));
      for (char& c : line) c = static_cast<char>(std::uniform_int_distribution<int>(1, 255)(rng));
    } else {
      line = mutate(kSeeds[static_cast<size_t>(i) % kSeeds.size()], rng);
    }
    std::string answer = session.handleLine(line);
    if (answer.empty()) continue;  // a line that came out blank
    ++answered;
    // Random lines may contain a newline or broken UTF-8, yet the answer must stay on one line and
    // parse as JSON; otherwise the parse below throws.
    ASSERT_EQ(answer.find('\n'), std::string::npos) << line;
    Json a = Json::parse(answer);
    ASSERT_TRUE(a.at("ok").is_boolean()) << answer;
    if (!a.at("ok")) {
      ASSERT_TRUE(a.at("error").is_string()) << answer;
    }
  }
  // Keeps the skip above from hiding a silent driver: fewer than 100 lines may go unanswered.
  EXPECT_GT(answered, 2900u);
  EXPECT_EQ(t->time().frame, 0u);
  EXPECT_EQ(okAsk(R"({"cmd": "scene"})").at("scene"), "Arena");
}

TEST_F(DriverTest, DeeplyNestedValuesAreRefusedNotRecursedInto) {
  // The brackets balance, so the line is valid JSON and gets past the parser. The refusal comes
  // from the limit of 32 levels on values; recursing through 100000 could exhaust the stack.
  std::string deep(100000, '[');
  deep += std::string(100000, ']');
  Json a = ask(R"({"cmd": "set", "type": "DriverTarget", "field": "list", "value": )" + deep + "}");
  EXPECT_EQ(a.at("error"), "set: DriverTarget.list: value nested more than 32 levels deep");
  a = ask(R"({"cmd": "call", "type": "DriverTarget", "op": "greet", "args": [)" + deep + "]}");
  EXPECT_EQ(a.at("ok"), false);
  EXPECT_TRUE(gate().list.empty());
}

}  // namespace
}  // namespace fl::test
