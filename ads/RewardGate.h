// A rewarded video under ads.verifyRewards: it pays once both its close and
// its network server's confirmation have come, in either order, and never
// twice. A refused (or never confirmed) video pays nothing; each outcome
// writes one line saying why.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "ads/AdHandler.h"
#include "ads/AdSettings.h"
#include "platform/adsdk/AdHub.h"
#include "platform/engine/Log.h"
#include "platform/store/Store.h"

class RewardGate {
 public:
  RewardGate() = default;
  RewardGate(const RewardGate&) = delete;
  RewardGate& operator=(const RewardGate&) = delete;
  ~RewardGate();

  // Listens to the hub's answers for one network, once; later calls
  // change nothing. The hub must outlive the gate (the engine owns both).
  void watch(fl::adsdk::AdHub& hub, fl::adsdk::Network network,
             std::function<void(const fl::adsdk::RewardCheck&)> onAnswer);
  bool watching() const { return hub_ != nullptr; }
  // watch() for the adapter that holds this gate, when ads.verifyRewards
  // is on; the answers reach the gate while the adapter lives.
  template <class Adapter>
  void watchIfVerifying(Adapter& adapter, fl::adsdk::Network network) {
    if (!adSettings::verifyRewards(adapter.engine().settings())) return;
    watch(adapter.engine().ads(), network,
          adHandler::of(adapter, "reward checked", [this](Adapter& a, const fl::adsdk::RewardCheck& check) {
            answered(check, a.engine().store(), a.engine().log());
          }));
  }

  // The video of that show closed.
  void closed(std::uint64_t showId, fl::store::Store& store, fl::DebugLog& log);
  // The server answered for that show.
  void answered(const fl::adsdk::RewardCheck& check, fl::store::Store& store, fl::DebugLog& log);

 private:
  struct Show {
    bool closed = false;
    std::optional<bool> confirmed;
  };
  void settle(std::uint64_t showId, bool afterClose, fl::store::Store& store, fl::DebugLog& log);

  std::map<std::uint64_t, Show> shows_;
  fl::adsdk::AdHub* hub_ = nullptr;
  fl::adsdk::Network network_ = fl::adsdk::Network::Admob;
  std::uint64_t subscription_ = 0;
};
