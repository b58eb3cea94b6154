// Interstitials and rewarded videos of both networks: the load-show-close
// cycle, the callbacks of each step, and what the screen does with several.
#include "tests/platform/adsdk/HubFixture.h"

namespace fl::adsdk::testing {
namespace {

using varko::ShowResult;

// Takes interstitials and rewarded videos from load to close and checks their states, callbacks
// and counts. FullScreenProbe gives the ads of both networks the same operations, so the
// parameterized cycle tests run unchanged over each combination, while the later fixtures use the
// real types for callbacks that differ. Time moves only through advance: a load ends after kDelay,
// and the callbacks of a show wait for the next tick unless a click or close brings them forward.
// The hub plays the player's part, and closeShowing acts on the newest ad on screen.
struct FullScreenCase {
  std::string name;
  Network network;
  AdKind kind;
};

// GoogleTest uses this to print the parameter of a failing case. It has to stay in the struct's
// own namespace to be found; otherwise the struct would be printed as bytes.
std::ostream& operator<<(std::ostream& os, const FullScreenCase& c) { return os << c.name; }

// The same four operations on any full-screen ad.
struct FullScreenProbe {
  // Owns the ad, because the functions below capture only raw pointers and must not be called
  // after it is released. Empty for the AdMob rewarded video, which belongs to the hub.
  std::shared_ptr<void> keep;
  std::function<void()> load;
  std::function<bool()> show;
  std::function<bool()> isLoaded;
};

// Wraps the ad in lambdas that hide the differences: AdMob takes a request with each load and the
// rewarded video its unit id as well, while Facebook takes its id at creation. kind must be
// Interstitial or Rewarded, since whatever is not Interstitial is treated as rewarded.
FullScreenProbe makeFullScreen(AdHub& hub, Network network, AdKind kind) {
  const admob::AdRequest request = admob::AdRequest::Builder().build();
  if (network == Network::Admob && kind == AdKind::Interstitial) {
    auto ad = hub.admob().createInterstitial("inter-unit");
    auto* raw = ad.get();
    return {ad, [raw, request] { raw->loadAd(request); }, [raw] { return raw->show(); },
            [raw] { return raw->isLoaded(); }};
  }
  if (network == Network::Admob) {
    // The hub has a single rewarded video, so probes made for it from one hub share their state.
    auto* raw = hub.admob().rewardBasedVideo().get();
    return {nullptr, [raw, request] { raw->loadAd(request, "rewarded-unit"); }, [raw] { return raw->show(); },
            [raw] { return raw->isLoaded(); }};
  }
  // Both Facebook kinds share this base, so registration and the lambdas are written once.
  std::shared_ptr<facebook::FullScreenAd> ad;
  if (kind == AdKind::Interstitial) {
    ad = hub.facebook().createInterstitial("fb-inter");
  } else {
    ad = hub.facebook().createRewardedVideo("fb-rewarded", {"USER_ID", "REWARD_ID"});
  }
  ad->registerWith("Ads");
  auto* raw = ad.get();
  return {ad, [raw] { raw->load(); }, [raw] { return raw->show(); }, [raw] { return raw->isValid(); }};
}

class FullScreenCycleTest : public HubTest, public ::testing::WithParamInterface<FullScreenCase> {
 protected:
  FullScreenProbe make() { return makeFullScreen(hub, GetParam().network, GetParam().kind); }
  // Reads the hub's snapshot rather than the ad, and so checks what is reported for the network
  // and kind as a whole.
  AdState state() const {
    // n refers into this copy, so it must live until the state has been read.
    const Snapshot s = hub.snapshot();
    const NetworkSnapshot& n = GetParam().network == Network::Admob ? s.admob : s.facebook;
    return GetParam().kind == AdKind::Interstitial ? n.interstitial : n.rewarded;
  }
  KindStats stats() const { return hub.stats(GetParam().network, GetParam().kind); }
};

TEST_P(FullScreenCycleTest, GoesFromNoneThroughLoadingLoadedAndShowingBackToNone) {
  FullScreenProbe ad = make();
  EXPECT_EQ(state(), AdState::None);
  ad.load();
  EXPECT_EQ(state(), AdState::Loading);
  advance(kDelay);
  EXPECT_EQ(state(), AdState::Loaded);
  EXPECT_TRUE(ad.show());
  EXPECT_EQ(state(), AdState::Showing);
  // Ten times the load delay: time alone does not end a showing ad.
  advance(5);
  EXPECT_EQ(state(), AdState::Showing) << "a shown ad stays until it is closed";
  EXPECT_TRUE(hub.closeShowing());
  EXPECT_EQ(state(), AdState::None);
  // Nothing is left on screen, so this close is refused and not counted, and closes stays at 1
  // below.
  EXPECT_FALSE(hub.closeShowing());
  EXPECT_EQ(stats().shows, 1);
  EXPECT_EQ(stats().closes, 1);
}

TEST_P(FullScreenCycleTest, ShowDoesNothingUntilLoadedAndUsesTheAdUp) {
  FullScreenProbe ad = make();
  EXPECT_FALSE(ad.show());
  ad.load();
  // A show during the load is refused without disturbing it; the state stays Loading and the ad
  // still arrives.
  EXPECT_FALSE(ad.show());
  EXPECT_EQ(state(), AdState::Loading);
  advance(kDelay);
  EXPECT_TRUE(ad.isLoaded());
  EXPECT_TRUE(ad.show());
  // The ad is used up by the show itself, not by the close, so it already counts as not loaded
  // while on screen.
  EXPECT_FALSE(ad.isLoaded());
  EXPECT_TRUE(hub.closeShowing());
  EXPECT_FALSE(ad.show()) << "a shown ad must be loaded again";
  // Of the four show calls only the accepted one is counted.
  EXPECT_EQ(stats().shows, 1);
}

TEST_P(FullScreenCycleTest, AnAdThatFailedToLoadCannotBeShown) {
  hub.setFill(GetParam().network, false);
  FullScreenProbe ad = make();
  ad.load();
  advance(kDelay);
  // A failed load goes back to None and not to a state of its own, so the snapshot looks as it did
  // before loading.
  EXPECT_EQ(state(), AdState::None);
  EXPECT_FALSE(ad.show());
  EXPECT_FALSE(hub.closeShowing());
}

// The last argument turns each case's name into the end of the test's name, so names must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(FullScreenAds, FullScreenCycleTest,
                         ::testing::Values(FullScreenCase{"AdmobInterstitial", Network::Admob, AdKind::Interstitial},
                                           FullScreenCase{"AdmobRewarded", Network::Admob, AdKind::Rewarded},
                                           FullScreenCase{"FacebookInterstitial", Network::Facebook,
                                                          AdKind::Interstitial},
                                           FullScreenCase{"FacebookRewarded", Network::Facebook, AdKind::Rewarded}),
                         [](const auto& param) { return param.param.name; });

class AdmobRewardedTest : public HubTest {
 protected:
  void SetUp() override {
    video.onAdLoaded.subscribe(note("loaded"));
    video.onAdOpening.subscribe(note("opening"));
    video.onAdStarted.subscribe(note("started"));
    video.onAdClosed.subscribe(note("closed"));
    video.onAdLeavingApplication.subscribe(note("left"));
    // The amount is cut to a whole number to keep the note short: 10 of type coins becomes
    // "rewarded:10 coins".
    video.onAdRewarded.subscribe([this](const admob::Reward& r) {
      seen.push_back("rewarded:" + std::to_string(static_cast<int>(r.amount)) + " " + r.type);
    });
  }
  void loadAndShow() {
    video.loadAd(admob::AdRequest::Builder().build(), "rewarded-unit");
    advance(kDelay);
    // Drops the "loaded" note and whatever an earlier round left, so tests compare only what
    // happens from the show on.
    seen.clear();
    // A failed ASSERT_TRUE leaves only this helper; the calling test goes on.
    ASSERT_TRUE(video.show());
  }
  // Can be bound here because the base class has already built hub, which also keeps the video
  // alive.
  admob::RewardBasedVideoAd& video = *hub.admob().rewardBasedVideo();
};

TEST_F(AdmobRewardedTest, OpensAndStartsAtTheNextTickThenRewardsBeforeClosing) {
  loadAndShow();
  EXPECT_TRUE(seen.empty()) << "show reports nothing from inside the call";
  advance(0.016);
  EXPECT_EQ(seen, (Seen{"opening", "started"}));
  // Reward and close are reported inside this call, with no further tick.
  hub.closeShowing(ShowResult::Finished);
  EXPECT_EQ(seen, (Seen{"opening", "started", "rewarded:10 coins", "closed"}));
  EXPECT_EQ(video.unitId(), "rewarded-unit");
}

TEST_F(AdmobRewardedTest, AVideoNotWatchedToItsEndClosesWithoutReward) {
  // The second round loads the same video object again, which works because the close left it free
  // for a new load.
  for (ShowResult result : {ShowResult::Skipped, ShowResult::Failed}) {
    SCOPED_TRACE(std::string(toWord(result)));
    loadAndShow();
    advance(0.016);
    hub.closeShowing(result);
    EXPECT_EQ(seen, (Seen{"opening", "started", "closed"}));
  }
}

TEST_F(AdmobRewardedTest, AClosedBeforeTheNextTickStillOpensFirst) {
  loadAndShow();
  // No tick has passed since the show, so the close first delivers the waiting opening and
  // started, then its own callbacks. Called without a result it pays the reward, as a finished
  // video does.
  hub.closeShowing();
  EXPECT_EQ(seen, (Seen{"opening", "started", "rewarded:10 coins", "closed"}));
  advance(1);
  EXPECT_EQ(seen.size(), 4u) << "show-time callbacks fire once";
}

TEST_F(AdmobRewardedTest, AClickLeavesTheApplication) {
  loadAndShow();
  // Like a close, a click first delivers the waiting callbacks, so "left" cannot come before
  // "opening".
  EXPECT_TRUE(hub.clickShowing());
  EXPECT_EQ(seen, (Seen{"opening", "started", "left"}));
  EXPECT_EQ(hub.snapshot().admob.rewarded, AdState::Showing) << "a click does not close";
}

// The game asks for the next video right after showing one.
TEST_F(AdmobRewardedTest, TheNextVideoLoadsWhileOneShows) {
  loadAndShow();
  video.loadAd(admob::AdRequest::Builder().build(), "rewarded-unit");
  advance(kDelay);
  // The video object now has one ad on screen and another waiting. The snapshot has one state for
  // both, and Showing wins over Loaded.
  EXPECT_EQ(hub.snapshot().admob.rewarded, AdState::Showing);
  EXPECT_TRUE(video.isLoaded());
  EXPECT_FALSE(video.show()) << "one Admob full-screen ad at a time";
  hub.closeShowing();
  // The refused show did not use up the waiting ad, so it comes to light once the first closes.
  EXPECT_EQ(hub.snapshot().admob.rewarded, AdState::Loaded);
  EXPECT_TRUE(video.show());
}

TEST_F(HubTest, AdmobInterstitialOpensAtTheNextTickAndClosesWhenThePlayerCloses) {
  auto ad = hub.admob().createInterstitial("inter-unit");
  ad->onAdOpening.subscribe(note("opening"));
  ad->onAdClosed.subscribe(note("closed"));
  ad->loadAd(admob::AdRequest::Builder().build());
  advance(kDelay);
  ad->show();
  EXPECT_TRUE(seen.empty());
  advance(0.016);
  EXPECT_EQ(seen, Seen{"opening"});
  EXPECT_TRUE(hub.clickShowing()) << "a click on an ad without a click event is still taken";
  hub.closeShowing();
  EXPECT_EQ(seen, (Seen{"opening", "closed"}));
  EXPECT_EQ(hub.stats(Network::Admob, AdKind::Interstitial).clicks, 1);
}

class FacebookRewardedTest : public HubTest {
 protected:
  std::shared_ptr<facebook::RewardedVideoAd> loadAndShow() {
    auto ad = hub.facebook().createRewardedVideo("fb-rewarded", {"USER_ID", "REWARD_ID"});
    ad->registerWith("Ads");
    ad->onImpression.subscribe(note("impression"));
    ad->onClick.subscribe(note("click"));
    ad->onServerRewardValidated.subscribe(note("validated"));
    ad->onServerRewardFailed.subscribe(note("not validated"));
    ad->onClosed.subscribe(note("closed"));
    ad->onActivityDestroyed.subscribe(note("activity destroyed"));
    ad->load();
    advance(kDelay);
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failure here is recorded
    // and the ad is still returned.
    EXPECT_TRUE(ad->show());
    return ad;
  }
};

TEST_F(FacebookRewardedTest, ReportsTheServersRewardCheckBeforeTheClose) {
  struct Row {
    ShowResult result;
    bool failSwitch;
    const char* check;
  };
  // The check passes only for a finished video with the switch off; a skipped or failed one is not
  // validated even when the server works.
  for (Row row : {Row{ShowResult::Finished, false, "validated"}, Row{ShowResult::Finished, true, "not validated"},
                  Row{ShowResult::Skipped, false, "not validated"}, Row{ShowResult::Failed, false, "not validated"}}) {
    SCOPED_TRACE(std::string(toWord(row.result)) + (row.failSwitch ? " with failing server" : ""));
    // The rows share one list, so each must start it empty.
    seen.clear();
    // The switch belongs to the hub and stays as set, so it is written for each row, off as well
    // as on.
    hub.facebook().failRewardValidation(row.failSwitch);
    auto ad = loadAndShow();
    advance(0.016);
    hub.closeShowing(row.result);
    EXPECT_EQ(seen, (Seen{"impression", row.check, "closed", "activity destroyed"}));
    ad->dispose();
  }
}

TEST_F(FacebookRewardedTest, KeepsItsRewardRecord) {
  auto ad = loadAndShow();
  EXPECT_EQ(ad->rewardData().userId, "USER_ID");
  EXPECT_EQ(ad->rewardData().currency, "REWARD_ID");
}

TEST_F(FacebookRewardedTest, ACloseHandlerThatDisposesEndsTheCallbacks) {
  auto ad = loadAndShow();
  facebook::RewardedVideoAd* raw = ad.get();
  // Runs after the "closed" note that loadAndShow subscribed first. Disposing here stops the
  // handler that follows and the activity callback too, so the list ends at "closed". The raw
  // pointer keeps the ad from holding itself.
  ad->onClosed.subscribe([raw] { raw->dispose(); });
  ad->onClosed.subscribe(note("second close handler"));
  hub.closeShowing();
  EXPECT_EQ(seen, (Seen{"impression", "validated", "closed"}));
  EXPECT_EQ(hub.stats(Network::Facebook, AdKind::Rewarded).disposals, 1);
}

TEST_F(FacebookRewardedTest, AScreenDestroyedWithoutACloseReportsOnlyThat) {
  auto ad = loadAndShow();
  advance(0.016);
  EXPECT_TRUE(hub.clickShowing());
  // Neither a reward check nor a close is reported on this path, and the ad is counted as
  // abandoned.
  EXPECT_TRUE(hub.destroyShowingActivity());
  EXPECT_EQ(seen, (Seen{"impression", "click", "activity destroyed"}));
  EXPECT_EQ(hub.snapshot().facebook.rewarded, AdState::None);
  EXPECT_FALSE(hub.closeShowing());
  EXPECT_EQ(hub.stats(Network::Facebook, AdKind::Rewarded).abandoned, 1);
}

// The game keeps only its newest interstitial; the one on screen must still
// close and report it.
TEST_F(HubTest, AShownAdTheGameLetGoOfStillClosesAndReports) {
  auto current = hub.facebook().createInterstitial("fb-inter");
  current->registerWith("Ads");
  current->load();
  advance(kDelay);
  current->show();
  // Watches the ad without keeping it alive, so the checks below tell whether the screen still
  // does.
  std::weak_ptr<facebook::InterstitialAd> shown = current;
  current->onClosed.subscribe(note("shown one closed"));
  // Gives up the test's last shared pointer to the first ad, leaving the screen's hold as the only
  // one.
  current = hub.facebook().createInterstitial("fb-inter");
  current->registerWith("Ads");
  current->onClosed.subscribe(note("new one closed"));
  current->load();
  ASSERT_FALSE(shown.expired()) << "the screen holds the shown ad";
  EXPECT_EQ(hub.snapshot().facebook.interstitial, AdState::Showing);
  hub.closeShowing();
  EXPECT_EQ(seen, Seen{"shown one closed"});
  EXPECT_TRUE(shown.expired()) << "closed and let go of, it is gone";
  // The second ad was loading all along; its state was hidden behind Showing until the first one
  // closed.
  EXPECT_EQ(hub.snapshot().facebook.interstitial, AdState::Loading);
  advance(kDelay);
  EXPECT_EQ(hub.snapshot().facebook.interstitial, AdState::Loaded);
}

TEST_F(HubTest, FullScreenAdsOfDifferentNetworksStackAndCloseNewestFirst) {
  auto admobAd = makeFullScreen(hub, Network::Admob, AdKind::Interstitial);
  auto facebookAd = makeFullScreen(hub, Network::Facebook, AdKind::Rewarded);
  auto facebookOther = makeFullScreen(hub, Network::Facebook, AdKind::Interstitial);
  for (auto* ad : {&admobAd, &facebookAd, &facebookOther}) ad->load();
  // The three loads end in this one tick, so each ad is ready before the first show.
  advance(kDelay);
  ASSERT_TRUE(admobAd.show());
  ASSERT_TRUE(facebookAd.show());
  EXPECT_FALSE(facebookOther.show()) << "one Facebook full-screen ad at a time";
  EXPECT_TRUE(facebookOther.isLoaded()) << "a refused show keeps the ad";

  // Takes the Facebook video, shown last, and leaves the AdMob ad beneath it on screen. The
  // Facebook place is then free for the ad refused above.
  hub.closeShowing();
  Snapshot s = hub.snapshot();
  EXPECT_EQ(s.facebook.rewarded, AdState::None);
  EXPECT_EQ(s.admob.interstitial, AdState::Showing);
  EXPECT_TRUE(facebookOther.show());
  hub.closeShowing();
  hub.closeShowing();
  // A snapshot is a copy of one moment and has to be taken again after the closes.
  s = hub.snapshot();
  EXPECT_EQ(s.admob.interstitial, AdState::None);
  EXPECT_EQ(s.facebook.interstitial, AdState::None);
  EXPECT_FALSE(hub.closeShowing());
}

}  // namespace
}  // namespace fl::adsdk::testing
