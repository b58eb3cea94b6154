// The Admob adapter against the simulated network: banners, the
// interstitial with its reload, and the rewarded video that pays coins.
#include <limits>

#include "core/Preferences.h"
#include "tests/ads/MediatorFixture.h"

namespace fl::test {
namespace {

using adsdk::AdKind;
using adsdk::Network;
using adsdk::varko::ShowResult;
using Strings = std::vector<std::string>;

// The adapter sits on an object of its own without a mediator, so the tests call it directly and
// check its effect on the simulated network, the log and the coin balance.
class AdmobAdsTest : public MediatorTest {
 protected:
  void SetUp() override {
    GameObject& o = t.object("Ads");
    admob = &o.addComponent<Admob::AdmobAds>();
  }
  int coins() { return Preferences::Instance(t->store()).Score(); }

  Admob::AdmobAds* admob = nullptr;
};

TEST_F(AdmobAdsTest, BannerLoadsAndShowsItselfAndHideKeepsTheView) {
  admob->AdmobBanner("unit", "Medium");
  EXPECT_TRUE(t.logged("Loading Admob Banner"));
  t.advance(kLoadDelay);
  EXPECT_TRUE(t.logged("HandleAdLoaded event received"));
  EXPECT_TRUE(admob->isAdmobBannerAvailable);
  ASSERT_TRUE(hub().snapshot().admob.banner.has_value());
  EXPECT_EQ(hub().snapshot().admob.banner->position, "bottom right");
  EXPECT_TRUE(admob->bannerView->lastRequest().empty());

  // Hiding takes the banner out of the network's snapshot but leaves the view object alive, so
  // bannerView is neither null nor gone afterwards.
  admob->HideBanner();
  EXPECT_FALSE(hub().snapshot().admob.banner.has_value());
  ASSERT_NE(admob->bannerView, nullptr);
  EXPECT_FALSE(admob->bannerView->gone());
}

TEST_F(AdmobAdsTest, BannerWithoutFillClearsTheFlagAndLogsTheMessage) {
  admob->AdmobBanner("unit", "Normal");
  t.advance(kLoadDelay);
  // The flag has to be true first; otherwise the failed load below could not be seen to clear it.
  ASSERT_TRUE(admob->isAdmobBannerAvailable);
  hub().setFill(Network::Admob, false);
  admob->AdmobBanner("unit", "Normal");
  t.advance(kLoadDelay);
  EXPECT_FALSE(admob->isAdmobBannerAvailable);
  EXPECT_TRUE(t.logged("HandleFailedToReceiveAd event received with message: No fill"));
}

TEST_F(AdmobAdsTest, NewBannerViewReplacesAndDestroysThePreviousOne) {
  admob->AdmobBanner("unit", "Medium");
  t.advance(kLoadDelay);
  // Keeps hold of the first view, so it can still be asked whether it is gone after the adapter
  // has moved on to the second.
  auto first = admob->bannerView;
  admob->AdmobBanner("unit", "Normal");
  EXPECT_TRUE(first->gone());
  t.advance(kLoadDelay);
  ASSERT_TRUE(hub().snapshot().admob.banner.has_value());
  EXPECT_EQ(hub().snapshot().admob.banner->size, "Normal");
  admob->HideBanner();
  EXPECT_FALSE(hub().snapshot().admob.banner.has_value()) << "no banner is left that cannot be hidden";
}

TEST_F(AdmobAdsTest, UnknownBannerSizeReloadsTheCurrentViewOrDoesNothing) {
  // With no view yet, an unknown size creates nothing.
  admob->AdmobBanner("unit", "Huge");
  EXPECT_EQ(admob->bannerView, nullptr);
  EXPECT_EQ(hub().stats(Network::Admob, AdKind::Banner).created, 0);
  admob->AdmobBanner("unit", "Smart");
  t.advance(kLoadDelay);
  admob->AdmobBanner("unit", "Huge");
  EXPECT_EQ(hub().stats(Network::Admob, AdKind::Banner).created, 1);
  // One view with two loads: "Smart" created and loaded it, and "Huge" loaded the same view again.
  // Handlers subscribed a second time on that reload would push the line count below past 2.
  EXPECT_EQ(hub().stats(Network::Admob, AdKind::Banner).loadsStarted, 2);
  t.advance(kLoadDelay);
  EXPECT_EQ(t.countLogged("HandleAdLoaded event received"), 2u) << "one line per load";
}

TEST_F(AdmobAdsTest, InterstitialShowFailsUntilRequested) {
  // Before any request the call throws. Once requested but still loading, it returns normally and
  // the show count stays 0.
  EXPECT_THROW(admob->ShowAdmobInterstitial(), std::exception);
  admob->AdmobInterstitial("inter");
  EXPECT_NO_THROW(admob->ShowAdmobInterstitial()) << "not loaded yet: the network ignores the show";
  EXPECT_EQ(hub().stats(Network::Admob, AdKind::Interstitial).shows, 0);
  t.advance(kLoadDelay);
  EXPECT_TRUE(admob->isAdmobInterAvailable);
  admob->ShowAdmobInterstitial();
  EXPECT_EQ(hub().snapshot().admob.interstitial, adsdk::AdState::Showing);
}

TEST_F(AdmobAdsTest, ClosedInterstitialIsDestroyedAndRequestedAgainTenSecondsLater) {
  admob->AdmobInterstitial("inter");
  t.advance(kLoadDelay);
  admob->ShowAdmobInterstitial();
  t.step();
  auto shown = admob->interstitial;
  ASSERT_TRUE(hub().closeShowing());
  EXPECT_TRUE(t.logged("HandleAdClosed event received"));
  EXPECT_TRUE(shown->gone());
  EXPECT_THROW(admob->ShowAdmobInterstitial(), std::exception) << "until the new one is requested";

  // Checks both sides of the reload time: 0.1 s before it there is still one request, and 0.2 s
  // later, 0.1 s past it, there are two.
  t.advance(Admob::AdmobAds::kInterstitialReloadSeconds - 0.1);
  EXPECT_EQ(t.countLogged("Loading Admob Interstitial"), 1u);
  t.advance(0.2);
  EXPECT_EQ(t.countLogged("Loading Admob Interstitial"), 2u);
  // The reload uses the unit id given to the first request.
  EXPECT_EQ(admob->interstitial->unitId(), "inter");
  t.advance(kLoadDelay);
  admob->ShowAdmobInterstitial();
  EXPECT_EQ(hub().stats(Network::Admob, AdKind::Interstitial).shows, 2);
}

// InitializeAds is not called here. The adapter still keeps the id and logs its loading line, but
// no load reaches the network, and showing has no effect instead of throwing.
TEST_F(AdmobAdsTest, RewardedVideoNeedsTheStartedNetwork) {
  admob->AdmobRewarded("rewarded");
  EXPECT_EQ(admob->rewardedId, "rewarded");
  EXPECT_TRUE(t.logged("Loading Admob Rewarded Video"));
  EXPECT_EQ(hub().stats(Network::Admob, AdKind::Rewarded).loadsStarted, 0);
  t.advance(kLoadDelay);
  EXPECT_NO_THROW(admob->ShowAdmobRewarded());
  EXPECT_EQ(hub().stats(Network::Admob, AdKind::Rewarded).shows, 0);
}

TEST_F(AdmobAdsTest, WatchedRewardedVideoPaysOnceAndTheNextIsRequestedAtOnce) {
  admob->InitializeAds("app");
  admob->AdmobRewarded("rewarded");
  t.advance(kLoadDelay);
  EXPECT_TRUE(t.logged("HandleRewardBasedVideoLoaded event received"));
  const uint64_t mark = t.logMark();
  admob->ShowAdmobRewarded();
  // The show call itself requests the next video, so the loading line is all it logs. The opened
  // and started events are checked after the next step.
  EXPECT_EQ(linesSince(mark), (Strings{"Loading Admob Rewarded Video"}));
  EXPECT_EQ(hub().stats(Network::Admob, AdKind::Rewarded).loadsStarted, 2);
  t.step();
  EXPECT_TRUE(t.logged("HandleRewardBasedVideoOpened event received"));
  EXPECT_TRUE(t.logged("HandleRewardBasedVideoStarted event received"));
  ASSERT_TRUE(hub().clickShowing());
  EXPECT_TRUE(t.logged("HandleRewardBasedVideoLeftApplication event received"));
  const uint64_t closeMark = t.logMark();
  ASSERT_TRUE(hub().closeShowing(ShowResult::Finished));
  // The reward must be reported before the close.
  EXPECT_EQ(linesSince(closeMark), (Strings{"HandleRewardBasedVideoRewarded event received for 10 coins",
                                            "HandleRewardBasedVideoClosed event received"}));
  // The event line names 10 coins while the balance reaches 100, so the amount paid is not the
  // number in that line.
  EXPECT_EQ(coins(), 100);
}

TEST_F(AdmobAdsTest, SkippedRewardedVideoPaysNothing) {
  admob->InitializeAds("app");
  admob->AdmobRewarded("rewarded");
  t.advance(kLoadDelay);
  admob->ShowAdmobRewarded();
  // A skipped video still reports its close, but the balance stays at 0.
  ASSERT_TRUE(hub().closeShowing(ShowResult::Skipped));
  EXPECT_EQ(coins(), 0);
  EXPECT_TRUE(t.logged("HandleRewardBasedVideoClosed event received"));
}

TEST_F(AdmobAdsTest, RewardStopsAtTheLargestBalance) {
  // The balance starts 40 below the int32 maximum, so adding the usual 100 would pass it by 60;
  // the result has to stop at the maximum instead.
  t->store().setInt(keys::Score, std::numeric_limits<int32_t>::max() - 40);
  admob->InitializeAds("app");
  admob->AdmobRewarded("rewarded");
  t.advance(kLoadDelay);
  admob->ShowAdmobRewarded();
  ASSERT_TRUE(hub().closeShowing(ShowResult::Finished));
  EXPECT_EQ(coins(), std::numeric_limits<int32_t>::max());
}

TEST_F(AdmobAdsTest, StartingTheNetworkTwiceSubscribesOnceAndAGoneAdapterHearsNothing) {
  admob->InitializeAds("app");
  admob->InitializeAds("app");
  admob->AdmobRewarded("rewarded");
  t.advance(kLoadDelay);
  // If the second InitializeAds had subscribed again, this single load would log two lines.
  EXPECT_EQ(t.countLogged("HandleRewardBasedVideoLoaded event received"), 1u);

  // The network's rewarded-video object outlives the adapter.
  auto video = hub().admob().rewardBasedVideo();
  t->destroy(admob->gameObject());
  t.step();
  // Loads through the network's own object, bypassing the destroyed adapter. The count must stay
  // at 1 although a second load has had time to finish.
  video->loadAd(adsdk::admob::AdRequest::Builder().build(), "rewarded");
  t.advance(kLoadDelay);
  EXPECT_EQ(t.countLogged("HandleRewardBasedVideoLoaded event received"), 1u);
  EXPECT_TRUE(t.errors().empty());
}

}  // namespace
}  // namespace fl::test
