// The hub's shared state, reached by ad objects through a weak pointer so
// that an object outliving its hub is harmless: the clock, the fill switches,
// the waiting callbacks, what is on screen, every object made, the counters.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/adsdk/AdTypes.h"
#include "platform/adsdk/RewardChecks.h"
#include "platform/adsdk/detail/AdObject.h"
#include "platform/adsdk/detail/CallbackQueue.h"

namespace fl::adsdk::detail {

class HubCore : public std::enable_shared_from_this<HubCore> {
 public:
  explicit HubCore(double loadDelaySeconds) : loadDelay_(loadDelaySeconds) {}

  double now() const { return now_; }
  double loadDelay() const { return loadDelay_; }
  // Moves the clock (the hub checks the value) and runs what is due.
  void tick(double now);
  CallbackQueue& queue() { return queue_; }

  bool fill(Network network) const { return fill_[index(network)]; }
  void setFill(Network network, bool fill) { fill_[index(network)] = fill; }
  KindStats& stats(Network network, AdKind kind) { return stats_[index(network)][index(kind)]; }
  const KindStats& stats(Network network, AdKind kind) const { return stats_[index(network)][index(kind)]; }

  template <class T, class... A>
  std::shared_ptr<T> make(A&&... args) {
    auto object = std::make_shared<T>(Passkey{}, weak_from_this(), std::forward<A>(args)...);
    std::erase_if(objects_, [](const std::weak_ptr<AdObject>& w) { return w.expired(); });
    objects_.push_back(object);
    ++stats(object->network(), object->kind()).created;
    return object;
  }

  // Screen. Full-screen ads stack across networks, at most one per network.
  bool fullScreenBusy(Network network) const;
  void pushFullScreen(std::shared_ptr<AdObject> ad);
  void putBanner(std::shared_ptr<AdObject> banner);
  void removeFromScreen(const AdObject* ad);

  // Player actions on the most recently shown full-screen ad; false when
  // none is showing.
  bool closeTop(varko::ShowResult result);
  bool clickTop();
  bool abandonTop();
  // Player click on the top banner of the network; false when none is shown.
  bool clickBanner(Network network);

  // Highest state among the live objects of that network and kind.
  AdState stateOf(Network network, AdKind kind) const;
  std::optional<BannerShown> topBanner(Network network) const;

  // Whether the network may personalise the ads it loads from now on.
  bool personalised(Network network) const { return personalised_[index(network)]; }
  void setPersonalised(Network network, bool on) { personalised_[index(network)] = on; }

  // The server's check of a rewarded video closed now (finished: watched
  // to its end and not refused by a network switch). Returns the answer
  // when it is given at once, nothing when it comes late.
  std::optional<bool> checkReward(Network network, std::uint64_t showId, bool finished);
  RewardVerdict rewardVerdict = RewardVerdict::Confirm;
  RewardChecks rewardChecks;
  std::uint64_t nextShowId() { return ++shows_; }

  struct FacebookSwitches {
    bool refuseViews = false;
    bool failRewardValidation = false;
  };
  FacebookSwitches facebook;

 private:
  static constexpr std::size_t index(Network n) { return static_cast<std::size_t>(n); }
  static constexpr std::size_t index(AdKind k) { return static_cast<std::size_t>(k); }
  // Takes the top full-screen ad for a player action, after delivering its
  // show-time callbacks; null when nothing is showing any more.
  std::shared_ptr<AdObject> topForAction();

  double now_ = 0;
  double loadDelay_;
  CallbackQueue queue_;
  std::array<bool, 3> fill_{true, true, true};
  std::array<bool, 3> personalised_{true, true, true};
  std::uint64_t shows_ = 0;
  std::array<std::array<KindStats, 4>, 3> stats_{};
  std::vector<std::weak_ptr<AdObject>> objects_;
  std::vector<std::shared_ptr<AdObject>> fullScreen_;  // oldest first
  std::vector<std::shared_ptr<AdObject>> banners_;     // bottom first
};

}  // namespace fl::adsdk::detail
