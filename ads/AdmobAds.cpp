/*
 * Turns the mediator's requests into calls on the network's ad objects, and their events into
 * availability flags, log lines and coin payments. A banner view or an interstitial is made here
 * on request, while the rewarded video is one shared object fetched by InitializeAds, which
 * therefore has to run before AdmobRewarded can load anything. Handlers are subscribed through
 * adHandler::of, so they reach the adapter only while it lives. The flags record load events; the
 * show methods do not consult them.
 */
#include "ads/AdmobAds.h"

#include <sstream>
#include <stdexcept>

#include "ads/AdHandler.h"
#include "ads/VideoReward.h"
#include "platform/adsdk/AdHub.h"
#include "platform/engine/ClassBuilder.h"

namespace Admob {

namespace sdk = fl::adsdk::admob;

FL_CLASS(AdmobAds, "Admob.AdmobAds") {
  c.field("interId", &AdmobAds::interId)
      .field("rewardedId", &AdmobAds::rewardedId)
      .field("isAdmobBannerAvailable", &AdmobAds::isAdmobBannerAvailable)
      .field("isAdmobInterAvailable", &AdmobAds::isAdmobInterAvailable)
      .field("isAdmobRewardedAvailable", &AdmobAds::isAdmobRewardedAvailable)
      .op("InitializeAds", &AdmobAds::InitializeAds)
      .op("AdmobBanner", &AdmobAds::AdmobBanner)
      .op("HideBanner", &AdmobAds::HideBanner)
      .op("AdmobInterstitial", &AdmobAds::AdmobInterstitial)
      .op("RequestInterstitial", &AdmobAds::RequestInterstitial)
      .op("ShowAdmobInterstitial", &AdmobAds::ShowAdmobInterstitial)
      .op("AdmobRewarded", &AdmobAds::AdmobRewarded)
      .op("ShowAdmobRewarded", &AdmobAds::ShowAdmobRewarded);
}

namespace {

// Every request is built empty: no keywords, test devices or extras.
sdk::AdRequest emptyRequest() { return sdk::AdRequest::Builder().build(); }

struct BannerPlace {
  sdk::AdSize size;
  sdk::AdPosition position;
};

// Gives false for a word that names no size and leaves out untouched, so the caller must not read
// it then.
bool bannerPlace(const std::string& size, BannerPlace& out) {
  std::optional<sdk::AdSize> s = sdk::sizeOfWord(size);
  if (!s) return false;
  // The medium rectangle sits in a corner; the strips at the top.
  out = {*s, *s == sdk::AdSize::MediumRectangle ? sdk::AdPosition::BottomRight : sdk::AdPosition::Top};
  return true;
}

// Default stream formatting drops trailing zeros, so 10.0 reads "10" and 0.5 reads "0.5", where
// std::to_string would write "10.000000".
std::string amountText(double amount) {
  std::ostringstream s;
  s << amount;
  return s.str();
}

}  // namespace

// The body runs before the members are destroyed, so rewardBasedVideo still holds the object whose
// events these undo steps refer to. The list is empty if InitializeAds never ran.
AdmobAds::~AdmobAds() {
  for (auto& undo : unsubscribe_) undo();
}

void AdmobAds::InitializeAds(std::string id) {
  sdk::Sdk& network = engine().ads().admob();
  network.initialize(std::move(id));
  // Set up before the video's handlers are subscribed, since they ask the gate whether to pay at
  // the reward event or leave it to the close.
  rewardGate_.watchIfVerifying(*this, fl::adsdk::Network::Admob);
  // A second call must not subscribe again: with two sets of handlers one watched video would be
  // paid twice.
  if (!rewardBasedVideo) {
    rewardBasedVideo = network.rewardBasedVideo();
    subscribeRewardedVideo();
  }
}

// The pointer to member lets one pair of handlers serve both the banner and the interstitial. The
// flag belongs to the kind of ad, not to one object: it holds the outcome of the latest load
// event, and showing or closing an ad does not reset it.
void AdmobAds::subscribeLoadEvents(sdk::AdBase& ad, bool AdmobAds::*available) {
  ad.onAdLoaded.subscribe(adHandler::of(*this, "HandleAdLoaded", [available](AdmobAds& self) {
    self.*available = true;
    self.log().info("HandleAdLoaded event received");
  }));
  ad.onAdFailedToLoad.subscribe(
      adHandler::of(*this, "HandleFailedToReceiveAd", [available](AdmobAds& self, const std::string& message) {
        self.*available = false;
        self.log().info("HandleFailedToReceiveAd event received with message: " + message);
      }));
}

void AdmobAds::AdmobBanner(std::string id, std::string size) {
  log().info("Loading Admob Banner");
  BannerPlace place;
  // An unknown size word makes no new view: the one already there loads again under its old id and
  // place, or nothing happens when there is none.
  if (bannerPlace(size, place)) {
    if (bannerView) bannerView->destroy();
    bannerView = engine().ads().admob().createBannerView(std::move(id), place.size, place.position);
    // Subscribed before loadAd, so that no load event can come before its handler.
    subscribeLoadEvents(*bannerView, &AdmobAds::isAdmobBannerAvailable);
  }
  if (!bannerView) return;
  // The view shows itself when its ad arrives.
  bannerView->loadAd(emptyRequest());
}

void AdmobAds::HideBanner() {
  if (bannerView) bannerView->hide();
}

void AdmobAds::AdmobInterstitial(std::string id) {
  // Kept in a field because the reload after a close runs RequestInterstitial by name, without an
  // argument.
  interId = std::move(id);
  RequestInterstitial();
}

void AdmobAds::RequestInterstitial() {
  log().info("Loading Admob Interstitial");
  interstitial = engine().ads().admob().createInterstitial(interId);
  subscribeLoadEvents(*interstitial, &AdmobAds::isAdmobInterAvailable);
  // The handler is stored inside the ad's own event, so a shared_ptr captured there would make the
  // ad own itself and never be freed.
  std::weak_ptr<sdk::InterstitialAd> made = interstitial;
  interstitial->onAdClosed.subscribe(adHandler::of(
      *this, "HandleOnAdClosed", [made](AdmobAds& self) { self.HandleOnAdClosed(made); }));
  interstitial->loadAd(emptyRequest());
}

void AdmobAds::HandleOnAdClosed(const std::weak_ptr<sdk::InterstitialAd>& closed) {
  log().info("HandleAdClosed event received");
  if (auto ad = closed.lock()) {
    ad->destroy();
    // The closed ad need not be the current one: if RequestInterstitial ran while it was on
    // screen, interstitial already holds a newer ad, which must stay.
    if (ad == interstitial) interstitial.reset();
  }
  // The text must match the op registered above. Until the reload runs there may be no
  // interstitial: after a close at 30 s, a show at 35 s throws and the mediator logs "NOT
  // Available", and the new request goes out at 40 s.
  invoke("RequestInterstitial", kInterstitialReloadSeconds);
}

void AdmobAds::ShowAdmobInterstitial() {
  if (!interstitial) throw std::runtime_error("no Admob interstitial has been requested");
  // Shown whether or not it has loaded: the network ignores a show of an
  // ad that is not there.
  interstitial->show();
}

void AdmobAds::AdmobRewarded(std::string id) {
  rewardedId = std::move(id);
  log().info("Loading Admob Rewarded Video");
  if (rewardBasedVideo) rewardBasedVideo->loadAd(emptyRequest(), rewardedId);
}

// Asks for the next video right after showing this one, as the same object serves every show.
// AdmobRewarded takes its id by value, so passing rewardedId, which it then assigns, is sound.
void AdmobAds::ShowAdmobRewarded() {
  if (!rewardBasedVideo || !rewardBasedVideo->isLoaded()) return;
  rewardBasedVideo->show();
  AdmobRewarded(rewardedId);
}

void AdmobAds::subscribeRewardedVideo() {
  sdk::RewardBasedVideoAd& video = *rewardBasedVideo;
  // Pairs each subscription with the step that takes it back. The lambda is generic because the
  // events carry different arguments. It keeps a reference to the event, which stays valid as long
  // as rewardBasedVideo holds the video.
  auto keep = [this](auto& event, auto id) { unsubscribe_.push_back([&event, id] { event.unsubscribe(id); }); };
  keep(video.onAdLoaded, video.onAdLoaded.subscribe(adHandler::of(
                             *this, "HandleRewardBasedVideoLoaded", &AdmobAds::HandleRewardBasedVideoLoaded)));
  keep(video.onAdFailedToLoad,
       video.onAdFailedToLoad.subscribe(adHandler::of(*this, "HandleRewardBasedVideoFailedToLoad",
                                                      &AdmobAds::HandleRewardBasedVideoFailedToLoad)));
  keep(video.onAdOpening, video.onAdOpening.subscribe(adHandler::of(*this, "HandleRewardBasedVideoOpened",
                                                                    &AdmobAds::HandleRewardBasedVideoOpened)));
  keep(video.onAdStarted, video.onAdStarted.subscribe(adHandler::of(*this, "HandleRewardBasedVideoStarted",
                                                                    &AdmobAds::HandleRewardBasedVideoStarted)));
  keep(video.onAdClosed, video.onAdClosed.subscribe(adHandler::of(*this, "HandleRewardBasedVideoClosed",
                                                                  &AdmobAds::HandleRewardBasedVideoClosed)));
  keep(video.onAdLeavingApplication,
       video.onAdLeavingApplication.subscribe(adHandler::of(*this, "HandleRewardBasedVideoLeftApplication",
                                                            &AdmobAds::HandleRewardBasedVideoLeftApplication)));
  keep(video.onAdRewarded, video.onAdRewarded.subscribe(adHandler::of(*this, "HandleRewardBasedVideoRewarded",
                                                                      &AdmobAds::HandleRewardBasedVideoRewarded)));
}

void AdmobAds::HandleRewardBasedVideoLoaded() {
  isAdmobRewardedAvailable = true;
  log().info("HandleRewardBasedVideoLoaded event received");
}

void AdmobAds::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
  isAdmobRewardedAvailable = false;
  log().info("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}

void AdmobAds::HandleRewardBasedVideoOpened() { log().info("HandleRewardBasedVideoOpened event received"); }
void AdmobAds::HandleRewardBasedVideoStarted() { log().info("HandleRewardBasedVideoStarted event received"); }
void AdmobAds::HandleRewardBasedVideoClosed() {
  log().info("HandleRewardBasedVideoClosed event received");
  // Only a watching gate acts at the close, under the id of the show that just ended; otherwise
  // payment belongs to the reward event.
  if (rewardGate_.watching() && rewardBasedVideo) rewardGate_.closed(rewardBasedVideo->showId(), store(), log());
}
void AdmobAds::HandleRewardBasedVideoLeftApplication() {
  log().info("HandleRewardBasedVideoLeftApplication event received");
}

void AdmobAds::HandleRewardBasedVideoRewarded(const sdk::Reward& reward) {
  // The network's amount and type reach only the log line: pay is not given them, so changing the
  // reward on the network's side does not change what the player gets.
  if (!rewardGate_.watching()) videoReward::pay(store());
  log().info("HandleRewardBasedVideoRewarded event received for " + amountText(reward.amount) + " " + reward.type);
}

}  // namespace Admob
