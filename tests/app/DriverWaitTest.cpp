// wait: frames run until a condition holds, within a bound, and the answer
// says how many it took or that the bound was reached.
#include "platform/engine/ClassBuilder.h"
#include "tests/app/DriverFixture.h"

namespace fl::test {

// Counts its frames, logs at its fifth and shows its child at its tenth.
class WaitTicker : public Behaviour {
 public:
  int ticks = 0;
  float level = 0;
  void update() override {
    ++ticks;
    // A quarter is exact in binary, so 14 frames give exactly -3.5 and a wait on that bound ends
    // on that very frame.
    level -= 0.25f;
    // Logged once only, so a later wait for this text can tell a new line from an old one.
    if (ticks == 5) log().info("ticker: five frames");
    if (ticks == 10) gameObject().child(0).setActive(true);
  }
};

namespace {

using app::Json;

// Flag starts inactive, so only the ticker's tenth frame can make "Ticker/Flag" active.
constexpr const char* kTickScene = R"({"name": "Ticks", "objects": [
  {"name": "Ticker", "components": [{"type": "WaitTicker"}], "children": [{"name": "Flag", "active": false}]}]})";

class DriverWait : public DriverTest {
 protected:
  DriverWait() {
    t->scenes().addSceneText("Ticks", kTickScene);
    okAsk(R"({"cmd":"load","scene":"Ticks"})");
    // The new scene's objects have not updated when this frame ends, so each test starts with
    // ticks at 0.
    okAsk(R"({"cmd":"step"})");  // the switch happens at the end of this frame
  }
};

TEST_F(DriverWait, WaitsForEachKindOfConditionAndCountsTheFrames) {
  struct Case {
    const char* line;
    long long frames;
    bool timedOut;
  };
  // Every case starts where the last ended: the ticker's ticks go on.
  const Case cases[] = {
      {R"({"cmd":"wait","field":"ticks","type":"WaitTicker","equals":3})", 3, false},
      {R"({"cmd":"wait","field":"ticks","type":"WaitTicker","equals":3})", 0, false},
      {R"({"cmd":"wait","log":"five frames"})", 2, false},
      {R"({"cmd":"wait","field":"ticks","type":"WaitTicker","index":0,"atLeast":7.5})", 3, false},
      {R"({"cmd":"wait","inactive":"Ticker/Flag"})", 0, false},
      {R"({"cmd":"wait","active":"Ticker/Flag"})", 2, false},
      {R"({"cmd":"wait","inactive":"Ticker/Flag","frames":2})", 2, true},
      {R"({"cmd":"wait","exists":"Ticker/Flag"})", 0, false},
      {R"({"cmd":"wait","field":"level","type":"WaitTicker","atMost":-3.5})", 2, false},
      {R"({"cmd":"wait","scene":"Yard","frames":4})", 4, true},
      {R"({"cmd":"wait","exists":"Fence","frames":0})", 0, true},
      {R"({"cmd":"wait","log":"five frames","frames":3})", 3, true},
  };
  // The ticks after each row are 3, 3, 5, 8, 8, 10, 12, 12, 14, 18, 18 and 21. The bound 7.5 is
  // met at 8, the first whole tick above it. The last row times out because a log wait counts only
  // lines written after it began, and "five frames" came at tick 5.
  for (const Case& c : cases) {
    const uint64_t before = t->time().frame;
    const Json a = okAsk(c.line);
    EXPECT_EQ(a.at("frames"), c.frames) << c.line;
    EXPECT_EQ(a.at("timedOut"), c.timedOut) << c.line;
    // The frame number must move by just the count reported, so a condition that already holds
    // runs no frame at all.
    EXPECT_EQ(a.at("frame"), before + static_cast<uint64_t>(c.frames)) << c.line;
  }
  // A load takes effect at the end of the next frame. The first wait therefore needs one frame,
  // and the two after it find Yard already in place and need none.
  okAsk(R"({"cmd":"load","scene":"Yard"})");
  EXPECT_EQ(okAsk(R"({"cmd":"wait","inactive":"Ticker"})").at("frames"), 1) << "an object gone is inactive";
  EXPECT_EQ(okAsk(R"({"cmd":"wait","scene":"Yard"})").at("frames"), 0);
  EXPECT_EQ(okAsk(R"({"cmd":"wait","exists":"Fence"})").at("frames"), 0);
}

TEST_F(DriverWait, RefusesAConditionItCannotCheckBeforeRunningAFrame) {
  // Each line breaks one rule: no condition or two at once, an unknown scene, field or type, a
  // comparison missing or doubled, an index with no instance, a bound that is not a number, a type
  // without a field, frames below 0 or above the limit, and a member the command does not know.
  const char* refused[] = {
      R"({"cmd":"wait"})",
      R"({"cmd":"wait","scene":"Ticks","log":"x"})",
      R"({"cmd":"wait","scene":"Nowhere"})",
      R"({"cmd":"wait","field":"ticks","type":"WaitTicker"})",
      R"({"cmd":"wait","field":"ticks","type":"WaitTicker","equals":1,"atLeast":2})",
      R"({"cmd":"wait","field":"nope","type":"WaitTicker","equals":1})",
      R"({"cmd":"wait","field":"ticks","type":"Missing","equals":1})",
      R"({"cmd":"wait","field":"ticks","type":"WaitTicker","index":4,"equals":1})",
      R"({"cmd":"wait","field":"ticks","type":"WaitTicker","atLeast":"many"})",
      R"({"cmd":"wait","scene":"Ticks","type":"WaitTicker"})",
      R"({"cmd":"wait","scene":"Ticks","frames":-1})",
      R"({"cmd":"wait","scene":"Ticks","frames":1000001})",
      R"({"cmd":"wait","exists":"Fence","until":"later"})",
  };
  // Taken once before the whole list, so a single frame run by any of the refused lines would show
  // at the end.
  const uint64_t before = t->time().frame;
  for (const char* line : refused) EXPECT_FALSE(ask(line).at("ok")) << line;
  EXPECT_EQ(t->time().frame, before) << "no refused wait runs a frame";
}

}  // namespace
}  // namespace fl::test

// Without this the scene text could not create the component, nor could a wait read ticks and
// level.
FL_CLASS(fl::test::WaitTicker, "WaitTicker") {
  c.field("ticks", &fl::test::WaitTicker::ticks).field("level", &fl::test::WaitTicker::level);
}
