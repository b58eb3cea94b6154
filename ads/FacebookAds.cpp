/*
 * Creates a fresh ad object for each request, subscribes to its callbacks and then starts its
 * load; the callbacks update this component's flags. A full-screen ad goes round in a loop: a
 * finished load sets the shared mark, and a show uses it up and requests a successor with the
 * stored id. The field therefore names the successor while the shown ad may still be open, so
 * close callbacks reach their own ad through a captured weak pointer. Closing a rewarded video
 * leads through payClosedVideo, which pays at once or leaves the decision to the reward gate.
 */
#include "ads/FacebookAds.h"

#include <stdexcept>

#include "ads/AdHandler.h"
#include "ads/VideoReward.h"
#include "platform/adsdk/AdHub.h"
#include "platform/engine/ClassBuilder.h"

namespace Facebook {

namespace sdk = fl::adsdk::facebook;

FL_CLASS(FacebookAds, "Facebook.FacebookAds") {
  c.field("isLoaded", &FacebookAds::isLoaded)
      .field("didClose", &FacebookAds::didClose)
      .field("interId", &FacebookAds::interId)
      .field("rewardedId", &FacebookAds::rewardedId)
      .field("isFbBannerAvailable", &FacebookAds::isFbBannerAvailable)
      .field("isFbInterAvailable", &FacebookAds::isFbInterAvailable)
      .field("isFbRewardedAvailable", &FacebookAds::isFbRewardedAvailable)
      .op("LoadFBBanner", &FacebookAds::LoadFBBanner)
      .op("HideBanner", &FacebookAds::HideBanner)
      .op("LoadFBInterstitial", &FacebookAds::LoadFBInterstitial)
      .op("ShowFBInterstitial", &FacebookAds::ShowFBInterstitial)
      .op("LoadFBRewardedVideo", &FacebookAds::LoadFBRewardedVideo)
      .op("ShowFBRewarded", &FacebookAds::ShowFBRewarded);
}

namespace {

const char* validity(const sdk::AdBase& ad) { return ad.isValid() ? "valid" : "invalid"; }

sdk::AdSize bannerSize(const std::string& size) {
  if (std::optional<sdk::AdSize> s = sdk::sizeOfWord(size)) return *s;
  throw std::invalid_argument("unknown Facebook banner size \"" + size + "\" (one of: " +
                              fl::adsdk::wordList(sdk::kSizeWords) + ")");
}

}  // namespace

void FacebookAds::LoadFBBanner(std::string id, std::string size) {
  log().info("Loading FB Banner");
  // Resolved before the old banner is touched: an unknown size throws here and the current banner
  // stays as it was.
  const sdk::AdSize adSize = bannerSize(size);
  if (adView) {
    adView->dispose();
    adView.reset();
  }
  adView = engine().ads().facebook().createAdView(std::move(id), adSize);
  adView->registerWith(owner());
  // The handler is stored in the view's own event, so a shared pointer captured here would keep
  // the view alive through itself.
  std::weak_ptr<sdk::AdView> view = adView;
  adView->onLoaded.subscribe(adHandler::of(*this, "banner loaded", [view](FacebookAds& self) {
    auto v = view.lock();
    if (!v) return;
    // The position is read when the load finishes, so a change made to it while loading still
    // counts.
    v->show(self.currentAdViewPosition);
    self.log().info(std::string("Banner loaded and is ") + validity(*v) + ".");
    self.isFbBannerAvailable = true;
  }));
  adView->onError.subscribe(
      adHandler::of(*this, "banner failed", [](FacebookAds& self, const std::string& error) {
        self.isFbBannerAvailable = false;
        self.log().info("Banner failed to load with error: " + error);
      }));
  adView->onImpression.subscribe(adHandler::of(
      *this, "banner impression", [](FacebookAds& self) { self.log().info("Banner logged impression."); }));
  adView->onClick.subscribe(
      adHandler::of(*this, "banner clicked", [](FacebookAds& self) { self.log().info("Banner clicked."); }));
  // Started last, so that even an answer given during load() finds the handlers in place.
  adView->load();
}

// Disposes of the view rather than hiding it, so showing a banner again takes a new LoadFBBanner.
// Without a view it does nothing.
void FacebookAds::HideBanner() {
  if (!adView) return;
  adView->dispose();
  adView.reset();
}

void FacebookAds::LoadFBInterstitial(std::string id) {
  // Kept because ShowFBInterstitial requests the successor without being given an id.
  interId = std::move(id);
  requestInterstitial();
}

void FacebookAds::requestInterstitial() {
  log().info("Loading FB Interstitial");
  // This drops only the field's hold on the previous ad; it is not disposed of here, as it may
  // still be on screen after ShowFBInterstitial.
  interstitialAd = engine().ads().facebook().createInterstitial(interId);
  interstitialAd->registerWith(owner());
  std::weak_ptr<sdk::InterstitialAd> made = interstitialAd;
  interstitialAd->onLoaded.subscribe(adHandler::of(*this, "interstitial loaded", [made](FacebookAds& self) {
    self.isFbInterAvailable = true;
    self.isLoaded = true;
    self.didClose = false;
    if (auto ad = made.lock())
      self.log().info(std::string("FB Interstitial Ad loaded and is ") + validity(*ad) + ".");
  }));
  interstitialAd->onError.subscribe(
      adHandler::of(*this, "interstitial failed", [](FacebookAds& self, const std::string& error) {
        self.isFbInterAvailable = false;
        self.log().info("FB Interstitial ad failed to load with error: " + error);
      }));
  interstitialAd->onImpression.subscribe(adHandler::of(*this, "interstitial impression", [](FacebookAds& self) {
    self.log().info("FB Interstitial ad logged impression.");
  }));
  interstitialAd->onClick.subscribe(adHandler::of(
      *this, "interstitial clicked", [](FacebookAds& self) { self.log().info("Interstitial ad clicked."); }));
  interstitialAd->onClosed.subscribe(adHandler::of(*this, "interstitial closed", [made](FacebookAds& self) {
    self.log().info("Interstitial ad did close.");
    self.didClose = true;
    if (auto ad = made.lock()) ad->dispose();  // the one that closed, not its successor
  }));
  interstitialAd->onActivityDestroyed.subscribe(
      adHandler::of(*this, "interstitial activity destroyed", [](FacebookAds& self) {
        // didClose is set by a close and cleared by a load, so the lines below are logged only
        // when no close has been recorded since the last load.
        if (self.didClose) return;
        self.log().info("Interstitial activity destroyed without being closed first.");
        self.log().info("Game should resume.");
      }));
  interstitialAd->load();
}

void FacebookAds::ShowFBInterstitial() {
  if (!isLoaded) return;
  // The mark may come from a rewarded video's load, so it does not prove that an interstitial
  // exists.
  if (!interstitialAd) throw std::runtime_error("no Facebook interstitial has been requested");
  interstitialAd->show();
  // Cleared before the new request: if the successor finishes loading during that call, the mark
  // it sets must not be wiped.
  isLoaded = false;
  requestInterstitial();
}

void FacebookAds::LoadFBRewardedVideo(std::string id) {
  rewardedId = std::move(id);
  requestRewardedVideo();
}

void FacebookAds::requestRewardedVideo() {
  // Comes before the ad is made, so that any watching starts before this video can be shown and
  // answered.
  rewardGate_.watchIfVerifying(*this, fl::adsdk::Network::Facebook);
  log().info("Loading FB Rewarded Video");
  rewardedVideoAd = engine().ads().facebook().createRewardedVideo(rewardedId, sdk::RewardData{"USER_ID", "REWARD_ID"});
  rewardedVideoAd->registerWith(owner());
  std::weak_ptr<sdk::RewardedVideoAd> made = rewardedVideoAd;
  rewardedVideoAd->onLoaded.subscribe(adHandler::of(*this, "rewarded video loaded", [made](FacebookAds& self) {
    self.log().info("RewardedVideo ad loaded.");
    self.isFbRewardedAvailable = true;
    self.isLoaded = true;
    self.didClose = false;
    if (auto ad = made.lock())
      self.log().info(std::string("RewardedVideo Ad loaded and is ") + validity(*ad) + ".");
  }));
  rewardedVideoAd->onError.subscribe(
      adHandler::of(*this, "rewarded video failed", [](FacebookAds& self, const std::string& error) {
        self.isFbRewardedAvailable = false;
        self.log().info("RewardedVideo ad failed to load with error: " + error);
      }));
  rewardedVideoAd->onImpression.subscribe(adHandler::of(*this, "rewarded video impression", [](FacebookAds& self) {
    self.log().info("RewardedVideo ad logged impression.");
  }));
  rewardedVideoAd->onClick.subscribe(adHandler::of(
      *this, "rewarded video clicked", [](FacebookAds& self) { self.log().info("RewardedVideo ad clicked."); }));
  // The two server callbacks only log; coins are decided in payClosedVideo and the gate.
  rewardedVideoAd->onServerRewardValidated.subscribe(adHandler::of(
      *this, "reward validated", [](FacebookAds& self) { self.log().info("Rewarded video ad validated by server"); }));
  rewardedVideoAd->onServerRewardFailed.subscribe(adHandler::of(*this, "reward not validated", [](FacebookAds& self) {
    self.log().info("Rewarded video ad not validated, or no response from server");
  }));
  rewardedVideoAd->onClosed.subscribe(adHandler::of(*this, "rewarded video closed", [made](FacebookAds& self) {
    self.log().info("Rewarded video ad did close.");
    self.didClose = true;
    auto ad = made.lock();
    // Runs before dispose(), because the gate needs the show id read from this ad.
    self.payClosedVideo(ad);
    if (ad) ad->dispose();  // the one that closed, not its successor
  }));
  rewardedVideoAd->onActivityDestroyed.subscribe(
      adHandler::of(*this, "rewarded video activity destroyed", [](FacebookAds& self) {
        if (self.didClose) return;
        self.log().info("Rewarded video activity destroyed without being closed first.");
        self.log().info("Game should resume. User should not get a reward.");
      }));
  rewardedVideoAd->load();
}

// Without a watching gate the close alone pays the coins. With one, the close is only reported,
// under the ad's show id or 0 when the ad is gone, and the gate pays once it also has a confirming
// answer.
void FacebookAds::payClosedVideo(const std::shared_ptr<sdk::RewardedVideoAd>& shown) {
  if (!rewardGate_.watching()) {
    videoReward::pay(store());
    return;
  }
  rewardGate_.closed(shown ? shown->showId() : 0, store(), log());
}

void FacebookAds::ShowFBRewarded() {
  if (!isLoaded) return;
  if (!rewardedVideoAd) throw std::runtime_error("no Facebook rewarded video has been requested");
  rewardedVideoAd->show();
  // The same order as in ShowFBInterstitial, for the same reason.
  isLoaded = false;
  requestRewardedVideo();
}

}  // namespace Facebook
