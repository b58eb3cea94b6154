// Texts wrap at spaces to their box: the line breaking on its own, with a
// stand-in measure, then the cache and the drawn text in the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>

#include "app/window/render/LineBreak.h"
#include "app/window/render/TextCache.h"
#include "tests/support/CaseName.h"
#include "tests/window/WindowHarness.h"
#include "tests/window/XvfbDisplay.h"

namespace fl::window {
namespace {

struct BreakCase {
  const char* text;
  int width;
  std::vector<std::string> lines;
};

// gtest finds this by argument-dependent lookup and prints a failing case as its text and width
// instead of raw bytes.
void PrintTo(const BreakCase& c, std::ostream* os) { *os << '"' << c.text << "\" in " << c.width; }

class LineBreaking : public ::testing::TestWithParam<BreakCase> {};

// Ten units a byte: the tests' texts are ASCII.
int tenPerByte(std::string_view s) { return static_cast<int>(s.size()) * 10; }

TEST_P(LineBreaking, GivesTheLinesThatFit) {
  const BreakCase& c = GetParam();
  EXPECT_EQ(breakLines(c.text, c.width, tenPerByte), c.lines);
}

// A width of 0 or less turns wrapping off. Spaces are dropped only where a line is broken: in "a
// b   c" at 40, "a  b" measures 40 and fits, the three spaces after it vanish and "c" starts the
// next line. The test names carry the width too, because one text occurs with both 70 and 69 and
// names must be unique.
INSTANTIATE_TEST_SUITE_P(
    Texts, LineBreaking,
    ::testing::Values(BreakCase{"", 100, {""}}, BreakCase{"short", 100, {"short"}},
                      BreakCase{"one two three", 70, {"one two", "three"}},  // "one two" is exactly 70: it fits
                      BreakCase{"one two three", 69, {"one", "two", "three"}},
                      BreakCase{"ab\ncd ef", 1000, {"ab", "cd ef"}},  // its own breaks stay
                      BreakCase{"aaa bbb\nccc ddd", 40, {"aaa", "bbb", "ccc", "ddd"}},
                      BreakCase{"a\n\nb", 10, {"a", "", "b"}},  // an empty line stays
                      BreakCase{
                          "tiny enormousword end", 60, {"tiny", "enormousword", "end"}},  // too long: overflows alone
                      BreakCase{"enormousword x", 50, {"enormousword", "x"}},
                      BreakCase{"a  b   c", 40, {"a  b", "c"}},  // spaces kept inside, dropped at a break
                      BreakCase{"  a b", 30, {"  a", "b"}}, BreakCase{"a b  ", 1000, {"a b  "}},
                      BreakCase{"no width given, no breaks", 0, {"no width given, no breaks"}},
                      BreakCase{"negative width: the same", -5, {"negative width: the same"}}),
    [](const auto& p) { return fl::test::caseName(p.param.text) + "_Width" + fl::test::caseName(p.param.width); });

TEST(LineBreaking, MeasuresWholeLinesSoKerningAndSpacesCount) {
  // A measure where a line costs more than its words: breaks follow the measure, not a sum of words.
  const auto padded = [](std::string_view s) { return static_cast<int>(s.size()) * 10 + (s.size() > 3 ? 25 : 0); };
  // A sum of parts would fit in 50: 20 for each word and 10 for the space. Measured whole, the
  // five characters cost 50 + 25 = 75, so the line breaks at 50 and just fits at 75.
  EXPECT_EQ(breakLines("ab cd", 50, padded), (std::vector<std::string>{"ab", "cd"}));
  EXPECT_EQ(breakLines("ab cd", 75, padded), (std::vector<std::string>{"ab cd"}));
}

}  // namespace

namespace test {
namespace {

constexpr Color kYellow{1, 1, 0, 1};

// The rows (screen y) and columns where a yellow text is drawn, per line.
struct Ink {
  struct Line {
    // Starts as an empty range, so the first min and max take the pixel's own value. right stays
    // negative while no ink is found, which is how inkOf knows a blank row.
    int bottom = INT_MAX, top = INT_MIN, left = INT_MAX, right = INT_MIN;
  };
  std::vector<Line> lines;  // from the top
  int left = INT_MAX, right = INT_MIN;
};

// Scans the 1280 x 720 picture from the top row down, with y growing upwards. Neighbouring rows
// with ink form one line and a blank row ends it, so lines come out top first, and two lines whose
// ink touched would count as one.
Ink inkOf(WindowHarness& h, const Pixmap& p) {
  Ink ink;
  bool inLine = false;
  for (int y = 719; y >= 0; --y) {
    Ink::Line row;
    for (int x = 0; x < 1280; ++x)
      if (near(h.at(p, {x + 0.5f, y + 0.5f}), kYellow, 60)) row.left = std::min(row.left, x), row.right = x;
    if (row.right < 0) {
      inLine = false;
      continue;
    }
    if (!inLine) ink.lines.push_back({y, y, row.left, row.right});
    inLine = true;
    Ink::Line& l = ink.lines.back();
    l.bottom = y;
    l.left = std::min(l.left, row.left);
    l.right = std::max(l.right, row.right);
    ink.left = std::min(ink.left, row.left);
    ink.right = std::max(ink.right, row.right);
  }
  return ink;
}

class TextWrap : public ::testing::Test {
 protected:
  void SetUp() override {
    FL_NEED_DISPLAY();
    h = std::make_unique<WindowHarness>();
  }
  // The box is centred on (640, 360), so a width of 300 spans x from 490 to 790, the limits the
  // alignment test uses.
  Text& text(const std::string& s, Vec2 size) {
    GameObject& o = h->engine().createObject("Label");
    o.setPosition({640, 360, 0});
    auto& t = o.addComponent<Text>();
    t.text = s;
    t.fontSize = 40;
    t.size = size;
    t.color = kYellow;
    return t;
  }
  std::unique_ptr<WindowHarness> h;
};

// Capitals only: no descender joins two lines' ink.
constexpr const char* kLong = "HOLD THE RIDGE UNTIL THE TRUCKS ARE THROUGH THE PASS";

// TextWrap is already a Test, so the parameter comes from WithParamInterface; TestWithParam would
// bring in a second Test base.
class TextWrapAligned : public TextWrap, public ::testing::WithParamInterface<TextAlign> {};

TEST_P(TextWrapAligned, LongTextInANarrowBoxStaysInsideItLinedUpAndCentred) {
  const TextAlign align = GetParam();
  Text& t = text(kLong, {300, 400});
  t.align = align;
  h->frames(1);
  const Ink ink = inkOf(*h, h->picture());
  ASSERT_GE(ink.lines.size(), 3u) << "the text is not wrapped";
  EXPECT_GE(ink.left, 490);
  EXPECT_LE(ink.right, 790);
  const int tol = 8;  // a glyph's side bearing
  for (const Ink::Line& l : ink.lines) {
    switch (align) {
      case TextAlign::Left: EXPECT_NEAR(l.left, 490, tol); break;
      case TextAlign::Right: EXPECT_NEAR(l.right, 790, tol); break;
      case TextAlign::Center: EXPECT_NEAR((l.left + l.right) / 2, 640, tol); break;
    }
  }
  EXPECT_NEAR((ink.lines.front().top + ink.lines.back().bottom) / 2, 360, tol) << "the block is centred up and down";
}

INSTANTIATE_TEST_SUITE_P(Alignments, TextWrapAligned,
                         ::testing::Values(TextAlign::Left, TextAlign::Center, TextAlign::Right), [](const auto& p) {
                           // The enum value is the index, so these names have to follow the order
                           // of the enumerators.
                           return std::string(std::array{"Left", "Center", "Right"}[static_cast<int>(p.param)]);
                         });

TEST_F(TextWrap, TextThatFitsIsOneLineAndAWiderBoxUndoesTheBreaks) {
  Text& t = text("HOLD THE RIDGE UNTIL DAWN", {1000, 100});
  h->frames(1);
  const Ink wide = inkOf(*h, h->picture());
  EXPECT_EQ(wide.lines.size(), 1u);
  EXPECT_GT(wide.right - wide.left, 400) << "one long line";
  // Only the box changes, not the text, so the next frame must break by the new width and not show
  // the single line again.
  t.size = {300, 400};
  h->frames(1);
  EXPECT_GE(inkOf(*h, h->picture()).lines.size(), 2u);
}

TEST_F(TextWrap, CacheKeepsOneTexturePerTextSizeAndWidth) {
  TextCache cache;
  ASSERT_TRUE(cache.ready()) << cache.problem();
  const TextTexture narrow = cache.get(kLong, 40, TextAlign::Center, 300);
  ASSERT_NE(narrow.texture, 0u);
  EXPECT_LE(narrow.width, 300);
  const TextTexture again = cache.get(kLong, 40, TextAlign::Center, 300);
  EXPECT_EQ(again.texture, narrow.texture) << "drawn again, not rendered again";
  EXPECT_EQ(cache.size(), 1u);
  // Width 0 means no wrapping, as in breakLines. Text, size and alignment are the same, so the
  // width alone must make a second entry.
  const TextTexture wide = cache.get(kLong, 40, TextAlign::Center, 0);
  EXPECT_NE(wide.texture, narrow.texture);
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_GT(wide.width, 900);
  // Unwrapped, the text is over 900 wide, too much for two lines of at most 300.
  EXPECT_GE(narrow.height, wide.height * 3) << "three lines or more";
  const TextTexture word = cache.get("UNBREAKABLEWORD", 40, TextAlign::Center, 50);
  EXPECT_GT(word.width, 50) << "a word wider than the box overflows it";
  // Without a space there is no place to break, so the height stays that of a single line.
  EXPECT_EQ(word.height, wide.height);
}

}  // namespace
}  // namespace test
}  // namespace fl::window
