// The mediator's two sequences: one entry per request, wrap-around, the log
// line of each entry, failing guarded calls, the remove-ads flag.
#include "tests/ads/MediatorFixture.h"
#include "tests/support/CaseName.h"

namespace fl::test {
namespace {

using Pine_Harbor::Show_Interstitial;
using Pine_Harbor::Show_Video;
using Strings = std::vector<std::string>;

// Five requests over three entries use the entries 0, 1, 2, 0, 1. The counter holds the index of
// the next entry, so after the third request it is back at 0. An Empty entry takes its turn like
// the others and logs its own line.
TEST_F(MediatorTest, VideoSequenceUsesOneEntryPerRequestAndWrapsAround) {
  auto& ads = start(makeMediator());
  ads.show_Video = {Show_Video::VarkoRewarded, Show_Video::Empty, Show_Video::AdmobRewarded};
  const uint64_t mark = t.logMark();
  std::vector<int> counts;
  for (int i = 0; i < 5; ++i) {
    ads.ShowVideo();
    counts.push_back(ads.videoCount);
  }
  EXPECT_EQ(linesSince(mark), (Strings{"Varko Rewarded", "empty video sequences", "Admob Rewarded", "Varko Rewarded",
                                       "empty video sequences"}));
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 0, 1, 2}));
}

TEST_F(MediatorTest, FailingGuardedInterstitialsAreLoggedAndTheSequenceStillMoves) {
  // The networks are not started, so the Admob interstitial was never
  // requested; the Facebook mark is set without an interstitial behind it.
  removeAds();
  auto& ads = start(makeMediator());
  // Taking the flag away after the start lets the requests through again while the networks stay
  // unstarted. With the flag still set, they would return silently and no failure could be seen.
  t->store().remove(keys::RemoveAds);
  ads.fB->isLoaded = true;
  ads.show_Interstitial = {Show_Interstitial::Admob, Show_Interstitial::Facebook};
  const uint64_t mark = t.logMark();
  std::vector<int> counts;
  for (int i = 0; i < 3; ++i) {
    ads.ShowInterstitial();
    counts.push_back(ads.interCount);
  }
  EXPECT_EQ(linesSince(mark), (Strings{"Admob Interstitial NOT Available", "Facebook Interstitial NOT Available",
                                       "Admob Interstitial NOT Available"}));
  // Two entries and three failing requests: the counter goes 0, 1, 0, 1, so a failure never makes
  // the next request retry the same entry.
  EXPECT_EQ(counts, (std::vector<int>{1, 0, 1}));
  EXPECT_TRUE(ads.fB->isLoaded) << "a failed show keeps the mark";
  EXPECT_TRUE(t.errors().empty()) << "the caller never sees the failure";
}

// Same arrangement as for the interstitials: started with ads removed, then allowed again, with
// the mark set by hand. Exactly one line is expected, so a success line written before or after
// the failure would break the test.
TEST_F(MediatorTest, FailingFacebookRewardedIsLoggedInPlaceOfTheSuccessLine) {
  removeAds();
  auto& ads = start(makeMediator());
  t->store().remove(keys::RemoveAds);
  ads.fB->isLoaded = true;
  ads.show_Video = {Show_Video::FacbookRewarded};
  const uint64_t mark = t.logMark();
  ads.ShowVideo();
  EXPECT_EQ(linesSince(mark), (Strings{"Facebook Rewarded NOT Available"}));
  // With a single entry the counter wraps straight back to 0.
  EXPECT_EQ(ads.videoCount, 0);
}

// Stepping on from the only entry must wrap at once; a counter left at 1 would point past the end
// on the next request.
TEST_F(MediatorTest, OneEntrySequenceUsesThatEntryEveryTime) {
  auto& ads = start(makeMediator());
  ads.show_Interstitial = {Show_Interstitial::Empty};
  const uint64_t mark = t.logMark();
  for (int i = 0; i < 3; ++i) {
    ads.ShowInterstitial();
    EXPECT_EQ(ads.interCount, 0);
  }
  EXPECT_EQ(linesSince(mark), (Strings(3, "empty interstitial")));
}

TEST_F(MediatorTest, EntriesOutsideTheNamedValuesShowNothingButStillAdvance) {
  auto& ads = start(makeMediator());
  // Each sequence has a second entry so that the advance can be seen: with one entry the counter
  // would wrap to 0 and look as if it had not moved.
  ads.show_Video = {static_cast<Show_Video>(9), Show_Video::Varko};
  ads.show_Interstitial = {static_cast<Show_Interstitial>(-3), Show_Interstitial::Empty};
  const uint64_t mark = t.logMark();
  ads.ShowVideo();
  ads.ShowInterstitial();
  EXPECT_TRUE(linesSince(mark).empty());
  EXPECT_EQ(ads.videoCount, 1);
  EXPECT_EQ(ads.interCount, 1);
}

