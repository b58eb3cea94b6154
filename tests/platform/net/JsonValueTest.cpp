/*
 * Checks JSON parsing and the JsonValue handles used to walk the result. parse gives a document or
 * an error text, root() gives the first handle, and lookups by name or position give further
 * handles. A lookup that finds nothing gives a null value instead of failing, so lookups can be
 * chained without checks between them. Handles also have to stay usable after the document object
 * they came from is gone.
 */
#include "platform/net/JsonValue.h"

#include <gtest/gtest.h>

namespace fl::net {
namespace {

// The handle returned here outlives the local `doc`, so the tests that use this helper depend on
// handles keeping the document alive. Text that does not parse fails the test and gives a null
// value.
JsonValue parsed(std::string_view text) {
  std::string error;
  auto doc = JsonValue::parse(text, &error);
  EXPECT_TRUE(doc) << error;
  return doc ? doc->root() : JsonValue();
}

TEST(JsonValue, MembersKeepTheOrderOfTheText) {
  const JsonValue root = parsed(R"({"zeta": 1, "alpha": 2, "mid": {"y": "first", "b": "second"}})");
  ASSERT_TRUE(root.isObject());
  EXPECT_EQ(root.count(), 3u);
  // Position follows the text: sorted by name, "alpha" would be first and this would give "2".
  EXPECT_EQ(root.at(0).text(), "1");
  EXPECT_EQ(root.at(1).text(), "2");
  EXPECT_EQ(root.at(2).at(0).text(), "first");
  EXPECT_EQ(root.at(2).at(1).text(), "second");
  EXPECT_EQ(root["mid"]["b"].text(), "second");
}

TEST(JsonValue, FeedEntryColumnsAreAddressedByPosition) {
  // Six members the feed adds, then one per sheet column.
  const JsonValue root = parsed(R"({"feed": {"entry": [
    {"id": {}, "updated": {}, "category": [], "title": {}, "content": {}, "link": [],
     "gsx$picture": {"$t": "http://pics.test/a.png"}, "gsx$id": {"$t": "com.game.a"}, "gsx$on": {"$t": "TRUE"}},
    {"id": {}, "updated": {}, "category": [], "title": {}, "content": {}, "link": [],
     "gsx$picture": {"$t": "http://pics.test/b.png"}, "gsx$id": {"$t": "com.game.b"}, "gsx$on": {"$t": "FALSE"}}
  ]}})");
  const JsonValue entries = root["feed"]["entry"];
  ASSERT_EQ(entries.count(), 2u);
  // Nine members less the six of the feed leave three columns, at positions 6, 7 and 8.
  EXPECT_EQ(entries.at(0).count() - 6, 3u);
  EXPECT_EQ(entries.at(0).at(6)["$t"].text(), "http://pics.test/a.png");
  EXPECT_EQ(entries.at(0).at(8)["$t"].text(), "TRUE");
  EXPECT_EQ(entries.at(1).at(7)["$t"].text(), "com.game.b");
  EXPECT_EQ(entries.at(1).at(8)["$t"].text(), "FALSE");
}

TEST(JsonValue, MissingOrMistypedLookupsGiveNull) {
  const JsonValue root = parsed(R"({"list": [1, 2], "word": "w", "none": null})");
  // Positions 3 and 2 are one past the end of the object and of the list. The name "0" does not
  // act as an index into an array.
  for (const JsonValue& v : {root["absent"], root["absent"]["deeper"], root.at(3), root["list"].at(2),
                             root["list"]["0"], root["word"]["x"], root["word"].at(0), JsonValue().at(0),
                             JsonValue()["x"]}) {
    EXPECT_TRUE(v.isNull());
    EXPECT_EQ(v.count(), 0u);
    EXPECT_EQ(v.text(), "");
  }
  EXPECT_FALSE(root.has("absent"));
  EXPECT_TRUE(root.has("none"));  // present, with a null value
  EXPECT_TRUE(root["none"].isNull());
  EXPECT_FALSE(root["list"].has("0"));
}

