// The three simulated test-mode ad networks, their clock and their pending
// callbacks, behind one object that the engine owns.
//
// Timing: the engine calls tick() once per frame on the main thread. Every
// load result and every show-time callback fires from inside tick(), never
// from inside the call that started it: a load ends at the first tick whose
// time is at least loadDelaySeconds past the previous tick (the hub's clock
// when the load started); show-time callbacks (opening, started, impression)
// fire at the next tick. Calls queued by a callback wait for a later tick.
//
// Player actions (closeShowing, clickShowing, destroyShowingActivity,
// clickBanner) are the tests' and the driver's stand-in for a touch; they
// run their callbacks at once, on the calling (main) thread, between frames.
//
// Screen: banners and full-screen ads are independent; an ad on screen
// blocks nothing by itself. At most one full-screen ad per network shows at
// a time; ads of different networks stack, and the player actions act on the
// one shown last. Front ends read snapshot() to draw them.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "platform/adsdk/AdTypes.h"
#include "platform/adsdk/Admob.h"
#include "platform/adsdk/Facebook.h"
#include "platform/adsdk/RewardChecks.h"
#include "platform/adsdk/Snapshot.h"
#include "platform/adsdk/Varko.h"

namespace fl::adsdk {

struct AdHubSettings {
  double loadDelaySeconds = 0.5;  // finite, >= 0
};

class AdHub {
 public:
  // Throws std::invalid_argument for a negative or non-finite delay.
  explicit AdHub(AdHubSettings settings = {});
  ~AdHub();
  AdHub(const AdHub&) = delete;
  AdHub& operator=(const AdHub&) = delete;

  // unscaledNowSeconds: finite and not before the previous tick, else
  // std::invalid_argument and nothing changes.
  void tick(double unscaledNowSeconds);
  double now() const;
  double loadDelay() const;
  // Callbacks and refills waiting for a tick.
  std::size_t pendingCount() const;

  admob::Sdk& admob() { return admob_; }
  facebook::Sdk& facebook() { return facebook_; }
  varko::Sdk& varko() { return varko_; }

  // Whether the loads of a network that start from now on fill (default
  // true); loads already started keep what they had. For Varko it switches
  // the readiness of all three placements, as setVarkoReady does.
  void setFill(Network network, bool fill);
  bool fill(Network network) const;
  // Readiness of a Varko placement ("video", "video1", "rewardedVideo"),
  // changed at once (an ad on screen gets its successor only after the
  // close). Default on. Throws std::invalid_argument for another name.
  void setVarkoReady(std::string_view placement, bool ready);

  // Closes the full-screen ad shown last; its close callbacks run before
  // this returns. result says how a video ended (a Varko show's callback
  // gets it; a rewarded video rewards only Finished). False when nothing shows.
  bool closeShowing(varko::ShowResult result = varko::ShowResult::Finished);
  // How the servers answer the check of the rewarded videos (Admob and
  // Facebook) closed from now on; default Confirm. The answers reach
  // rewardChecks().onChecked.
  void setRewardVerdict(RewardVerdict verdict);
  RewardVerdict rewardVerdict() const;
  RewardChecks& rewardChecks();
  // Whether a network may personalise the ads of the loads (Varko: the
  // shows) that start from now on, as the player agreed; default true. Each
  // one started without counts in KindStats::nonPersonalised.
  void setPersonalised(Network network, bool personalised);
  bool personalised(Network network) const;
  // Clicks the full-screen ad shown last. False when nothing shows.
  bool clickShowing();
  // The full-screen ad shown last goes away without a close (its screen was
  // destroyed). False when nothing shows.
  bool destroyShowingActivity();
  // Clicks the network's top banner. False when it shows none.
  bool clickBanner(Network network);

  Snapshot snapshot() const;
  KindStats stats(Network network, AdKind kind) const;

 private:
  std::shared_ptr<detail::HubCore> core_;
  admob::Sdk admob_;
  facebook::Sdk facebook_;
  varko::Sdk varko_;
};

}  // namespace fl::adsdk
