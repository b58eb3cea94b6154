// The Facebook adapter against the simulated network: the shared loaded
// mark, the rewarded video's 100 coins, and the banner view's replacement.
#include "core/Preferences.h"
#include "tests/ads/MediatorFixture.h"

namespace fl::test {
namespace {

using adsdk::AdKind;
using adsdk::AdState;
using adsdk::Network;
using adsdk::varko::ShowResult;
using Strings = std::vector<std::string>;

// Drives the adapter directly, without a mediator in between, and checks it from two sides: its
// own public fields, and the counters the simulated network keeps per ad kind. Loads complete only
// when the test advances simulated time by kLoadDelay.
class FacebookAdsTest : public MediatorTest {
 protected:
  void SetUp() override {
    GameObject& o = t.object("Ads");
    fb = &o.addComponent<Facebook::FacebookAds>();
  }
  int coins() { return Preferences::Instance(t->store()).Score(); }
  adsdk::KindStats stats(AdKind kind) { return hub().stats(Network::Facebook, kind); }

  Facebook::FacebookAds* fb = nullptr;
};

TEST_F(FacebookAdsTest, FirstAdToLoadSetsTheSharedMark) {
  fb->LoadFBInterstitial("inter");
  fb->LoadFBRewardedVideo("rewarded");
  EXPECT_EQ(stats(AdKind::Interstitial).created, 1);
  EXPECT_EQ(stats(AdKind::Rewarded).created, 1);
  EXPECT_EQ(fb->rewardedVideoAd->rewardData().userId, "USER_ID");
  EXPECT_EQ(fb->rewardedVideoAd->rewardData().currency, "REWARD_ID");
  // Both requests are out but no time has passed, so the mark must still be down; a mark set at
  // request time would fail here.
  EXPECT_FALSE(fb->isLoaded);
  t.advance(kLoadDelay);
  EXPECT_TRUE(fb->isLoaded);
  EXPECT_TRUE(fb->isFbInterAvailable && fb->isFbRewardedAvailable);
  EXPECT_TRUE(t.logged("FB Interstitial Ad loaded and is valid."));
  EXPECT_TRUE(t.logged("RewardedVideo ad loaded."));
  EXPECT_TRUE(t.logged("RewardedVideo Ad loaded and is valid."));
  EXPECT_EQ(stats(AdKind::Interstitial).undelivered, 0) << "registered with the adapter's object";
}

// Showing an ad immediately requests its successor, so two rewarded videos exist while the first
// is on screen. The close must pay for and dispose of the first without touching the second.
TEST_F(FacebookAdsTest, ClosedRewardedVideoPaysOnceAndDisposesOfTheShownOneOnly) {
  fb->LoadFBRewardedVideo("rewarded");
  t.advance(kLoadDelay);
  // Keep a handle to this ad, since the show below puts the successor into the same field.
  auto shown = fb->rewardedVideoAd;
  fb->ShowFBRewarded();
  EXPECT_FALSE(fb->isLoaded);
  auto successor = fb->rewardedVideoAd;
  ASSERT_NE(shown, successor);
  EXPECT_EQ(successor->state(), AdState::Loading);
  // The impression arrives with the next frame. Taking it before the log mark keeps its line out
  // of the exact comparison below.
  t.step();
  EXPECT_TRUE(t.logged("RewardedVideo ad logged impression."));

  const uint64_t mark = t.logMark();
  ASSERT_TRUE(hub().closeShowing(ShowResult::Finished));
  // Comparing the whole list also fixes the order: validation is reported before the close.
  EXPECT_EQ(linesSince(mark), (Strings{"Rewarded video ad validated by server", "Rewarded video ad did close."}))
      << "no activity line after a close";
  EXPECT_EQ(coins(), 100);
  EXPECT_TRUE(shown->gone());
  EXPECT_FALSE(successor->gone());
  EXPECT_EQ(fb->rewardedVideoAd, successor);
  t.advance(kLoadDelay);
  EXPECT_TRUE(successor->isValid());
  // Still 100: the successor finishing its load must not pay a second time.
  EXPECT_EQ(coins(), 100);
}

// The coins hang on the close, not on the server's validation, so a skipped video pays the same
// 100 as a finished one.
TEST_F(FacebookAdsTest, SkippedRewardedVideoIsNotValidatedButStillPays) {
  fb->LoadFBRewardedVideo("rewarded");
  t.advance(kLoadDelay);
  fb->ShowFBRewarded();
  ASSERT_TRUE(hub().closeShowing(ShowResult::Skipped));
  EXPECT_TRUE(t.logged("Rewarded video ad not validated, or no response from server"));
  EXPECT_EQ(coins(), 100);
}

// No time is advanced after the load, so the mark is still down and both shows must return
// quietly, even though no interstitial was ever requested. A show that went ahead would have
// requested a successor and made the count 2.
TEST_F(FacebookAdsTest, ShowWithoutTheMarkDoesNothing) {
  fb->LoadFBRewardedVideo("rewarded");
  EXPECT_NO_THROW(fb->ShowFBRewarded());
  EXPECT_NO_THROW(fb->ShowFBInterstitial());
  EXPECT_EQ(stats(AdKind::Rewarded).created, 1) << "no new request";
}

// The mediator logs its line after calling the adapter whether or not an ad appeared, so that line
// does not prove a show.
TEST_F(FacebookAdsTest, MediatorLogsFacebookRewardedWhenTheShowDidNothing) {
  removeAds();
  auto& ads = start(makeMediator("Mediator"));
  // The remove-ads key is in place only while the mediator starts; it has to go before ShowVideo()
  // is called.
  t->store().remove(keys::RemoveAds);
  ads.show_Video = {Pine_Harbor::Show_Video::FacbookRewarded};
  const uint64_t mark = t.logMark();
  ads.ShowVideo();
  EXPECT_EQ(linesSince(mark), (Strings{"Facebook Rewarded"}));
}

// The mark is shared, so a loaded rewarded video lets the interstitial call past the check
// although no interstitial object exists. The call must throw before it clears the mark, or the
// rewarded video could no longer be shown.
TEST_F(FacebookAdsTest, InterstitialNeverRequestedFailsAndKeepsTheMarkForTheRewardedVideo) {
  fb->LoadFBRewardedVideo("rewarded");
  t.advance(kLoadDelay);
  ASSERT_TRUE(fb->isLoaded);
  EXPECT_THROW(fb->ShowFBInterstitial(), std::exception);
  EXPECT_TRUE(fb->isLoaded);
  fb->ShowFBRewarded();
  EXPECT_EQ(stats(AdKind::Rewarded).shows, 1);
}

TEST_F(FacebookAdsTest, LoadedRewardedVideoLetsTheInterstitialTryAndEitherShowClearsTheMark) {
  // Fill is decided when an ad is requested, not when the answer arrives: switching it back on
  // before time advances still leaves the interstitial failed and lets the rewarded video load.
  hub().setFill(Network::Facebook, false);
  fb->LoadFBInterstitial("inter");
  hub().setFill(Network::Facebook, true);
  fb->LoadFBRewardedVideo("rewarded");
  t.advance(kLoadDelay);
  EXPECT_TRUE(t.logged("FB Interstitial ad failed to load with error: No fill"));
  EXPECT_FALSE(fb->isFbInterAvailable);
  ASSERT_TRUE(fb->isLoaded);

  fb->ShowFBInterstitial();  // tries the interstitial, which has nothing to show
  EXPECT_FALSE(fb->isLoaded);
  EXPECT_EQ(stats(AdKind::Interstitial).shows, 0);
  // One failed request plus the replacement made by the show gives 2.
  EXPECT_EQ(stats(AdKind::Interstitial).created, 2) << "the next one is requested at once";
  fb->ShowFBRewarded();
  EXPECT_EQ(stats(AdKind::Rewarded).shows, 0) << "the mark is gone for both";
}

TEST_F(FacebookAdsTest, InterstitialCloseDisposesOfItAndActivityLossIsLogged) {
  fb->LoadFBInterstitial("inter");
  t.advance(kLoadDelay);
  auto shown = fb->interstitialAd;
  fb->ShowFBInterstitial();
  ASSERT_TRUE(hub().closeShowing());
  EXPECT_TRUE(t.logged("Interstitial ad did close."));
  EXPECT_TRUE(fb->didClose);
  EXPECT_TRUE(shown->gone());
  EXPECT_FALSE(fb->interstitialAd->gone());

  t.advance(kLoadDelay);  // the successor's load clears the closed mark
  EXPECT_FALSE(fb->didClose);
  // This shows the successor requested by the first show, so the activity loss below hits a fresh
  // ad that was never closed.
  fb->ShowFBInterstitial();
  t.step();  // the impression
  const uint64_t mark = t.logMark();
  ASSERT_TRUE(hub().destroyShowingActivity());
  EXPECT_EQ(linesSince(mark),
            (Strings{"Interstitial activity destroyed without being closed first.", "Game should resume."}));
}

// Counterpart of the skipped case: without a close event nothing is paid, so the balance stays at
// 0.
TEST_F(FacebookAdsTest, RewardedActivityLostWithoutCloseGivesNoReward) {
  fb->LoadFBRewardedVideo("rewarded");
  t.advance(kLoadDelay);
  fb->ShowFBRewarded();
  t.step();  // the impression
  const uint64_t mark = t.logMark();
  ASSERT_TRUE(hub().destroyShowingActivity());
  EXPECT_EQ(linesSince(mark), (Strings{"Rewarded video activity destroyed without being closed first.",
                                       "Game should resume. User should not get a reward."}));
  EXPECT_EQ(coins(), 0);
}

// The counters trace the replacements: created goes 1, 2, 3 while disposals go 0, 1, 2 and then
// stay at 2, because HideBanner() has already emptied the field when the third view is loaded.
TEST_F(FacebookAdsTest, BannerIsReplacedAndDisposedOfInOrder) {
  fb->LoadFBBanner("banner", "Small");
  auto first = fb->adView;
  t.advance(kLoadDelay);
  EXPECT_TRUE(t.logged("Banner loaded and is valid."));
  EXPECT_TRUE(fb->isFbBannerAvailable);
  ASSERT_TRUE(hub().snapshot().facebook.banner.has_value());
  EXPECT_EQ(hub().snapshot().facebook.banner->position, "top");

  fb->LoadFBBanner("banner", "Large");
  auto second = fb->adView;
  EXPECT_TRUE(first->gone()) << "disposed of before the second is made";
  EXPECT_EQ(stats(AdKind::Banner).disposals, 1);
  EXPECT_EQ(stats(AdKind::Banner).created, 2);

  fb->HideBanner();
  EXPECT_TRUE(second->gone());
  EXPECT_EQ(fb->adView, nullptr);
  EXPECT_EQ(stats(AdKind::Banner).disposals, 2);

  fb->LoadFBBanner("banner", "Medium");
  EXPECT_EQ(stats(AdKind::Banner).created, 3);
  EXPECT_EQ(stats(AdKind::Banner).disposals, 2) << "the disposed views are not touched again";
  t.advance(kLoadDelay);
  ASSERT_TRUE(hub().snapshot().facebook.banner.has_value());
  // The snapshot describes the view now on screen, so after Small and Large it must report the
  // last size asked for.
  EXPECT_EQ(hub().snapshot().facebook.banner->size, "Medium");
  ASSERT_TRUE(hub().clickBanner(Network::Facebook));
  EXPECT_TRUE(t.logged("Banner clicked."));
}

// Three kinds of failure with different outcomes: a bad size throws before the current view is
// touched, a refused view throws after the current one is gone, and a missing fill is only logged
// once the load delay has passed.
TEST_F(FacebookAdsTest, BannerFailuresThrowOrLogAndLoseNothing) {
  fb->LoadFBBanner("banner", "Small");
  auto kept = fb->adView;
  EXPECT_THROW(fb->LoadFBBanner("banner", "Tall"), std::invalid_argument);
  EXPECT_EQ(fb->adView, kept) << "a bad size disposes of nothing";
  EXPECT_FALSE(kept->gone());

  hub().facebook().refuseViews(true);
  EXPECT_THROW(fb->LoadFBBanner("banner", "Small"), adsdk::facebook::AdError);
  // The field must be null rather than keep a handle to the view already disposed of.
  EXPECT_EQ(fb->adView, nullptr);
  // Lift the refusal, or the next load would throw before it could reach the no-fill path.
  hub().facebook().refuseViews(false);

  hub().setFill(Network::Facebook, false);
  fb->LoadFBBanner("banner", "Small");
  t.advance(kLoadDelay);
  EXPECT_FALSE(fb->isFbBannerAvailable);
  EXPECT_TRUE(t.logged("Banner failed to load with error: No fill"));
}

}  // namespace
}  // namespace fl::test
