/*
 * Carries the clock, the screen and the player's actions for all networks. An action takes the
 * newest full-screen ad, runs its waiting show-time callbacks, updates screen and counters, and
 * only then calls the ad's hook. Those callbacks can change the screen, so each action checks
 * again that the ad is still on it.
 */
#include "platform/adsdk/detail/HubCore.h"

#include <algorithm>

namespace fl::adsdk::detail {

void HubCore::tick(double now) {
  // Set before the calls run, so that a load they start is timed from the new moment.
  now_ = now;
  queue_.runDue(now);
}

bool HubCore::fullScreenBusy(Network network) const {
  return std::any_of(fullScreen_.begin(), fullScreen_.end(),
                     [network](const auto& ad) { return ad->network() == network; });
}

void HubCore::pushFullScreen(std::shared_ptr<AdObject> ad) { fullScreen_.push_back(std::move(ad)); }

void HubCore::putBanner(std::shared_ptr<AdObject> banner) {
  // A banner shown again moves to the top instead of being listed twice.
  std::erase(banners_, banner);
  banners_.push_back(std::move(banner));
}

void HubCore::removeFromScreen(const AdObject* ad) {
  auto same = [ad](const std::shared_ptr<AdObject>& p) { return p.get() == ad; };
  std::erase_if(fullScreen_, same);
  std::erase_if(banners_, same);
}

std::shared_ptr<AdObject> HubCore::topForAction() {
  if (fullScreen_.empty()) return nullptr;
  // Copied, because a callback run below may take the ad off the stack and drop the stack's
  // reference.
  std::shared_ptr<AdObject> ad = fullScreen_.back();
  queue_.runTagged(ad.get());
  // A show-time callback may itself have closed or disposed of it.
  return ad->onScreen_ ? ad : nullptr;
}

bool HubCore::closeTop(varko::ShowResult result) {
  if (fullScreen_.empty()) return false;
  if (auto ad = topForAction()) {
    // Off the screen first, so the close handler can already show the network's next ad.
    ad->leaveScreen();
    ++stats(ad->network(), ad->kind()).closes;
    ad->handleClose(result);
  }
  // Also true when a show-time callback had removed the ad: something was showing when the player
  // acted.
  return true;
}

bool HubCore::clickTop() {
  if (fullScreen_.empty()) return false;
  if (auto ad = topForAction()) {
    ++stats(ad->network(), ad->kind()).clicks;
    ad->handleClick();
  }
  return true;
}

bool HubCore::abandonTop() {
  if (fullScreen_.empty()) return false;
  if (auto ad = topForAction()) {
    ad->leaveScreen();
    ++stats(ad->network(), ad->kind()).abandoned;
    ad->handleActivityDestroyed();
  }
  return true;
}

bool HubCore::clickBanner(Network network) {
  auto it = std::find_if(banners_.rbegin(), banners_.rend(),
                         [network](const auto& b) { return b->network() == network; });
  if (it == banners_.rend()) return false;
  std::shared_ptr<AdObject> banner = *it;
  queue_.runTagged(banner.get());
  if (banner->onScreen_) {
    ++stats(network, AdKind::Banner).clicks;
    banner->handleClick();
  }
  return true;
}

AdState HubCore::stateOf(Network network, AdKind kind) const {
  AdState best = AdState::None;
  for (const auto& weak : objects_) {
    auto ad = weak.lock();
    if (ad && ad->network() == network && ad->kind() == kind) best = std::max(best, ad->state());
  }
  return best;
}

std::optional<BannerShown> HubCore::topBanner(Network network) const {
  for (auto it = banners_.rbegin(); it != banners_.rend(); ++it) {
    if ((*it)->network() == network) return (*it)->bannerShown();
  }
  return std::nullopt;
}

std::optional<bool> HubCore::checkReward(Network network, std::uint64_t showId, bool finished) {
  // Decided now, even for a late answer: a finished video under Late is confirmed one load delay
  // later, and changing rewardVerdict in between has no effect on it.
  const RewardCheck check{network, showId, finished && rewardVerdict != RewardVerdict::Fail};
  if (rewardVerdict == RewardVerdict::Late) {
    // The core owns the queue, so a strong pointer in here would keep the core alive through
    // itself.
    queue_.at(now_ + loadDelay_, nullptr, [weak = weak_from_this(), check] {
      if (auto core = weak.lock()) core->rewardChecks.deliver(check);
    });
    return std::nullopt;
  }
  rewardChecks.deliver(check);
  return check.confirmed;
}

}  // namespace fl::adsdk::detail
