// The interstitial frequency cap (ads.interstitialMinGap): a request too
// soon after the latest interstitial is skipped with one line and still
// moves the sequence on.
#include <algorithm>

#include "tests/ads/MediatorFixture.h"
#include "tests/support/CaseName.h"

namespace fl::test {
namespace {

using adsdk::AdKind;
using adsdk::Network;
using Pine_Harbor::Show_Interstitial;

// One row per gap setting; the test makes two requests and varies only the setting and the time
// between them.
struct CapCase {
  const char* name;
  const char* gap;  // nullptr: not set
  double secondAfter;  // seconds between the two requests
  bool skipped;
};

class InterstitialCapTest : public MediatorTest, public ::testing::WithParamInterface<CapCase> {};

TEST_P(InterstitialCapTest, ARequestTooSoonIsSkippedAndTheSequenceStillMoves) {
  const CapCase& row = GetParam();
  if (row.gap) t->settings().set("ads.interstitialMinGap", row.gap);
  auto& ads = start(makeMediator());
  // Different networks for the two steps let the per-network show counts tell which request got
  // through.
  ads.show_Interstitial = {Show_Interstitial::Admob, Show_Interstitial::Facebook};
  t.advance(kLoadDelay);
  ads.ShowInterstitial();
  EXPECT_EQ(hub().stats(Network::Admob, AdKind::Interstitial).shows, 1);
  // With two steps the counter goes 0, 1 and wraps to 0, so a skipped second request that failed
  // to advance it would leave 1.
  EXPECT_EQ(ads.interCount, 1);
  // Close the first ad before time moves on, so the second request meets the cap and not an ad
  // still on screen.
  hub().closeShowing();
  t.advance(row.secondAfter);
  const uint64_t mark = t.logMark();
  ads.ShowInterstitial();
  EXPECT_EQ(ads.interCount, 0) << "the counter advances for both requests";
  EXPECT_EQ(hub().stats(Network::Facebook, AdKind::Interstitial).shows, row.skipped ? 0 : 1);
  const std::vector<std::string> lines = linesSince(mark);
  if (row.skipped) {
    ASSERT_EQ(lines.size(), 1u);
    // rfind with position 0 is a prefix test. The 5.0 s and 30 s in the expected text are literal,
    // so a new skipped row with other numbers would need them changed too.
    EXPECT_EQ(lines[0].rfind("Interstitial skipped: 5.0 s since the last one", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("less than ads.interstitialMinGap (30 s)"), std::string::npos) << lines[0];
  } else {
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Facebook Interstitial"), lines.end());
  }
}

// An unset gap and a gap of 0 both turn the cap off, which is why one second is enough in those
// rows. The other two fall on either side of 30 s.
INSTANTIATE_TEST_SUITE_P(Gaps, InterstitialCapTest,
                         ::testing::Values(CapCase{"not set", nullptr, 1, false}, CapCase{"no cap", "0", 1, false},
                                           CapCase{"5 s of 30", "30", 5, true},
                                           CapCase{"31 s of 30", "30", 31, false}),
                         [](const auto& p) { return caseName(p.param.name); });

// No time is advanced between the requests, so the first real show caps whatever ad step comes
// next. The three calls run through the empty step, the failing Admob step and the Facebook step,
// and the last must still get through.
TEST_F(MediatorTest, OnlyShownInterstitialsStartTheGap) {
  t->settings().set("ads.interstitialMinGap", "30");
  auto& ads = start(makeMediator());
  // An empty step and a failing call show nothing, so nothing is capped after them.
  ads.show_Interstitial = {Show_Interstitial::Empty, Show_Interstitial::Admob, Show_Interstitial::Facebook};
  ads.admob->interstitial.reset();  // its show fails: "NOT Available"
  t.advance(kLoadDelay);
  const uint64_t mark = t.logMark();
  ads.ShowInterstitial();
  ads.ShowInterstitial();
  ads.ShowInterstitial();
  EXPECT_EQ(linesSince(mark),
            (std::vector<std::string>{"empty interstitial", "Admob Interstitial NOT Available", "Loading FB Interstitial",
                                      "Facebook Interstitial"}));
  const uint64_t wrapped = t.logMark();
  // The sequence has wrapped to the empty step, which passes although the gap is already running.
  ads.ShowInterstitial();
  EXPECT_EQ(linesSince(wrapped), std::vector<std::string>{"empty interstitial"}) << "an empty step is never capped";
  const uint64_t afterEmpty = t.logMark();
  // This lands on the Admob step again. A single skip line, without "NOT Available", shows that
  // the cap is checked before the network is tried.
  ads.ShowInterstitial();
  ASSERT_EQ(linesSince(afterEmpty).size(), 1u);
  EXPECT_EQ(linesSince(afterEmpty)[0].rfind("Interstitial skipped: ", 0), 0u) << "the Facebook one started the gap";
}

}  // namespace
}  // namespace fl::test
