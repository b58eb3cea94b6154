#include "platform/adsdk/Facebook.h"

#include "platform/adsdk/detail/HubCore.h"

namespace fl::adsdk::facebook {

// The ad's screen goes away after it closed, so the activity callback
// follows the close unless a close handler disposed of the ad.
void FullScreenAd::handleClose(varko::ShowResult) {
  if (deliverable()) onClosed.raise();
  if (deliverable()) onActivityDestroyed.raise();
}

void FullScreenAd::handleActivityDestroyed() {
  if (deliverable()) onActivityDestroyed.raise();
}

void FullScreenAd::dropHandlers() {
  AdBase::dropHandlers();
  onClosed.clear();
  onActivityDestroyed.clear();
}

InterstitialAd::InterstitialAd(detail::Passkey key, std::weak_ptr<detail::HubCore> core, std::string placementId)
    : FullScreenAd(key, std::move(core), Network::Facebook, AdKind::Interstitial, std::move(placementId)) {}

RewardedVideoAd::RewardedVideoAd(detail::Passkey key, std::weak_ptr<detail::HubCore> core,
                                 std::string placementId, RewardData rewardData)
    : FullScreenAd(key, std::move(core), Network::Facebook, AdKind::Rewarded, std::move(placementId)),
      rewardData_(std::move(rewardData)) {}

// The server's answer on the reward arrives before the close; one that
// comes late reads here as no response.
void RewardedVideoAd::handleClose(varko::ShowResult result) {
  const auto core = hub();
  const bool finished = result == varko::ShowResult::Finished && !(core && core->facebook.failRewardValidation);
  const bool validated = core && core->checkReward(Network::Facebook, showId(), finished).value_or(false);
  if (deliverable()) (validated ? onServerRewardValidated : onServerRewardFailed).raise();
  FullScreenAd::handleClose(result);
}

void RewardedVideoAd::dropHandlers() {
  FullScreenAd::dropHandlers();
  onServerRewardValidated.clear();
  onServerRewardFailed.clear();
}

}  // namespace fl::adsdk::facebook
