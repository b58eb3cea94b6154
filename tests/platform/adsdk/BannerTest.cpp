// Banners: when they come on screen, the words the snapshot gives for them,
// and the views the Facebook network refuses.
#include "tests/platform/adsdk/HubFixture.h"

namespace fl::adsdk::testing {
namespace {

using admob::AdPosition;
using admob::AdSize;

// Runs banner views of both networks through a hub on a hand-moved clock and checks what the
// snapshot says is on screen. Each fixture's loadBanner makes a view and starts its load, and
// shown reads that network's banner, so a test calls advance in between to let the ad arrive. An
// AdMob view comes on screen by itself once loaded; a Facebook view needs a show call, which its
// fixture makes from the loaded handler. The hub's screen keeps its own hold on a view, so a view
// leaves only when hidden, reloaded or destroyed.
class AdmobBannerTest : public HubTest {
 protected:
  // Returns while the load is still pending. Handlers can be subscribed after it, because the
  // result is delivered by a later tick and not from inside loadAd.
  std::shared_ptr<admob::BannerView> loadBanner(AdSize size, AdPosition position) {
    auto view = hub.admob().createBannerView("banner-unit", size, position);
    view->loadAd(admob::AdRequest::Builder().build());
    return view;
  }
  std::optional<BannerShown> shown() const { return hub.snapshot().admob.banner; }
};

TEST_F(AdmobBannerTest, SnapshotGivesTheSizeAndPositionWords) {
  struct Row {
    AdSize size;
    AdPosition position;
    BannerShown expected;
  };
  const Row rows[] = {
      {AdSize::SmartBanner, AdPosition::Top, {"Smart", "top", 0, 50}},
      {AdSize::MediumRectangle, AdPosition::BottomRight, {"Medium", "bottom right", 300, 250}},
      {AdSize::Banner, AdPosition::Top, {"Normal", "top", 320, 50}},
      {AdSize::Banner, AdPosition::Bottom, {"Normal", "bottom", 320, 50}},
      {AdSize::Banner, AdPosition::TopLeft, {"Normal", "top left", 320, 50}},
      {AdSize::Banner, AdPosition::TopRight, {"Normal", "top right", 320, 50}},
      {AdSize::Banner, AdPosition::BottomLeft, {"Normal", "bottom left", 320, 50}},
      {AdSize::Banner, AdPosition::Center, {"Normal", "center", 320, 50}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.expected.size + " " + row.expected.position);
    auto view = loadBanner(row.size, row.position);
    EXPECT_EQ(shown(), std::nullopt) << "nothing shows before the ad arrives";
    advance(kDelay);
    EXPECT_EQ(shown(), row.expected);
    // The screen would hold the view even after the local pointer goes, so it has to be destroyed
    // here, or the next row's check for an empty screen would find this banner.
    view->destroy();
    EXPECT_EQ(shown(), std::nullopt);
  }
}

TEST_F(AdmobBannerTest, AViewHiddenBeforeItsAdArrivesStaysOffScreenUntilShown) {
  auto view = loadBanner(AdSize::Banner, AdPosition::Top);
  view->onAdLoaded.subscribe(note("loaded"));
  // Hiding holds back only the display: the load still runs to its end and raises the loaded
  // event.
  view->hide();
  advance(kDelay);
  EXPECT_EQ(seen, Seen{"loaded"});
  EXPECT_EQ(shown(), std::nullopt);
  // With the ad already there, show takes effect at once, with no tick in between.
  view->show();
  EXPECT_EQ(shown()->size, "Normal");
  view->hide();
  EXPECT_EQ(shown(), std::nullopt);
  EXPECT_TRUE(view->isHidden());
}

TEST_F(AdmobBannerTest, ShowBeforeTheAdArrivesDoesNotPutAnEmptyViewOnScreen) {
  auto view = loadBanner(AdSize::Banner, AdPosition::Top);
  // An early show neither fails the pending load nor changes where the view appears once the ad
  // comes.
  view->show();
  EXPECT_EQ(shown(), std::nullopt);
  advance(kDelay);
  EXPECT_EQ(shown()->position, "top");
}

TEST_F(AdmobBannerTest, ANewerBannerCoversTheOlderOneThatStaysUntilHidden) {
  auto smart = loadBanner(AdSize::SmartBanner, AdPosition::Top);
  advance(kDelay);
  auto medium = loadBanner(AdSize::MediumRectangle, AdPosition::BottomRight);
  // Both views are on screen from here, but the snapshot has room for one banner and gives the
  // newer.
  advance(kDelay);
  EXPECT_EQ(shown()->size, "Medium");
  // The game replaces its reference without hiding the old view: the screen
  // still holds it.
  smart.reset();
  medium->hide();
  EXPECT_EQ(shown()->size, "Smart");
}

TEST_F(AdmobBannerTest, NoFillPutsNothingOnScreen) {
  hub.setFill(Network::Admob, false);
  auto view = loadBanner(AdSize::SmartBanner, AdPosition::Top);
  view->onAdFailedToLoad.subscribe(noteMessage("failed"));
  advance(kDelay);
  // noteMessage joins its label and the network's message with a colon, hence "failed:No fill".
  EXPECT_EQ(seen, Seen{"failed:No fill"});
  EXPECT_EQ(shown(), std::nullopt);
}

TEST_F(AdmobBannerTest, LoadingAgainTakesTheViewOffScreenUntilTheNewAdArrives) {
  auto view = loadBanner(AdSize::Banner, AdPosition::Top);
  advance(kDelay);
  // The old ad goes as soon as the second load starts, not when its replacement arrives, and the
  // new request can be read back at once.
  view->loadAd(admob::AdRequest::Builder().addKeyword("shooter").build());
  EXPECT_EQ(shown(), std::nullopt);
  EXPECT_EQ(view->lastRequest().keywords(), std::vector<std::string>{"shooter"});
  advance(kDelay);
  EXPECT_EQ(shown()->size, "Normal");
}

class FacebookBannerTest : public HubTest {
 protected:
  // A registered view that shows itself at position when loaded.
  std::shared_ptr<facebook::AdView> loadBanner(facebook::AdSize size, facebook::AdPosition position) {
    auto view = hub.facebook().createAdView("fb-banner", size);
    // Without registration the loaded handler below would not be called, and the view would never
    // show itself.
    view->registerWith("Ads");
    // The handler is stored inside the view, so capturing the shared pointer would make the view
    // keep itself alive.
    facebook::AdView* raw = view.get();
    // This runs in the tick that delivers the ad, so one advance(kDelay) after loadBanner is
    // enough to have the view on screen.
    view->onLoaded.subscribe([raw, position] { raw->show(position); });
    view->onImpression.subscribe(note("impression"));
    view->onClick.subscribe(note("click"));
    view->load();
    return view;
  }
  std::optional<BannerShown> shown() const { return hub.snapshot().facebook.banner; }
};

TEST_F(FacebookBannerTest, SnapshotGivesTheSizeAndPositionWords) {
  using facebook::AdPosition;
  using facebook::AdSize;
  struct Row {
    AdSize size;
    AdPosition position;
    BannerShown expected;
  };
  const Row rows[] = {
      {AdSize::BANNER_HEIGHT_50, AdPosition::TOP, {"Small", "top", 0, 50}},
      {AdSize::BANNER_HEIGHT_90, AdPosition::TOP, {"Medium", "top", 0, 90}},
      {AdSize::RECTANGLE_HEIGHT_250, AdPosition::BOTTOM, {"Large", "bottom", 0, 250}},
      {AdSize::BANNER_HEIGHT_50, AdPosition::CUSTOM, {"Small", "custom", 0, 50}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.expected.size + " " + row.expected.position);
    auto view = loadBanner(row.size, row.position);
    advance(kDelay);
    EXPECT_EQ(shown(), row.expected);
    view->dispose();
    EXPECT_EQ(shown(), std::nullopt);
  }
  EXPECT_EQ(hub.snapshot().admob.banner, std::nullopt) << "the networks' banners are apart";
}

TEST_F(FacebookBannerTest, ShowIsRefusedUntilTheAdHasLoaded) {
  auto view = hub.facebook().createAdView("fb-banner", facebook::AdSize::BANNER_HEIGHT_50);
  view->registerWith("Ads");
  EXPECT_FALSE(view->show(facebook::AdPosition::TOP));
  view->load();
  // Starting the load is not enough: show is refused until the result has been delivered.
  EXPECT_FALSE(view->show(facebook::AdPosition::TOP));
  EXPECT_FALSE(view->isValid());
  advance(kDelay);
  EXPECT_EQ(shown(), std::nullopt) << "a Facebook view does not show itself";
  EXPECT_TRUE(view->isValid());
  // The position comes from the accepted show. The two refused calls asked for TOP and left
  // nothing behind.
  EXPECT_TRUE(view->show(facebook::AdPosition::BOTTOM));
  EXPECT_EQ(shown()->position, "bottom");
  EXPECT_EQ(view->position(), facebook::AdPosition::BOTTOM);
}

TEST_F(FacebookBannerTest, ImpressionFollowsAtTheNextTickAndAClickReachesTheTopView) {
  auto view = loadBanner(facebook::AdSize::BANNER_HEIGHT_50, facebook::AdPosition::TOP);
  // The view shows itself inside this tick, so its impression waits for the following one, 0.016
  // seconds later.
  advance(kDelay);
  EXPECT_TRUE(seen.empty());
  advance(0.016);
  EXPECT_EQ(seen, Seen{"impression"});
  // The click handler runs inside the call. The return value tells whether that network had a
  // banner on screen to take the click, which is why AdMob gives false below.
  EXPECT_TRUE(hub.clickBanner(Network::Facebook));
  EXPECT_EQ(seen, (Seen{"impression", "click"}));
  EXPECT_FALSE(hub.clickBanner(Network::Admob));
  view->dispose();
  // With the view disposed the click finds nothing, and the count stays at 1.
  EXPECT_FALSE(hub.clickBanner(Network::Facebook));
  EXPECT_EQ(hub.stats(Network::Facebook, AdKind::Banner).clicks, 1);
}

TEST_F(FacebookBannerTest, TheNetworkRefusesViewsWithAnAdError) {
  struct Row {
    const char* placement;
    bool refuseSwitch;
  };
  int refused = 0;
  // An empty placement and the switch each cause a refusal alone; the last row has both.
  for (Row row : {Row{"", false}, Row{"fb-banner", true}, Row{"", true}}) {
    SCOPED_TRACE(std::string("placement '") + row.placement + "' switch " + (row.refuseSwitch ? "on" : "off"));
    hub.facebook().refuseViews(row.refuseSwitch);
    try {
      hub.facebook().createAdView(row.placement, facebook::AdSize::BANNER_HEIGHT_50);
      // Reached only when createAdView did not throw, so a missing exception fails the row instead
      // of passing unnoticed.
      ADD_FAILURE() << "no AdError";
    } catch (const facebook::AdError& error) {
      EXPECT_NE(std::string(error.what()).find("refused"), std::string::npos) << error.what();
    }
    // The expected count goes 1, 2, 3: the row with two causes still adds one refusal.
    EXPECT_EQ(hub.stats(Network::Facebook, AdKind::Banner).refused, ++refused);
  }
  hub.facebook().refuseViews(false);
  EXPECT_NE(hub.facebook().createAdView("fb-banner", facebook::AdSize::BANNER_HEIGHT_90), nullptr);
  // Refused views are not counted as created, so after three refusals and one success this is 1.
  EXPECT_EQ(hub.stats(Network::Facebook, AdKind::Banner).created, 1);
}

TEST_F(FacebookBannerTest, RefusalSwitchLeavesFullScreenAdsAlone) {
  hub.facebook().refuseViews(true);
  // Even an empty placement id is accepted when a full-screen ad is made; only banner views are
  // checked at creation.
  EXPECT_NO_THROW(hub.facebook().createInterstitial(""));
  EXPECT_NO_THROW(hub.facebook().createRewardedVideo("", {"USER_ID", "REWARD_ID"}));
}

}  // namespace
}  // namespace fl::adsdk::testing
