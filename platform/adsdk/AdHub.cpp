/*
 * Controls three ad networks that share one HubCore: the constructor makes the core and gives it
 * to each network member, so state set through the hub is common to them. The caller supplies the
 * time through tick, which refuses to go backwards. Calls are mainly forwarded to the core, while
 * Varko's placement readiness is held by varko_ and read from there for a snapshot.
 */
#include "platform/adsdk/AdHub.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/adsdk/detail/HubCore.h"

namespace fl::adsdk {

namespace {

double checkedDelay(double seconds) {
  // NaN compares false with everything, so the sign test alone would let it through.
  if (!std::isfinite(seconds) || seconds < 0) {
    throw std::invalid_argument("ad hub: load delay must be a finite number of seconds >= 0, got " +
                                std::to_string(seconds));
  }
  // Returning the value lets the check run inside the constructor's initialiser list, before the
  // core is made.
  return seconds;
}

}  // namespace

// Members are initialised in declaration order, so core_ has to be declared before the three
// networks that receive it.
AdHub::AdHub(AdHubSettings settings)
    : core_(std::make_shared<detail::HubCore>(checkedDelay(settings.loadDelaySeconds))),
      admob_(core_),
      facebook_(core_),
      varko_(core_) {}

AdHub::~AdHub() = default;

void AdHub::tick(double unscaledNowSeconds) {
  // An equal time is accepted: with the clock at 5, tick(5) passes while tick(4.9) throws before
  // the core's tick is reached.
  if (!std::isfinite(unscaledNowSeconds) || unscaledNowSeconds < core_->now()) {
    throw std::invalid_argument("ad hub: tick time must be finite and not before " +
                                std::to_string(core_->now()) + ", got " + std::to_string(unscaledNowSeconds));
  }
  core_->tick(unscaledNowSeconds);
}

double AdHub::now() const { return core_->now(); }

double AdHub::loadDelay() const { return core_->loadDelay(); }

std::size_t AdHub::pendingCount() const { return core_->queue().size(); }

void AdHub::setFill(Network network, bool fill) {
  core_->setFill(network, fill);
  // Varko also keeps readiness per placement, so this overwrites whatever setVarkoReady set
  // earlier. To make one placement differ, call setVarkoReady after setFill.
  if (network == Network::Varko) {
    for (std::string_view placement : varko::kPlacements) varko_.setReady(placement, fill);
  }
}

bool AdHub::fill(Network network) const { return core_->fill(network); }

void AdHub::setVarkoReady(std::string_view placement, bool ready) { varko_.setReady(placement, ready); }

bool AdHub::closeShowing(varko::ShowResult result) { return core_->closeTop(result); }

void AdHub::setRewardVerdict(RewardVerdict verdict) { core_->rewardVerdict = verdict; }

RewardVerdict AdHub::rewardVerdict() const { return core_->rewardVerdict; }

// Returns the core's own object by reference, so changes made through it stay in the core.
RewardChecks& AdHub::rewardChecks() { return core_->rewardChecks; }

void AdHub::setPersonalised(Network network, bool personalised) { core_->setPersonalised(network, personalised); }

bool AdHub::personalised(Network network) const { return core_->personalised(network); }

bool AdHub::clickShowing() { return core_->clickTop(); }

bool AdHub::destroyShowingActivity() { return core_->abandonTop(); }

bool AdHub::clickBanner(Network network) { return core_->clickBanner(network); }

Snapshot AdHub::snapshot() const {
  // Admob and Facebook report the same three states from the core, so one lambda serves both;
  // Varko is filled in by placement below.
  auto networkSnapshot = [this](Network network) {
    return NetworkSnapshot{core_->topBanner(network), core_->stateOf(network, AdKind::Interstitial),
                           core_->stateOf(network, AdKind::Rewarded)};
  };
  Snapshot s;
  s.admob = networkSnapshot(Network::Admob);
  s.facebook = networkSnapshot(Network::Facebook);
  s.varko.video = varko_.isReady("video");
  s.varko.video1 = varko_.isReady("video1");
  s.varko.rewardedVideo = varko_.isReady("rewardedVideo");
  s.varko.showing = varko_.showing();
  return s;
}

KindStats AdHub::stats(Network network, AdKind kind) const { return core_->stats(network, kind); }

}  // namespace fl::adsdk
