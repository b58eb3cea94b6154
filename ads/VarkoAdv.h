// The Varko video network adapter: two video placements ("video", with
// "video1" as its failover) and a rewarded one. The network keeps its
// placements ready by itself; the adapter only asks and shows.
#pragma once

#include <string>

#include "platform/adsdk/AdTypes.h"
#include "platform/engine/Behaviour.h"

namespace VarkoAds {

class VarkoAdv : public fl::Behaviour {
 public:
  static constexpr const char* kVideo = "video";
  static constexpr const char* kVideoFailover = "video1";

  bool isVarkoInterstitialAvailable = false;
  bool isVarkoRewardedAvailable = false;
  std::string placementId = "rewardedVideo";
  bool testMode = true;

  void update() override;

  void InitializeVarkoAds(std::string id);
  void ShowVarkoInterstitial();
  void ShowVarkoInterstitial_Failover();
  void ShowVarkoRewarded();
  // No outcome pays a reward.
  void HandleShowResult(fl::adsdk::varko::ShowResult result);

 private:
  bool ready(const std::string& placement);
};

}  // namespace VarkoAds
