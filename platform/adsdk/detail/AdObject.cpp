#include "platform/adsdk/detail/AdObject.h"

#include "platform/adsdk/detail/HubCore.h"

namespace fl::adsdk::detail {

namespace {

std::string failureMessage(Network network, const std::string& unitId) {
  if (!unitId.empty()) return "No fill";
  return network == Network::Facebook ? "Invalid placement id" : "Invalid ad unit id";
}

}  // namespace

AdObject::AdObject(Passkey, std::weak_ptr<HubCore> core, Network network, AdKind kind, std::string unitId)
    : core_(std::move(core)), network_(network), kind_(kind), unitId_(std::move(unitId)) {}

AdState AdObject::state() const {
  if (gone_) return AdState::None;
  if (onScreen_) return AdState::Showing;
  switch (load_) {
    case Load::Loading: return AdState::Loading;
    case Load::Loaded: return AdState::Loaded;
    case Load::None: break;
  }
  return AdState::None;
}

bool AdObject::startLoad() {
  auto core = core_.lock();
  if (!core || gone_) return false;
  // Fill is decided now: a later change of the switch leaves this load alone.
  const bool filled = core->fill(network_) && !unitId_.empty();
  const std::string message = filled ? std::string() : failureMessage(network_, unitId_);
  const std::uint64_t token = ++loadToken_;
  // A banner that loads anew shows nothing until the new ad arrives; a
  // full-screen ad may load its successor while it shows.
  if (kind_ == AdKind::Banner) leaveScreen();
  load_ = Load::Loading;
  ++core->stats(network_, kind_).loadsStarted;
  if (!core->personalised(network_)) ++core->stats(network_, kind_).nonPersonalised;
  core->queue().at(core->now() + core->loadDelay(), nullptr,
                   [weak = weak_from_this(), token, filled, message] {
                     if (auto self = weak.lock()) self->completeLoad(token, filled, message);
                   });
  return true;
}

void AdObject::completeLoad(std::uint64_t token, bool filled, const std::string& message) {
  if (gone_ || token != loadToken_) return;
  load_ = filled ? Load::Loaded : Load::None;
  if (auto core = core_.lock()) {
    auto& stats = core->stats(network_, kind_);
    ++(filled ? stats.loadsSucceeded : stats.loadsFailed);
  }
  handleLoadResult(filled, message);
}

bool AdObject::startShow() {
  auto core = core_.lock();
  if (!core || gone_ || load_ != Load::Loaded || onScreen_ || core->fullScreenBusy(network_)) return false;
  load_ = Load::None;
  enterFullScreen();
  return true;
}

void AdObject::enterFullScreen() {
  auto core = core_.lock();
  if (!core || gone_ || onScreen_) return;
  onScreen_ = true;
  showId_ = core->nextShowId();
  ++core->stats(network_, kind_).shows;
  // A Varko show is its request: the placement had its ad before.
  if (kind_ == AdKind::Video && !core->personalised(network_)) ++core->stats(network_, kind_).nonPersonalised;
  core->pushFullScreen(shared_from_this());
  scheduleShown();
}

bool AdObject::putBannerOnScreen() {
  auto core = core_.lock();
  if (!core || gone_ || load_ != Load::Loaded) return false;
  onScreen_ = true;
  ++core->stats(network_, kind_).shows;
  core->putBanner(shared_from_this());
  scheduleShown();
  return true;
}

// The show-time callbacks (opening, impression) wait for the next tick, like
// every other callback; a close before then delivers them first.
void AdObject::scheduleShown() {
  auto core = core_.lock();
  core->queue().at(core->now(), this, [weak = weak_from_this()] {
    auto self = weak.lock();
    if (self && !self->gone_ && self->onScreen_) self->handleShown();
  });
}

void AdObject::leaveScreen() {
  if (!onScreen_) return;
  auto keep = shared_from_this();  // the screen may hold the last reference
  onScreen_ = false;
  if (auto core = core_.lock()) core->removeFromScreen(this);
}

void AdObject::retire() {
  if (gone_) return;
  auto keep = shared_from_this();
  leaveScreen();
  gone_ = true;
  load_ = Load::None;
  ++loadToken_;
  if (auto core = core_.lock()) ++core->stats(network_, kind_).disposals;
  dropHandlers();
}

void AdObject::countUndelivered() {
  if (auto core = core_.lock()) ++core->stats(network_, kind_).undelivered;
}

}  // namespace fl::adsdk::detail
