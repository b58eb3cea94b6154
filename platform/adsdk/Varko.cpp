/*
 * Moves each placement round one cycle: a delayed refill gives it an ad, show() uses that ad up
 * and puts a ShowingVideo on the hub's full-screen stack, and the end of that show comes back
 * through endShow(), which queues the next refill. showing_ limits the network to one show at a
 * time.
 */
#include "platform/adsdk/Varko.h"

#include <stdexcept>

#include "platform/adsdk/detail/AdObject.h"
#include "platform/adsdk/detail/HubCore.h"

namespace fl::adsdk::varko {

// A placement on screen, so that it takes its place among the full-screen
// ads the player closes.
class ShowingVideo final : public detail::AdObject {
 public:
  ShowingVideo(detail::Passkey key, std::weak_ptr<detail::HubCore> core, Sdk* sdk, std::string placement,
               ShowOptions options)
      : AdObject(key, std::move(core), Network::Varko, AdKind::Video, std::move(placement)),
        sdk_(sdk),
        options_(std::move(options)) {}

  void begin() { enterFullScreen(); }

 private:
  void handleLoadResult(bool, const std::string&) override {}
  void handleClose(ShowResult result) override {
    // Ends the show before calling back, so the callback finds showing_ empty and can start
    // another placement that is ready.
    sdk_->endShow();
    if (options_.resultCallback) options_.resultCallback(result);
  }
  void handleActivityDestroyed() override { sdk_->endShow(); }
  void dropHandlers() override { options_.resultCallback = nullptr; }

  Sdk* sdk_;  // the hub owns both the network and the screen holding this
  ShowOptions options_;
};

Sdk::Sdk(std::shared_ptr<detail::HubCore> core) : core_(std::move(core)) {
  for (std::size_t i = 0; i < kPlacements.size(); ++i) placements_[i].name = kPlacements[i];
}

void Sdk::initialize(std::string gameId, bool testMode) {
  ++initializeCalls_;
  // Later calls are only counted, even if the first one came with an empty id.
  if (initializeCalls_ > 1) return;
  gameId_ = std::move(gameId);
  testMode_ = testMode;
  if (gameId_.empty()) return;
  initialized_ = true;
  for (auto& placement : placements_) refillLater(placement);
}

bool Sdk::isReady(std::string_view placement) const {
  const Placement* p = find(placement);
  return p != nullptr && initialized_ && p->readySwitch && p->hasAd && showing_ != placement;
}

bool Sdk::show(std::string_view placement, ShowOptions options) {
  if (!isReady(placement) || !showing_.empty()) return false;
  Placement* p = find(placement);
  p->hasAd = false;
  ++p->generation;
  showing_ = std::string(placement);
  // The full-screen stack keeps the only lasting reference; the pointer returned by make() is gone
  // after this line.
  core_->make<ShowingVideo>(this, showing_, std::move(options))->begin();
  return true;
}

void Sdk::setReady(std::string_view placement, bool ready) {
  Placement* p = find(placement);
  if (p == nullptr) throw std::invalid_argument("unknown Varko placement: \"" + std::string(placement) + "\"");
  p->readySwitch = ready;
  // A placement on screen gets its next ad only after the close.
  p->hasAd = ready && initialized_ && showing_ != p->name;
  // Makes any refill still queued do nothing, so it cannot override the state set here.
  ++p->generation;
}

void Sdk::endShow() {
  // Looked up before the clear, which wipes the name the search needs.
  Placement* p = find(showing_);
  showing_.clear();
  if (p != nullptr) refillLater(*p);
}

void Sdk::refillLater(Placement& placement) {
  const std::uint64_t generation = ++placement.generation;
  Placement* target = &placement;  // placements_ lives as long as the hub, like the queue
  // With a load delay of 1, a refill queued at 5 under generation 3 runs at 6. If setReady()
  // raised the generation to 4 meanwhile, 4 != 3 and hasAd stays as it was set.
  core_->queue().at(core_->now() + core_->loadDelay(), nullptr, [target, generation] {
    if (target->generation == generation && target->readySwitch) target->hasAd = true;
  });
}

Sdk::Placement* Sdk::find(std::string_view name) {
  for (auto& p : placements_) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

const Sdk::Placement* Sdk::find(std::string_view name) const { return const_cast<Sdk*>(this)->find(name); }

}  // namespace fl::adsdk::varko
