/*
 * Turns the show, close and click steps of Admob's full-screen ads into events. FullScreenAd
 * raises opening and closed, and the rewarded video adds its own events around them. Since a
 * handler may destroy the ad, the rewarded video tests gone() before going on to the next base or
 * started event.
 */
#include "platform/adsdk/Admob.h"

#include "platform/adsdk/detail/HubCore.h"

namespace fl::adsdk::admob {

void FullScreenAd::handleShown() { onAdOpening.raise(); }

void FullScreenAd::handleClose(varko::ShowResult) { onAdClosed.raise(); }

void FullScreenAd::dropHandlers() {
  AdBase::dropHandlers();
  onAdOpening.clear();
  onAdClosed.clear();
}

InterstitialAd::InterstitialAd(detail::Passkey key, std::weak_ptr<detail::HubCore> core, std::string adUnitId)
    : FullScreenAd(key, std::move(core), Network::Admob, AdKind::Interstitial, std::move(adUnitId)) {}

RewardBasedVideoAd::RewardBasedVideoAd(detail::Passkey key, std::weak_ptr<detail::HubCore> core)
    : FullScreenAd(key, std::move(core), Network::Admob, AdKind::Rewarded, std::string()) {}

void RewardBasedVideoAd::loadAd(const AdRequest& request, std::string adUnitId) {
  if (gone()) return;
  // Set before load(), because the one rewarded object serves whatever ad unit each load names; it
  // is constructed with an empty id.
  setUnitId(std::move(adUnitId));
  load(request);
}

void RewardBasedVideoAd::handleShown() {
  FullScreenAd::handleShown();
  if (!gone()) onAdStarted.raise();
}

// The reward comes before the close, as for a video watched to its end,
// and the server's check between them.
void RewardBasedVideoAd::handleClose(varko::ShowResult result) {
  const bool finished = result == varko::ShowResult::Finished;
  if (finished) onAdRewarded.raise(kTestReward);
  // Runs for unfinished videos too: Skipped raises no reward, sends false here and still ends in
  // onAdClosed.
  if (auto core = hub()) core->checkReward(Network::Admob, showId(), finished);
  if (!gone()) FullScreenAd::handleClose(result);
}

void RewardBasedVideoAd::handleClick() { onAdLeavingApplication.raise(); }

// An event added to this class must be cleared here as well.
void RewardBasedVideoAd::dropHandlers() {
  FullScreenAd::dropHandlers();
  onAdStarted.clear();
  onAdRewarded.clear();
  onAdLeavingApplication.clear();
}

}  // namespace fl::adsdk::admob
