// The Facebook network adapter: a banner view, the interstitial and the
// rewarded video, as the mediator (Pine_Harbor::Ads) asks for them.
//
// One loaded mark (isLoaded) and one closed mark (didClose) are shared by
// the interstitial and the rewarded video: either load sets the mark, and
// either show tests and clears it. Each show requests the next ad at once;
// the shown ad is disposed of by its own close callback, so a successor
// already in the field is never touched. A closed rewarded video pays 100
// coins, watched to its end or not; under ads.verifyRewards only once the
// network's server confirmed it (RewardGate).
#pragma once

#include <memory>
#include <string>

#include "ads/RewardGate.h"
#include "platform/adsdk/Facebook.h"
#include "platform/engine/Behaviour.h"

namespace Facebook {

class FacebookAds : public fl::Behaviour {
 public:
  std::shared_ptr<fl::adsdk::facebook::AdView> adView;
  fl::adsdk::facebook::AdPosition currentAdViewPosition = fl::adsdk::facebook::AdPosition::TOP;
  std::shared_ptr<fl::adsdk::facebook::InterstitialAd> interstitialAd;
  std::shared_ptr<fl::adsdk::facebook::RewardedVideoAd> rewardedVideoAd;
  bool isLoaded = false;
  bool didClose = false;
  std::string interId;
  std::string rewardedId;
  bool isFbBannerAvailable = false;
  bool isFbInterAvailable = false;
  bool isFbRewardedAvailable = false;

  // size: "Small", "Medium" or "Large". Fails for another size and when the
  // network refuses to make the view.
  void LoadFBBanner(std::string id, std::string size);
  void HideBanner();
  void LoadFBInterstitial(std::string id);
  // Both fail when their ad was never requested while the shared mark is set.
  void ShowFBInterstitial();
  void LoadFBRewardedVideo(std::string id);
  void ShowFBRewarded();

 private:
  void requestInterstitial();
  void requestRewardedVideo();
  std::string owner() const { return self().path(); }
  void payClosedVideo(const std::shared_ptr<fl::adsdk::facebook::RewardedVideoAd>& shown);

  RewardGate rewardGate_;
};

}  // namespace Facebook
