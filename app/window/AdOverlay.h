// The simulated networks' ads as the window shows them: banners at their
// size and place, full-screen interstitials and videos over everything
// with a close button. A full-screen ad takes every touch, as the ad's own
// screen would on a phone.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/adsdk/Snapshot.h"
#include "platform/base/Math.h"

namespace fl::window {

struct AdPanel {
  enum class Kind { Banner, FullScreen };
  Kind kind = Kind::Banner;
  adsdk::Network network = adsdk::Network::Admob;
  std::string title;                 // what the panel says
  bool video = false;                // rewarded videos and Varko placements
  std::array<float, 4> rect{};       // left, bottom, right, top (screen pixels)
  std::array<float, 4> closeRect{};  // full-screen ads only
};

// Banner sizes are in density-independent pixels; a landscape phone is
// about 480 of them high.
constexpr float kDpPerScreenHeight = 480;

// Banners first, then the full-screen ads (drawn on top).
std::vector<AdPanel> layoutAds(const adsdk::Snapshot& snapshot, Vec2 screen);

struct AdHit {
  enum class What { None, Close, Covered, Banner };
  What what = What::None;
  adsdk::Network network = adsdk::Network::Admob;
};

// What a press at p lands on: full-screen ads first, the last one on top.
AdHit hitAds(const std::vector<AdPanel>& panels, Vec2 p);

// Where a banner goes for a position word ("top", "bottom right", "center").
std::array<float, 4> placeBanner(std::string_view position, Vec2 size, Vec2 screen);

}  // namespace fl::window