// Each request on an empty sequence: one error line, nothing asked of any
// network, the counter stays 0.
TEST_F(MediatorTest, EmptySequencesAreRefusedWithOneErrorLine) {
  auto& ads = start(makeMediator());
  // Without ready ads, the unchanged interstitial in the snapshot at the end would prove little,
  // as there would have been nothing to show.
  t.step(40);  // the networks have ads ready
  const auto before = hub().snapshot();
  ads.show_Video.clear();
  ads.show_Interstitial.clear();
  const uint64_t mark = t.logMark();
  ads.ShowVideo();
  ads.ShowInterstitial();
  // Read from the log directly, because linesSince returns the texts only and the level is checked
  // too.
  auto lines = t->log().since(mark);
  // Stops the test on a wrong count, since lines[0] and lines[1] are indexed below.
  ASSERT_EQ(lines.size(), 2u);
  for (const auto& line : lines) EXPECT_EQ(line.level, LogLevel::Error) << line.text;
  EXPECT_NE(lines[0].text.find("ShowVideo"), std::string::npos) << lines[0].text;
  EXPECT_NE(lines[1].text.find("ShowInterstitial"), std::string::npos) << lines[1].text;
  EXPECT_EQ(ads.videoCount, 0);
  EXPECT_EQ(ads.interCount, 0);
  EXPECT_EQ(hub().stats(adsdk::Network::Varko, adsdk::AdKind::Video).shows, 0);
  EXPECT_EQ(hub().snapshot().admob.interstitial, before.admob.interstitial);
}

// The flag is read afresh at every request; only the value 1 switches ads off.
struct RemovedCase {
  int stored;
  bool removed;
};

class RemoveAdsFlag : public MediatorTest, public ::testing::WithParamInterface<RemovedCase> {};

// The two video entries tell the outcomes apart: a request that was served leaves the counter at
// 1, a silent one leaves it at 0. A single entry would give 0 either way.
TEST_P(RemoveAdsFlag, OnlyOneSwitchesAdsOffAndThenRequestsAreSilent) {
  auto& ads = start(makeMediator());
  ads.show_Video = {Show_Video::Varko, Show_Video::Empty};
  ads.show_Interstitial = {};  // an empty sequence is refused only when ads are on
  // Stored after the start, so the networks run in every row and silence can only come from the
  // check made at the request.
  removeAds(GetParam().stored);
  const uint64_t mark = t.logMark();
  ads.ShowVideo();
  ads.ShowInterstitial();
  ads.Show_Admob_Native_Banner();
  ads.Show_FB_Banner();
  EXPECT_EQ(ads.AdsRemoved(), GetParam().removed);
  if (GetParam().removed) {
    EXPECT_TRUE(linesSince(mark).empty());
    EXPECT_EQ(ads.videoCount, 0);
  } else {
    EXPECT_FALSE(linesSince(mark).empty());
    EXPECT_EQ(ads.videoCount, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, RemoveAdsFlag,
                         ::testing::Values(RemovedCase{1, true}, RemovedCase{2, false}, RemovedCase{0, false},
                                           RemovedCase{-1, false}),
                         [](const auto& p) { return "Stored" + fl::test::caseName(p.param.stored); });

// The two banners are treated differently: RemoveAds takes the Facebook banner down within the
// call, while the Admob banner stays until its own hide call, which still works with ads removed.
TEST_F(MediatorTest, RemoveAdsMidRunStopsRequestsAndKeepsTheAdmobBannerUntilHidden) {
  auto& ads = start(makeMediator());
  ads.show_Interstitial = {Show_Interstitial::Empty};
  ads.Show_Admob_Native_Banner();
  ads.Show_FB_Banner();
  t.advance(kLoadDelay);
  ASSERT_TRUE(hub().snapshot().admob.banner.has_value());
  ASSERT_TRUE(hub().snapshot().facebook.banner.has_value());

  ads.RemoveAds();
  EXPECT_EQ(t->store().getInt(keys::RemoveAds), 1);
  EXPECT_FALSE(hub().snapshot().facebook.banner.has_value()) << "the Facebook banner is disposed of";
  const uint64_t mark = t.logMark();
  ads.ShowInterstitial();
  EXPECT_TRUE(linesSince(mark).empty());
  EXPECT_EQ(ads.interCount, 0);
  // One more frame, so that a banner taken down only in the frame update would be noticed as well.
  t.step();
  EXPECT_TRUE(hub().snapshot().admob.banner.has_value()) << "RemoveAds does not hide the Admob banner";
  ads.Hide_Admob_Native_Banner();
  EXPECT_FALSE(hub().snapshot().admob.banner.has_value());
}

}  // namespace
}  // namespace fl::test
