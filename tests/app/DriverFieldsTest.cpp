// Fields by name: every kind round-trips through set and get, floats JSON
// cannot carry travel as words, references read as object states, and
// class-wide fields need no instance.
#include <cmath>
#include <limits>

#include "tests/app/DriverFixture.h"
#include "tests/support/CaseName.h"

namespace fl::test {
namespace {

using app::Json;

// Writes fields through set and reads them back through get, or changes them in C++ and asks the
// driver, so that both directions are checked separately. The table covers values of each kind,
// and the later tests cover instance choice, references, class-wide fields and names. The helper
// builds a get line for DriverTarget; its extra text is pasted in before the closing brace, so it
// must begin with a comma, as in , "index": 1.
Json getLine(std::string_view field, std::string_view extra = "") {
  return Json::parse(R"({"cmd": "get", "type": "DriverTarget", "field": ")" + std::string(field) + "\"" +
                     std::string(extra) + "}");
}

// Both value columns hold JSON source text, so a string needs its own quotes inside the C++
// literal.
struct RoundTrip {
  const char* field;
  const char* written;
  const char* read;  // what get answers afterwards
  friend void PrintTo(const RoundTrip& r, std::ostream* os) { *os << r.field << " = " << r.written; }
};

class DriverFieldRoundTrip : public DriverTest, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(DriverFieldRoundTrip, SetThenGetGivesTheValueBack) {
  const RoundTrip& c = GetParam();
  // The written value goes into the line unquoted, which lets one test send numbers, lists, words
  // and null.
  okAsk(R"({"cmd": "set", "type": "DriverTarget", "field": ")" + std::string(c.field) + R"(", "value": )" + c.written + "}");
  Json a = okAsk(getLine(c.field).dump());
  // Comparing parsed values ignores spacing. For speed 0.1 the answer must be the short decimal: a
  // float widened straight to double would read about 0.10000000149 and fail.
  EXPECT_EQ(a.at("value"), Json::parse(c.read)) << a.dump();
}

// Written and read differ where the driver converts: 7.0 becomes the integer 7 and "Patrol"
// becomes 1. Mode 7 shows that a number naming no enumerator is kept, and -2147483648 is the
// lowest 32-bit integer.
INSTANTIATE_TEST_SUITE_P(
    Table, DriverFieldRoundTrip,
    ::testing::Values(RoundTrip{"count", "42", "42"}, RoundTrip{"count", "-2147483648", "-2147483648"},
                      RoundTrip{"count", "7.0", "7"}, RoundTrip{"speed", "0.1", "0.1"}, RoundTrip{"speed", "3", "3.0"},
                      RoundTrip{"speed", R"("NaN")", R"("NaN")"}, RoundTrip{"speed", R"("Infinity")", R"("Infinity")"},
                      RoundTrip{"speed", R"("-Infinity")", R"("-Infinity")"}, RoundTrip{"alive", "false", "false"},
                      RoundTrip{"label", R"("ready")", R"("ready")"},
                      // A float word is text to a string field.
                      RoundTrip{"label", R"("NaN")", R"("NaN")"},
                      // Enumerations as integers, in range or not, or by name.
                      RoundTrip{"mode", "2", "2"}, RoundTrip{"mode", "7", "7"}, RoundTrip{"mode", R"("Patrol")", "1"},
                      RoundTrip{"list", "[]", "[]"}, RoundTrip{"list", "[3, 1, 2]", "[3, 1, 2]"},
                      RoundTrip{"weights", R"([0.5, "NaN", -1])", R"([0.5, "NaN", -1.0])"},
                      RoundTrip{"names", R"(["a", "Infinity"])", R"(["a", "Infinity"])"},
                      RoundTrip{"buddy", "null", "null"}),
    [](const auto& p) {
      // "-Infinity" and "Infinity" are different rows.
      std::string written = p.param.written;
      // The replacement is seven characters long, so the search resumes just behind it. GoogleTest
      // needs distinct names within a suite, and the sign has to survive as a word for that.
      for (size_t i = written.find('-'); i != std::string::npos; i = written.find('-', i + 7))
        written.replace(i, 1, " minus ");
      return fl::test::caseName(std::string(p.param.field) + " " + written);
    });

TEST_F(DriverTest, SetReachesTheInstanceAtTheIndex) {
  okAsk(R"({"cmd": "set", "type": "DriverTarget", "field": "label", "value": "second", "index": 1})");
  auto targets = t->findObjectsOfType<DriverTarget>();
  EXPECT_EQ(targets[0]->label, "gate");
  EXPECT_EQ(targets[1]->label, "second");
  EXPECT_EQ(okAsk(getLine("label", R"(, "index": 1)").dump()).at("value"), "second");
}

TEST_F(DriverTest, ANanWrittenIsTheFloatNan) {
  okAsk(R"({"cmd": "set", "type": "DriverTarget", "field": "speed", "value": "NaN"})");
  // NaN compares unequal even to itself, so isnan is the only useful check here.
  EXPECT_TRUE(std::isnan(gate().speed));
  // The field is set from C++ this time, which tests the reading side without relying on set.
  gate().speed = -std::numeric_limits<float>::infinity();
  EXPECT_EQ(okAsk(getLine("speed").dump()).at("value"), "-Infinity");
}

TEST_F(DriverTest, ObjectReferencesReadAsStatesAndComponentReferencesAddEnabled) {
  // Hero is referenced as an object and so has no enabled state of its own, whereas caption points
  // at a Text component, whose state is that of its object plus the component's flag.
  Json buddy = okAsk(getLine("buddy").dump()).at("value");
  EXPECT_EQ(buddy.at("name"), "Hero");
  EXPECT_EQ(buddy.at("tag"), "Player");
  EXPECT_FALSE(buddy.contains("enabled"));
  Json caption = okAsk(getLine("caption").dump()).at("value");
  EXPECT_EQ(caption.at("path"), "UI/Title");
  EXPECT_EQ(caption.at("text"), "Fireline");
  EXPECT_EQ(caption.at("enabled"), true);
  // Unset references are null.
  EXPECT_EQ(okAsk(getLine("buddy", R"(, "index": 1)").dump()).at("value"), nullptr);
  // Set by scene id, as a scene file writes them.
  okAsk(R"({"cmd": "set", "type": "DriverTarget", "field": "buddy", "value": {"ref": "gate"}})");
  EXPECT_EQ(okAsk(getLine("buddy").dump()).at("value").at("name"), "Gate");
}

TEST_F(DriverTest, AReferenceToAnObjectThatWentReadsAsNull) {
  // The test never clears buddy itself; the null has to come from the referenced object being gone
  // after the frame.
  t->destroy(*t->findByPath("Hero"));
  t.step();
  EXPECT_EQ(okAsk(getLine("buddy").dump()).at("value"), nullptr);
}

TEST_F(DriverTest, ClassWideFieldsNeedNoInstanceWhenIndexIsOmitted) {
  // DriverCounter has no instance in the scene.
  EXPECT_EQ(okAsk(R"({"cmd": "get", "type": "DriverCounter", "field": "created"})").at("value"), 0);
  // The value is checked in the static member and again through get, so a driver that merely
  // remembered what it was sent would fail.
  okAsk(R"({"cmd": "set", "type": "DriverCounter", "field": "created", "value": 5})");
  EXPECT_EQ(DriverCounter::created, 5);
  EXPECT_EQ(okAsk(R"({"cmd": "get", "type": "DriverCounter", "field": "created"})").at("value"), 5);
}

TEST_F(DriverTest, ClassWideFieldsAreOneValueThroughAnyInstance) {
  // Written through index 1, then read through index 0 and with no index: a copy kept per instance
  // would show up as a different value.
  okAsk(R"({"cmd": "set", "type": "DriverTarget", "field": "total", "value": 3, "index": 1})");
  EXPECT_EQ(DriverTarget::total, 3);
  EXPECT_EQ(okAsk(getLine("total", R"(, "index": 0)").dump()).at("value"), 3);
  EXPECT_EQ(okAsk(getLine("total").dump()).at("value"), 3);
}

TEST_F(DriverTest, ShortClassNamesAddressDottedClasses) {
  // The scene holds one DriverNs.Spot, and both spellings must lead to it.
  EXPECT_EQ(okAsk(R"({"cmd": "get", "type": "Spot", "field": "level"})").at("value"), 1);
  EXPECT_EQ(okAsk(R"({"cmd": "get", "type": "DriverNs.Spot", "field": "level"})").at("value"), 1);
}

TEST_F(DriverTest, WidgetFieldsAreFieldsToo) {
  // Arena has a single Text and a single Image, so the type alone picks Title and Play. The value
  // 0.25 is exact in binary and can be compared directly.
  okAsk(R"({"cmd": "set", "type": "Text", "field": "text", "value": "Go"})");
  EXPECT_EQ(okAsk(R"({"cmd": "object", "path": "UI/Title"})").at("value").at("text"), "Go");
  okAsk(R"({"cmd": "set", "type": "Image", "field": "fillAmount", "value": 0.25})");
  EXPECT_EQ(okAsk(R"({"cmd": "object", "path": "UI/Play"})").at("value").at("fill"), 0.25);
}

}  // namespace
}  // namespace fl::test
