/*
 * Shows Varko videos and keeps two availability flags for the rest of the game to read. Each
 * update() asks the network afresh, and the show methods ask again rather than rely on those
 * flags, doing nothing when no placement is ready. A rewarded show hands over a callback whose
 * outcome ends up only in the log.
 */
#include "ads/VarkoAdv.h"

#include "ads/AdHandler.h"
#include "platform/adsdk/AdHub.h"
#include "platform/engine/ClassBuilder.h"

namespace VarkoAds {

namespace sdk = fl::adsdk::varko;

FL_CLASS(VarkoAdv, "VarkoAds.VarkoAdv") {
  c.field("isVarkoInterstitialAvailable", &VarkoAdv::isVarkoInterstitialAvailable)
      .field("isVarkoRewardedAvailable", &VarkoAdv::isVarkoRewardedAvailable)
      .field("placementId", &VarkoAdv::placementId)
      .field("testMode", &VarkoAdv::testMode)
      .op("InitializeVarkoAds", &VarkoAdv::InitializeVarkoAds)
      .op("ShowVarkoInterstitial", &VarkoAdv::ShowVarkoInterstitial)
      .op("ShowVarkoInterstitial_Failover", &VarkoAdv::ShowVarkoInterstitial_Failover)
      .op("ShowVarkoRewarded", &VarkoAdv::ShowVarkoRewarded);
}

bool VarkoAdv::ready(const std::string& placement) { return engine().ads().varko().isReady(placement); }

void VarkoAdv::update() {
  // Either placement counts, matching the fallback in ShowVarkoInterstitial. With only "video"
  // ready this is true, yet ShowVarkoInterstitial_Failover shows nothing.
  isVarkoInterstitialAvailable = ready(kVideo) || ready(kVideoFailover);
  isVarkoRewardedAvailable = ready(placementId);
}

// testMode is read at this call, so set it first; a later change is not passed on from here.
void VarkoAdv::InitializeVarkoAds(std::string id) { engine().ads().varko().initialize(std::move(id), testMode); }

void VarkoAdv::ShowVarkoInterstitial() {
  sdk::Sdk& network = engine().ads().varko();
  if (network.isReady(kVideo)) network.show(kVideo);
  else if (network.isReady(kVideoFailover)) network.show(kVideoFailover);
}

void VarkoAdv::ShowVarkoInterstitial_Failover() {
  sdk::Sdk& network = engine().ads().varko();
  if (network.isReady(kVideoFailover)) network.show(kVideoFailover);
}

void VarkoAdv::ShowVarkoRewarded() {
  sdk::ShowOptions options;
  // The options are built for each call because show() takes them by move. When the placement is
  // not ready they are dropped with the callback.
  options.resultCallback = adHandler::of(*this, "HandleShowResult", &VarkoAdv::HandleShowResult);
  sdk::Sdk& network = engine().ads().varko();
  if (network.isReady(placementId)) network.show(placementId, std::move(options));
}

void VarkoAdv::HandleShowResult(sdk::ShowResult result) {
  switch (result) {
    case sdk::ShowResult::Failed: log().error("Video failed to show"); break;
    case sdk::ShowResult::Skipped: log().warning("Video was skipped - Do NOT reward the player"); break;
    case sdk::ShowResult::Finished: log().info("Reward the player"); break;
  }
}

}  // namespace VarkoAds
