/*
 * Makes the Admob ads through the hub core and holds the network's single rewarded video, which
 * exists from construction on.
 */
#include "platform/adsdk/Admob.h"

#include "platform/adsdk/detail/HubCore.h"

namespace fl::adsdk::admob {

// The video is made from core_, which must therefore stay declared before rewardBasedVideo_.
Sdk::Sdk(std::shared_ptr<detail::HubCore> core)
    : core_(std::move(core)), rewardBasedVideo_(core_->make<RewardBasedVideoAd>()) {}

void Sdk::initialize(std::string appId) {
  // The first id stays, even an empty one.
  if (initialized_) return;
  initialized_ = true;
  appId_ = std::move(appId);
}

std::shared_ptr<BannerView> Sdk::createBannerView(std::string adUnitId, AdSize size, AdPosition position) {
  return core_->make<BannerView>(std::move(adUnitId), size, position);
}

std::shared_ptr<InterstitialAd> Sdk::createInterstitial(std::string adUnitId) {
  return core_->make<InterstitialAd>(std::move(adUnitId));
}

}  // namespace fl::adsdk::admob
