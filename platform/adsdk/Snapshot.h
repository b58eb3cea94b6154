// What the simulated networks show and hold at one moment, for front ends
// (to draw the ads) and for the automation driver.
#pragma once

#include <optional>
#include <string>

#include "platform/adsdk/AdTypes.h"

namespace fl::adsdk {

struct NetworkSnapshot {
  // The banner put on screen last, of those still on screen.
  std::optional<BannerShown> banner;
  // The highest state among the network's live objects of the kind:
  // showing > loaded > loading > none.
  AdState interstitial = AdState::None;
  AdState rewarded = AdState::None;
};

struct VarkoSnapshot {
  bool video = false;  // ready
  bool video1 = false;
  bool rewardedVideo = false;
  std::string showing;  // placement on screen, empty when none
};

struct Snapshot {
  NetworkSnapshot admob;
  NetworkSnapshot facebook;
  VarkoSnapshot varko;
};

}  // namespace fl::adsdk
