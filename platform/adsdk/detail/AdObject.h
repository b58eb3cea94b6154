// What every simulated ad object shares: its load and screen state, and the
// hooks through which the hub delivers results and player actions.
//
// Game code holds ad objects by std::shared_ptr. The hub holds them weakly,
// except while they are on screen (a showing full-screen ad, a displayed
// banner): the screen keeps what it shows, as a device does, so a shown ad
// still gets its close callbacks after the game let go of it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/adsdk/AdTypes.h"

namespace fl::adsdk::detail {

class HubCore;

// Only the hub makes ad objects; the networks ask it to.
class Passkey {
  friend class HubCore;
  Passkey() = default;
};

class AdObject : public std::enable_shared_from_this<AdObject> {
 public:
  AdObject(const AdObject&) = delete;
  AdObject& operator=(const AdObject&) = delete;
  virtual ~AdObject() = default;

  Network network() const { return network_; }
  AdKind kind() const { return kind_; }
  // Ad-unit or placement id of the latest load (or of construction).
  const std::string& unitId() const { return unitId_; }
  AdState state() const;
  // Disposed of or destroyed: it does nothing more and reports nothing.
  bool gone() const { return gone_; }
  // Id of the latest full-screen show (unique in the hub), 0 before any.
  std::uint64_t showId() const { return showId_; }

 protected:
  AdObject(Passkey, std::weak_ptr<HubCore> core, Network network, AdKind kind, std::string unitId);

  // Each returns false and changes nothing when the object is gone or the
  // hub no longer exists.
  // A new load replaces one in flight: only the latest one reports.
  bool startLoad();
  // Full-screen show: needs a loaded ad and no other full-screen ad of the
  // same network on screen. Uses up the loaded ad.
  bool startShow();
  // Puts the object on the full-screen stack without any check; for ads
  // that are not loaded objects (a Varko placement being shown).
  void enterFullScreen();
  // Puts a loaded banner on screen, on top of the banners already there.
  bool putBannerOnScreen();
  void leaveScreen();
  // Dispose / destroy: off screen, pending results dropped, handlers dropped.
  void retire();
  void setUnitId(std::string unitId) { unitId_ = std::move(unitId); }
  bool loaded() const { return !gone_ && load_ == Load::Loaded; }
  bool loading() const { return !gone_ && load_ == Load::Loading; }
  bool onScreen() const { return onScreen_; }
  void countUndelivered();
  std::shared_ptr<HubCore> hub() const { return core_.lock(); }

  // Hooks, run with the object held alive; the state is updated first.
  virtual void handleLoadResult(bool filled, const std::string& message) = 0;
  virtual void handleShown() {}
  virtual void handleClose(varko::ShowResult) {}
  virtual void handleClick() {}
  virtual void handleActivityDestroyed() {}
  virtual void dropHandlers() = 0;
  virtual std::optional<BannerShown> bannerShown() const { return std::nullopt; }

 private:
  friend class HubCore;
  enum class Load : std::uint8_t { None, Loading, Loaded };

  void completeLoad(std::uint64_t token, bool filled, const std::string& message);
  void scheduleShown();

  std::weak_ptr<HubCore> core_;
  Network network_;
  AdKind kind_;
  std::string unitId_;
  Load load_ = Load::None;
  bool onScreen_ = false;
  bool gone_ = false;
  std::uint64_t loadToken_ = 0;
  std::uint64_t showId_ = 0;
};

}  // namespace fl::adsdk::detail
