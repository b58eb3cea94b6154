/*
 * Pays for a video only after both its close and a confirming server answer, which may come in
 * either order. closed() and answered() each record their half in shows_ under the show id, and
 * the one that completes the pair calls settle(), which drops the entry and then pays or refuses.
 */
#include "ads/RewardGate.h"

#include "ads/VideoReward.h"

RewardGate::~RewardGate() {
  // Without this the hub would go on calling onAnswer after the gate is gone.
  if (hub_) hub_->rewardChecks().onChecked.unsubscribe(subscription_);
}

void RewardGate::watch(fl::adsdk::AdHub& hub, fl::adsdk::Network network,
                       std::function<void(const fl::adsdk::RewardCheck&)> onAnswer) {
  // A second call keeps the first hub and network, so one answer is not handled twice.
  if (hub_) return;
  hub_ = &hub;
  network_ = network;
  subscription_ = hub.rewardChecks().onChecked.subscribe(
      [network, onAnswer = std::move(onAnswer)](const fl::adsdk::RewardCheck& check) {
        if (check.network == network) onAnswer(check);
      });
}

void RewardGate::closed(std::uint64_t showId, fl::store::Store& store, fl::DebugLog& log) {
  Show& show = shows_[showId];
  show.closed = true;
  // Tests whether an answer has come, not whether it was yes; settle() reads the value.
  if (!show.confirmed) {
    log.info("Reward held until the network's server confirms the video");
    return;
  }
  settle(showId, false, store, log);
}

void RewardGate::answered(const fl::adsdk::RewardCheck& check, fl::store::Store& store, fl::DebugLog& log) {
  auto it = shows_.find(check.showId);
  // An answer for a show already settled changes nothing: it pays once.
  if (it != shows_.end() && it->second.confirmed) return;
  Show& show = shows_[check.showId];
  show.confirmed = check.confirmed;
  if (show.closed) settle(check.showId, true, store, log);
}

void RewardGate::settle(std::uint64_t showId, bool afterClose, fl::store::Store& store, fl::DebugLog& log) {
  // Copied first, because erasing the entry destroys it.
  const bool confirmed = shows_[showId].confirmed.value_or(false);
  shows_.erase(showId);
  if (!confirmed) {
    log.info("Reward not paid: the network's server did not confirm the video");
    return;
  }
  videoReward::pay(store);
  log.info(afterClose ? "Reward paid: the network's server confirmed the video after it closed"
                      : "Reward paid: the network's server confirmed the video");
}
