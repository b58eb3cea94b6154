// Simulated Facebook audience network, test mode. Objects come from
// hub.facebook(); loads end, and callbacks fire, only inside AdHub::tick
// (see AdHub.h).
//
// - Callbacks reach only an object that was registered with its owner (the
//   scene object through which they arrive on the main thread); for an
//   unregistered object they are dropped and counted as undelivered. State
//   changes (isValid, the snapshot) happen either way.
// - createAdView throws AdError when the network refuses the view: an empty
//   placement id, or refuseViews(true). Interstitials and rewarded videos
//   are always made; with an empty placement id their load fails with
//   "Invalid placement id". With fill off a load fails with "No fill".
// - A load on an object that is loading replaces that load. A banner that
//   loads anew leaves the screen until its new ad arrives.
// - AdView::show(position) puts a loaded view on screen (on top of other
//   banners; the impression follows at the next tick) and returns true;
//   otherwise it does nothing and returns false. It stays until dispose().
// - InterstitialAd / RewardedVideoAd show() shows a loaded ad while no other
//   Facebook full-screen ad is showing and returns true; otherwise it does
//   nothing and returns false. A show uses the ad up: isValid() is false
//   after it. onImpression follows at the next tick.
// - Close (AdHub::closeShowing): a rewarded video first reports the server's
//   reward check (AdHub::rewardChecks): validated when the result is
//   Finished, failRewardValidation is off and the hub's verdict confirms at
//   once; otherwise not validated (a late answer counts as no response here).
//   Then onClosed, then onActivityDestroyed. AdHub::destroyShowingActivity fires only
//   onActivityDestroyed. AdHub::clickShowing / clickBanner fire onClick.
// - After dispose() nothing of that object fires (pending load results
//   included) and every call is a no-op. dispose() also drops the handlers,
//   so a handler may hold its own ad.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/adsdk/AdTypes.h"
#include "platform/adsdk/Event.h"
#include "platform/adsdk/detail/AdObject.h"

namespace fl::adsdk {
class AdHub;
}

namespace fl::adsdk::facebook {

class AdError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class AdSize : std::uint8_t { BANNER_HEIGHT_50, BANNER_HEIGHT_90, RECTANGLE_HEIGHT_250 };
enum class AdPosition : std::uint8_t { CUSTOM = 0, TOP = 1, BOTTOM = 2 };

// The banner size words, as the game's settings name them.
inline constexpr Worded<AdSize> kSizeWords[] = {{AdSize::BANNER_HEIGHT_50, "Small"},
                                                {AdSize::BANNER_HEIGHT_90, "Medium"},
                                                {AdSize::RECTANGLE_HEIGHT_250, "Large"}};
inline std::string_view sizeWord(AdSize size) { return wordOf(kSizeWords, size); }
inline std::optional<AdSize> sizeOfWord(std::string_view word) { return valueOfWord(kSizeWords, word); }
// "custom", "top", "bottom".
std::string_view positionWord(AdPosition position);

struct RewardData {
  std::string userId;
  std::string currency;
};

// Registration, load, validity, dispose and the four callbacks every
// Facebook ad has.
class AdBase : public detail::AdObject {
 public:
  Event<AdBase> onLoaded;
  Event<AdBase, const std::string&> onError;  // the network's error text
  Event<AdBase> onImpression;
  Event<AdBase> onClick;

  void registerWith(std::string owner) { owner_ = std::move(owner); }
  const std::optional<std::string>& registeredWith() const { return owner_; }
  void load();
  // Loaded, not yet shown (a banner stays valid on screen), not disposed.
  bool isValid() const { return loaded(); }
  void dispose() { retire(); }

 protected:
  using detail::AdObject::AdObject;
  // Whether a callback may be raised now; counts one dropped for an
  // unregistered object.
  bool deliverable();
  void handleLoadResult(bool filled, const std::string& message) override;
  void handleShown() override;
  void handleClick() override;
  void dropHandlers() override;

 private:
  std::optional<std::string> owner_;
};

class AdView final : public AdBase {
 public:
  AdView(detail::Passkey key, std::weak_ptr<detail::HubCore> core, std::string placementId, AdSize size);

  bool show(AdPosition position);
  AdSize size() const { return size_; }
  // Where the latest show put it.
  std::optional<AdPosition> position() const { return position_; }

 private:
  std::optional<BannerShown> bannerShown() const override;

  AdSize size_;
  std::optional<AdPosition> position_;
};

// Show and the closed / activity-destroyed callbacks of the two full-screen ads.
class FullScreenAd : public AdBase {
 public:
  Event<FullScreenAd> onClosed;
  Event<FullScreenAd> onActivityDestroyed;

  bool show() { return startShow(); }

 protected:
  using AdBase::AdBase;
  void handleClose(varko::ShowResult result) override;
  void handleActivityDestroyed() override;
  void dropHandlers() override;
};

class InterstitialAd final : public FullScreenAd {
 public:
  InterstitialAd(detail::Passkey key, std::weak_ptr<detail::HubCore> core, std::string placementId);
};

class RewardedVideoAd final : public FullScreenAd {
 public:
  RewardedVideoAd(detail::Passkey key, std::weak_ptr<detail::HubCore> core, std::string placementId,
                  RewardData rewardData);

  Event<RewardedVideoAd> onServerRewardValidated;
  Event<RewardedVideoAd> onServerRewardFailed;  // not validated, or no answer

  const RewardData& rewardData() const { return rewardData_; }

 private:
  void handleClose(varko::ShowResult result) override;
  void dropHandlers() override;

  RewardData rewardData_;
};

class Sdk {
 public:
  Sdk(const Sdk&) = delete;
  Sdk& operator=(const Sdk&) = delete;

  // Throws AdError when the network refuses to make the view.
  std::shared_ptr<AdView> createAdView(std::string placementId, AdSize size);
  std::shared_ptr<InterstitialAd> createInterstitial(std::string placementId);
  std::shared_ptr<RewardedVideoAd> createRewardedVideo(std::string placementId, RewardData rewardData);

  // Test switches, off by default.
  void refuseViews(bool refuse);
  void failRewardValidation(bool fail);

 private:
  friend class fl::adsdk::AdHub;
  explicit Sdk(std::shared_ptr<detail::HubCore> core) : core_(std::move(core)) {}

  std::shared_ptr<detail::HubCore> core_;
};

}  // namespace fl::adsdk::facebook
