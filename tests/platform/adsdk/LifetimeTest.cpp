// Disposal, registration, handler lists and objects that outlive their hub.
#include <stdexcept>

#include "tests/platform/adsdk/HubFixture.h"
#include "tests/platform/adsdk/LoadCases.h"

namespace fl::adsdk::testing {
namespace {

// Checks what remains when an ad, a handler or the hub itself goes away early. The parameterized
// tests run over the shared load cases that can be disposed, the HubTest ones look at disposal on
// screen and at registration, and EventTest uses one interstitial's loaded event to pin the rules
// of a handler list. Dropped work must stay silent, so the tests move the clock past the load
// delay before they check that nothing was called.
class DisposeTest : public HubTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(DisposeTest, DropsThePendingResultAndLaterCalls) {
  LoadProbe ad = GetParam().make(hub, "unit-1", seen);
  ad.load();
  ad.dispose();
  advance(kDelay);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(ad.state(), AdState::None);
  // Not even counted: loadsStarted stays at 1, from the load before the disposal.
  ad.load();
  advance(kDelay);
  EXPECT_TRUE(seen.empty()) << "a disposed object loads nothing";
  ad.dispose();
  const KindStats stats = hub.stats(GetParam().network, GetParam().kind);
  EXPECT_EQ(stats.loadsStarted, 1);
  EXPECT_EQ(stats.disposals, 1) << "a second dispose is a no-op";
  EXPECT_EQ(hub.pendingCount(), 0u);
}

// Leaves out the AdMob rewarded video, which the hub owns. Its probe has an empty dispose
// function, and calling that would throw. Five of the six cases remain.
std::vector<LoadCase> disposableCases() {
  std::vector<LoadCase> cases = allLoadCases();
  std::erase_if(cases, [](const LoadCase& c) { return !c.disposable; });
  return cases;
}

INSTANTIATE_TEST_SUITE_P(DisposableAds, DisposeTest, ::testing::ValuesIn(disposableCases()),
                         [](const auto& param) { return param.param.name; });

TEST_F(HubTest, DisposingAShowingAdTakesItOffScreenWithoutCallbacks) {
  auto ad = hub.facebook().createInterstitial("fb-inter");
  ad->registerWith("Ads");
  ad->load();
  advance(kDelay);
  ad->onImpression.subscribe(note("impression"));
  ad->onClosed.subscribe(note("closed"));
  ad->onActivityDestroyed.subscribe(note("activity destroyed"));
  ASSERT_TRUE(ad->show());
  // Falls between the show and the next tick, so the waiting impression is dropped along with the
  // close callbacks.
  ad->dispose();
  EXPECT_EQ(hub.snapshot().facebook.interstitial, AdState::None);
  EXPECT_FALSE(hub.closeShowing());
  advance(1);
  EXPECT_TRUE(seen.empty());
  EXPECT_FALSE(ad->show());
  EXPECT_FALSE(ad->isValid());
}

TEST_F(HubTest, ADestroyedBannerLeavesTheScreenAndCannotComeBack) {
  auto view = hub.admob().createBannerView("b", admob::AdSize::Banner, admob::AdPosition::Top);
  view->loadAd(admob::AdRequest::Builder().build());
  advance(kDelay);
  ASSERT_TRUE(hub.snapshot().admob.banner);
  view->destroy();
  view->show();
  view->loadAd(admob::AdRequest::Builder().build());
  // A load that had started after the destroy would end here and put the banner back.
  advance(kDelay);
  EXPECT_EQ(hub.snapshot().admob.banner, std::nullopt);
  EXPECT_TRUE(view->gone());
}

TEST_F(HubTest, DisposeReleasesAHandlerThatHoldsItsOwnAd) {
  auto ad = hub.facebook().createInterstitial("fb-inter");
  // The handler holds the ad that stores it, a cycle that resetting the outer pointer cannot
  // break. Disposing has to clear the handlers for the ad to be freed.
  ad->onClosed.subscribe([ad] { ad->dispose(); });
  std::weak_ptr<facebook::InterstitialAd> watch = ad;
  ad->dispose();
  ad.reset();
  EXPECT_TRUE(watch.expired());
}

TEST_F(HubTest, AnUnregisteredFacebookAdChangesStateButGetsNoCallbacks) {
  auto ad = hub.facebook().createInterstitial("fb-inter");
  ad->onLoaded.subscribe(note("loaded"));
  ad->onImpression.subscribe(note("impression"));
  ad->load();
  advance(kDelay);
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(ad->isValid());
  // The result still changed the ad's state; only its callback was lost, and this counts it.
  EXPECT_EQ(hub.stats(Network::Facebook, AdKind::Interstitial).undelivered, 1);
  ad->registerWith("Ads");
  EXPECT_EQ(ad->registeredWith(), "Ads");
  ASSERT_TRUE(ad->show());
  advance(0.016);
  // Registering late does not replay the lost "loaded"; only callbacks from then on arrive.
  EXPECT_EQ(seen, Seen{"impression"});
}

TEST_F(HubTest, AnAdDroppedWhileLoadingIsSimplyGone) {
  auto ad = hub.admob().createInterstitial("inter");
  bool loaded = false;
  ad->onAdLoaded.subscribe([&] { loaded = true; });
  ad->loadAd(admob::AdRequest::Builder().build());
  // The pending load does not keep the ad alive, so its result finds no one and is discarded at
  // the tick.
  ad.reset();
  advance(kDelay);
  EXPECT_FALSE(loaded);
  EXPECT_EQ(hub.pendingCount(), 0u);
  EXPECT_EQ(hub.snapshot().admob.interstitial, AdState::None);
}

// Makes its own hub, because the fixture's could not be destroyed halfway through the test.
TEST(AdLifetime, ObjectsThatOutliveTheirHubDoNothing) {
  auto hub = std::make_unique<AdHub>();
  auto banner = hub->admob().createBannerView("b", admob::AdSize::Banner, admob::AdPosition::Top);
  auto video = hub->admob().rewardBasedVideo();
  auto view = hub->facebook().createAdView("v", facebook::AdSize::BANNER_HEIGHT_50);
  auto inter = hub->facebook().createInterstitial("i");
  int callbacks = 0;
  banner->onAdLoaded.subscribe([&] { ++callbacks; });
  inter->onLoaded.subscribe([&] { ++callbacks; });
  inter->registerWith("Ads");
  inter->load();
  hub->tick(1);
  ASSERT_TRUE(inter->show());
  // The hub goes while the interstitial is on screen. Each call below must then do nothing, and
  // show must return false.
  hub.reset();

  banner->loadAd(admob::AdRequest::Builder().build());
  banner->show();
  video->loadAd(admob::AdRequest::Builder().build(), "r");
  EXPECT_FALSE(video->show());
  view->load();
  EXPECT_FALSE(view->show(facebook::AdPosition::TOP));
  inter->load();
  inter->dispose();
  // The one call came from the interstitial's load at the tick; the banner had not been loaded by
  // then.
  EXPECT_EQ(callbacks, 1) << "only the load that ended while the hub lived";
}

class EventTest : public HubTest {
 protected:
  std::shared_ptr<admob::InterstitialAd> ad = hub.admob().createInterstitial("inter");
  // Raises onAdLoaded once per call, so calling it twice gives two raises of the same event.
  void loadOnce() {
    ad->loadAd(admob::AdRequest::Builder().build());
    advance(kDelay);
  }
};

TEST_F(EventTest, AnUnsubscribedHandlerIsNotCalled) {
  const auto first = ad->onAdLoaded.subscribe(note("first"));
  ad->onAdLoaded.subscribe(note("second"));
  EXPECT_TRUE(ad->onAdLoaded.unsubscribe(first));
  // An id works once; a used or unknown one gives false and leaves the other handlers alone.
  EXPECT_FALSE(ad->onAdLoaded.unsubscribe(first));
  EXPECT_FALSE(ad->onAdLoaded.unsubscribe(999));
  EXPECT_EQ(ad->onAdLoaded.handlerCount(), 1u);
  loadOnce();
  EXPECT_EQ(seen, Seen{"second"});
}

TEST_F(EventTest, AHandlerRemovedByAnEarlierOneOfTheSameEventIsSkipped) {
  // Declared ahead of the first handler, which captures it by reference and reads it only during
  // the raise, when the id has been filled in.
  decltype(ad->onAdLoaded)::Id second = 0;
  ad->onAdLoaded.subscribe([&] {
    seen.push_back("first");
    ad->onAdLoaded.unsubscribe(second);
  });
  second = ad->onAdLoaded.subscribe(note("second"));
  ad->onAdLoaded.subscribe(note("third"));
  loadOnce();
  EXPECT_EQ(seen, (Seen{"first", "third"}));
}

TEST_F(EventTest, AHandlerAddedDuringARaiseWaitsForTheNextOne) {
  ad->onAdLoaded.subscribe([&] {
    seen.push_back("first");
    // The count is 1 only in the first raise, so "added" is subscribed once and first runs in the
    // second.
    if (ad->onAdLoaded.handlerCount() == 1) ad->onAdLoaded.subscribe(note("added"));
  });
  loadOnce();
  EXPECT_EQ(seen, Seen{"first"});
  loadOnce();
  EXPECT_EQ(seen, (Seen{"first", "first", "added"}));
}

TEST_F(EventTest, AnEmptyHandlerIsRefused) {
  // Refused on subscribing, so a raise never meets a handler it cannot call.
  EXPECT_THROW(ad->onAdLoaded.subscribe(nullptr), std::invalid_argument);
  EXPECT_EQ(ad->onAdLoaded.handlerCount(), 0u);
}

}  // namespace
}  // namespace fl::adsdk::testing
