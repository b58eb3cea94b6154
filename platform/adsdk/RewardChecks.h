// Where the networks' servers report their check of a watched rewarded
// video: the game's own reward server, reached through the hub. Answers
// come from inside AdHub::closeShowing (confirm, fail) or from a later tick
// (late), and are keyed by the show they judge, so they arrive even after
// the game disposed of the ad that was shown.
#pragma once

#include "platform/adsdk/AdTypes.h"
#include "platform/adsdk/Event.h"

namespace fl::adsdk {

namespace detail {
class HubCore;
}

class RewardChecks {
 public:
  Event<RewardChecks, const RewardCheck&> onChecked;

 private:
  friend class detail::HubCore;
  void deliver(const RewardCheck& check) { onChecked.raise(check); }
};

}  // namespace fl::adsdk
