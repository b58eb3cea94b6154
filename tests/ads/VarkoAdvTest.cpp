// The Varko adapter: which placement each show picks, the availability
// flags, and the result lines of a rewarded show.
#include "core/Preferences.h"
#include "tests/ads/MediatorFixture.h"
#include "tests/support/CaseName.h"

namespace fl::test {
namespace {

using adsdk::varko::ShowResult;

class VarkoAdvTest : public MediatorTest {
 protected:
  // The adapter is started by hand, without a mediator, and the load delay is let pass so that the
  // placements have loaded before a test sets their readiness.
  void SetUp() override {
    GameObject& o = t.object("Ads");
    varko = &o.addComponent<VarkoAds::VarkoAdv>();
    varko->InitializeVarkoAds("1234567");
    t.advance(kLoadDelay);
  }
  // Sets all three placements on every call, so nothing is left over from an earlier one; the
  // rewarded placement counts as ready unless a test says otherwise.
  void ready(bool video, bool video1, bool rewarded = true) {
    hub().setVarkoReady("video", video);
    hub().setVarkoReady("video1", video1);
    hub().setVarkoReady("rewardedVideo", rewarded);
  }

  VarkoAds::VarkoAdv* varko = nullptr;
};

TEST_F(VarkoAdvTest, StartsTheNetworkInTestModeWithTheGameId) {
  EXPECT_EQ(hub().varko().gameId(), "1234567");
  EXPECT_TRUE(hub().varko().testMode());
}

struct PickCase {
  bool video, video1;
  std::string interstitial;  // what ShowVarkoInterstitial shows ("" nothing)
  std::string failover;      // what ShowVarkoInterstitial_Failover shows
};

class VarkoPick : public VarkoAdvTest, public ::testing::WithParamInterface<PickCase> {};

// Both show methods run against the same readiness. The first tries "video" and then "video1"; the
// failover tries "video1" only.
TEST_P(VarkoPick, InterstitialFallsThroughToTheSecondPlacement) {
  const PickCase& c = GetParam();
  ready(c.video, c.video1);
  const uint64_t mark = t.logMark();
  varko->ShowVarkoInterstitial();
  EXPECT_EQ(hub().varko().showing(), c.interstitial);
  // The result is not checked, because in some rows nothing is showing at this point.
  hub().closeShowing();
  // Readiness is set again so that the second pick starts from the row's values, whatever the
  // first show and its close did to them.
  ready(c.video, c.video1);
  varko->ShowVarkoInterstitial_Failover();
  EXPECT_EQ(hub().varko().showing(), c.failover);
  hub().closeShowing();
  EXPECT_TRUE(linesSince(mark).empty()) << "no callback, no line";
}

// The third row separates the two methods: with only "video" ready, the interstitial shows it, but
// the failover shows nothing and does not go back to the first placement.
INSTANTIATE_TEST_SUITE_P(Table, VarkoPick,
                         ::testing::Values(PickCase{true, true, "video", "video1"},
                                           PickCase{false, true, "video1", "video1"},
                                           PickCase{true, false, "video", ""}, PickCase{false, false, "", ""}),
                         [](const auto& p) {
                           return std::string(p.param.video ? "Video" : "NoVideo") +
                                  (p.param.video1 ? "_Video1" : "_NoVideo1");
                         });

// Each change is followed by a step because the flags are refreshed in the frame update. "video1"
// alone is enough for the interstitial flag, and the second half turns both flags round to show
// that they also fall.
TEST_F(VarkoAdvTest, FlagsFollowTheNetworkEveryFrame) {
  ready(false, true, false);
  t.step();
  EXPECT_TRUE(varko->isVarkoInterstitialAvailable);
  EXPECT_FALSE(varko->isVarkoRewardedAvailable);
  ready(false, false, true);
  t.step();
  EXPECT_FALSE(varko->isVarkoInterstitialAvailable);
  EXPECT_TRUE(varko->isVarkoRewardedAvailable);
}

struct ResultCase {
  ShowResult result;
  LogLevel level;
  std::string line;
};

class VarkoResult : public VarkoAdvTest, public ::testing::WithParamInterface<ResultCase> {};

// Even a finished video leaves the score at 0: this adapter only logs "Reward the player".
TEST_P(VarkoResult, RewardedShowReportsItsOutcomeAtItsLevelAndPaysNothing) {
  varko->ShowVarkoRewarded();
  ASSERT_EQ(hub().varko().showing(), "rewardedVideo");
  // Taken after the show call, so the single line counted below is the one written at the close.
  const uint64_t mark = t.logMark();
  ASSERT_TRUE(hub().closeShowing(GetParam().result));
  const auto lines = t->log().since(mark);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, GetParam().level);
  EXPECT_EQ(lines[0].text, GetParam().line);
  EXPECT_EQ(Preferences::Instance(t->store()).Score(), 0);
}

// The names are made from the log lines, whose spaces and hyphen GoogleTest does not accept, hence
// caseName.
INSTANTIATE_TEST_SUITE_P(Table, VarkoResult,
                         ::testing::Values(ResultCase{ShowResult::Failed, LogLevel::Error, "Video failed to show"},
                                           ResultCase{ShowResult::Skipped, LogLevel::Warning,
                                                      "Video was skipped - Do NOT reward the player"},
                                           ResultCase{ShowResult::Finished, LogLevel::Info, "Reward the player"}),
                         [](const auto& p) { return fl::test::caseName(p.param.line); });

TEST_F(VarkoAdvTest, RewardedPlacementNotReadyShowsNothing) {
  // Both interstitial placements are ready, so the empty result also shows that a rewarded request
  // does not fall back to them.
  ready(true, true, false);
  varko->ShowVarkoRewarded();
  EXPECT_EQ(hub().varko().showing(), "");
}

}  // namespace
}  // namespace fl::test
