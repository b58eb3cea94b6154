// Simulated Varko video network, test mode: three placements, "video",
// "video1" and "rewardedVideo", that are ready or not. Reached through
// hub.varko(); see AdHub.h for the clock.
//
// - Before initialize() nothing is ready. initialize() with a game id starts
//   the network; each placement whose readiness switch is on
//   (AdHub::setVarkoReady, default on) becomes ready one load delay later.
//   An empty game id does not start the network (nothing ever becomes
//   ready); a second call changes nothing. Test ads are served whatever
//   testMode says.
// - show() of a ready placement shows it and returns true; while it shows,
//   that placement is not ready and no other placement can be shown.
//   Otherwise show() does nothing and returns false (no callback).
// - AdHub::closeShowing(result) ends the show and then calls the options'
//   resultCallback, if any, with that result. The placement is ready again
//   one load delay after the close, if its switch is still on.
//   AdHub::destroyShowingActivity ends the show without calling back.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/adsdk/AdTypes.h"

namespace fl::adsdk {
class AdHub;
namespace detail {
class HubCore;
}
}  // namespace fl::adsdk

namespace fl::adsdk::varko {

inline constexpr std::array<std::string_view, 3> kPlacements{"video", "video1", "rewardedVideo"};

struct ShowOptions {
  std::function<void(ShowResult)> resultCallback;
};

class ShowingVideo;

class Sdk {
 public:
  Sdk(const Sdk&) = delete;
  Sdk& operator=(const Sdk&) = delete;

  void initialize(std::string gameId, bool testMode);
  bool isInitialized() const { return initialized_; }
  int initializeCalls() const { return initializeCalls_; }
  // Of the first call.
  const std::string& gameId() const { return gameId_; }
  bool testMode() const { return testMode_; }

  // False for a name that is not a placement.
  bool isReady(std::string_view placement) const;
  bool show(std::string_view placement, ShowOptions options = {});
  // The placement being shown; empty when none.
  const std::string& showing() const { return showing_; }

 private:
  friend class fl::adsdk::AdHub;
  friend class ShowingVideo;
  struct Placement {
    std::string_view name;
    bool readySwitch = true;
    bool hasAd = false;
    std::uint64_t generation = 0;  // a delayed refill applies only if nothing changed since
  };

  explicit Sdk(std::shared_ptr<detail::HubCore> core);
  // Throws std::invalid_argument for a name that is not a placement.
  void setReady(std::string_view placement, bool ready);
  void endShow();
  Placement* find(std::string_view name);
  const Placement* find(std::string_view name) const;
  void refillLater(Placement& placement);

  std::shared_ptr<detail::HubCore> core_;
  std::array<Placement, 3> placements_;
  std::string showing_;
  std::string gameId_;
  bool testMode_ = false;
  bool initialized_ = false;
  int initializeCalls_ = 0;
};

}  // namespace fl::adsdk::varko
