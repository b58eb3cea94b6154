// The Admob network adapter: banners, the interstitial and the rewarded
// video, as the mediator (Pine_Harbor::Ads) asks for them.
//
// Decisions of this adapter:
// - The rewarded-video object is the network's single RewardBasedVideoAd,
//   taken when the network is started (InitializeAds), and its handlers are
//   subscribed then; so a rewarded video watched to its end pays 100 coins.
//   Without InitializeAds there is no such object: AdmobRewarded only keeps
//   the id and logs, ShowAdmobRewarded does nothing.
// - The interstitial comes back: when it closes it is destroyed and a new
//   one is requested 10 s (game time) later by the operation
//   "RequestInterstitial", so the studio's interstitial is not a one-off.
// - Under ads.verifyRewards a rewarded video pays at its close only once
//   the network's server confirmed it (RewardGate), not at the reward event.
// - A new banner view replaces the previous one in bannerView and destroys
//   it: once replaced nothing could ever hide it again.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/RewardGate.h"
#include "platform/adsdk/Admob.h"
#include "platform/engine/Behaviour.h"

namespace Admob {

class AdmobAds : public fl::Behaviour {
 public:
  static constexpr double kInterstitialReloadSeconds = 10.0;

  std::shared_ptr<fl::adsdk::admob::BannerView> bannerView;
  std::shared_ptr<fl::adsdk::admob::InterstitialAd> interstitial;
  std::shared_ptr<fl::adsdk::admob::RewardBasedVideoAd> rewardBasedVideo;
  std::string interId;
  std::string rewardedId;
  bool isAdmobBannerAvailable = false;
  bool isAdmobInterAvailable = false;
  bool isAdmobRewardedAvailable = false;

  ~AdmobAds() override;

  void InitializeAds(std::string id);
  // size: "Normal", "Medium" or "Smart".
  void AdmobBanner(std::string id, std::string size);
  void HideBanner();
  void AdmobInterstitial(std::string id);
  void RequestInterstitial();
  // Fails when no interstitial has been requested.
  void ShowAdmobInterstitial();
  void AdmobRewarded(std::string id);
  void ShowAdmobRewarded();

 private:
  void subscribeLoadEvents(fl::adsdk::admob::AdBase& ad, bool AdmobAds::*available);
  void subscribeRewardedVideo();
  void HandleOnAdClosed(const std::weak_ptr<fl::adsdk::admob::InterstitialAd>& closed);
  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoFailedToLoad(const std::string& message);
  void HandleRewardBasedVideoOpened();
  void HandleRewardBasedVideoStarted();
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoLeftApplication();
  void HandleRewardBasedVideoRewarded(const fl::adsdk::admob::Reward& reward);

  // The rewarded-video object belongs to the network and outlives this
  // adapter: its subscriptions are taken back when the adapter goes.
  std::vector<std::function<void()>> unsubscribe_;
  RewardGate rewardGate_;
};

}  // namespace Admob
