/*
 * Creates Facebook ads through the hub's core, which counts them, and sets the core's Facebook
 * switches. An ad view can be refused at creation with an exception, while an empty id for the
 * other kinds shows up as a failed load.
 */
#include "platform/adsdk/Facebook.h"

#include "platform/adsdk/detail/HubCore.h"

namespace fl::adsdk::facebook {

std::shared_ptr<AdView> Sdk::createAdView(std::string placementId, AdSize size) {
  const char* refusal = placementId.empty()      ? "Facebook ad view refused: empty placement id"
                        : core_->facebook.refuseViews ? "Facebook ad view refused by the network"
                                                      : nullptr;
  if (refusal != nullptr) {
    ++core_->stats(Network::Facebook, AdKind::Banner).refused;
    throw AdError(refusal);
  }
  return core_->make<AdView>(std::move(placementId), size);
}

std::shared_ptr<InterstitialAd> Sdk::createInterstitial(std::string placementId) {
  return core_->make<InterstitialAd>(std::move(placementId));
}

std::shared_ptr<RewardedVideoAd> Sdk::createRewardedVideo(std::string placementId, RewardData rewardData) {
  return core_->make<RewardedVideoAd>(std::move(placementId), std::move(rewardData));
}

void Sdk::refuseViews(bool refuse) { core_->facebook.refuseViews = refuse; }

// Read when a rewarded video closes, so it also applies to ads already made or showing.
void Sdk::failRewardValidation(bool fail) { core_->facebook.failRewardValidation = fail; }

}  // namespace fl::adsdk::facebook