TEST(JsonValue, CountsMembersAndElementsOnly) {
  const JsonValue root = parsed(R"({"o": {"a": 1, "b": 2}, "a": [1, [2, 3], {}], "s": "four", "n": 4, "e": []})");
  EXPECT_EQ(root.count(), 5u);
  EXPECT_EQ(root["o"].count(), 2u);
  EXPECT_EQ(root["a"].count(), 3u);
  // Only direct children count: the array holding this one has 3 elements, not the 4 that counting
  // 2 and 3 separately would give.
  EXPECT_EQ(root["a"].at(1).count(), 2u);
  EXPECT_EQ(root["e"].count(), 0u);
  EXPECT_EQ(root["s"].count(), 0u);
  EXPECT_EQ(root["n"].count(), 0u);
}

TEST(JsonValue, TextOfEachKind) {
  const JsonValue root = parsed(
      R"({"s": "a \"quoted\" caf\u00e9", "i": 42, "neg": -7, "f": 1.5, "big": 1e300, "t": true,
          "fa": false, "null": null, "arr": [1, "x"], "obj": {"k": [true]}, "empty": ""})");
  struct Case {
    const char* member;
    std::string text;
  };
  for (const Case& c : {Case{"s", "a \"quoted\" caf\xc3\xa9"}, Case{"i", "42"}, Case{"neg", "-7"},
                        Case{"f", "1.5"}, Case{"big", "1e+300"}, Case{"t", "true"}, Case{"fa", "false"},
                        Case{"null", ""}, Case{"arr", R"([1,"x"])"}, Case{"obj", R"({"k":[true]})"},
                        Case{"empty", ""}})
    EXPECT_EQ(root[c.member].text(), c.text) << c.member;
  EXPECT_TRUE(root["s"].isString());
  EXPECT_TRUE(root["i"].isNumber());
  EXPECT_TRUE(root["t"].isBool());
  EXPECT_TRUE(root["arr"].isArray());
}

TEST(JsonValue, HandlesKeepTheDocumentAlive) {
  JsonValue kept;
  {
    auto doc = JsonValue::parse(R"({"a": {"b": "still here"}})");
    ASSERT_TRUE(doc);
    // The document object goes away at the end of this block, leaving only this handle to an inner
    // value.
    kept = doc->root()["a"];
  }
  EXPECT_EQ(kept["b"].text(), "still here");
}

std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonValue, NestingIsLimited) {
  EXPECT_TRUE(JsonValue::parse(nested(kMaxJsonDepth)));
  // Both depths must give the same error, since parsing stops at the first bracket too many:
  // brackets 1 to 256 are at bytes 0 to 255, the next at byte 256. A million levels would show a
  // parser that goes on recursing.
  for (std::size_t depth : {kMaxJsonDepth + 1, std::size_t{1'000'000}}) {
    std::string error;
    EXPECT_FALSE(JsonValue::parse(nested(depth), &error)) << depth;
    EXPECT_EQ(error, "nesting deeper than 256 levels at byte 256") << depth;
  }
  EXPECT_FALSE(JsonValue::parse(R"({"a":)" + std::string(300, '[')));
  // Brackets inside strings are text, not nesting.
  const JsonValue s = parsed("[\"" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\"]");
  // 1000 brackets, one quote and 1000 braces. The escaped quote must not end the string, or the
  // braces after it would count as nesting.
  EXPECT_EQ(s.at(0).text().size(), 2001u);
}

TEST(JsonValue, InvalidTextIsRefusedWithOneLine) {
  for (std::string_view text : {"", "   ", "{", "[1,]", R"({"a" 1})", "tru", R"("unterminated)", "{} extra",
                                "\"\xff\xfe\"", "{'single': 1}", "[1 2]", "01", "NaN"}) {
    std::string error;
    EXPECT_FALSE(JsonValue::parse(text, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
    // The reason has to read as plain text: no bracketed prefix, and no line break.
    EXPECT_NE(error.front(), '[') << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace fl::net
