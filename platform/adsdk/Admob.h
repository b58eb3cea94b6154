// Simulated Admob network, test mode. Objects come from hub.admob(); loads
// end, and callbacks fire, only inside AdHub::tick (see AdHub.h).
//
// - A load fails with "No fill" when the network's fill is off at the time
//   the load starts, and with "Invalid ad unit id" for an empty id. Ids are
//   otherwise not checked. Loads do not need initialize().
// - A load on an object that is loading replaces that load.
// - BannerView shows itself when its ad arrives, unless hidden or destroyed;
//   show() and hide() toggle it; loading it again takes it off screen until
//   the new ad arrives. Each view is a separate banner on screen, kept there
//   (even when the game let go of the view) until hidden or destroyed; the
//   snapshot reports the one put on screen last.
// - InterstitialAd / RewardBasedVideoAd show() shows only a loaded ad and
//   only while no other Admob full-screen ad is showing; otherwise it does
//   nothing and returns false. A show uses the loaded ad up: isLoaded() is
//   false until the next load ends. Loading again while showing is allowed.
// - Show: onAdOpening (and, for the rewarded video, onAdStarted) at the
//   next tick. Close (AdHub::closeShowing): the rewarded video fires
//   onAdRewarded(kTestReward) when the result is Finished, then onAdClosed.
//   A click (AdHub::clickShowing) on the rewarded video fires
//   onAdLeavingApplication.
// - After destroy() nothing of that object fires and every call is a no-op.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/adsdk/AdTypes.h"
#include "platform/adsdk/Event.h"
#include "platform/adsdk/detail/AdObject.h"

namespace fl::adsdk {
class AdHub;
}

namespace fl::adsdk::admob {

enum class AdSize : std::uint8_t { Banner, MediumRectangle, SmartBanner };
enum class AdPosition : std::uint8_t { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// The banner size words, as the game's settings name them.
inline constexpr Worded<AdSize> kSizeWords[] = {
    {AdSize::Banner, "Normal"}, {AdSize::MediumRectangle, "Medium"}, {AdSize::SmartBanner, "Smart"}};
inline std::string_view sizeWord(AdSize size) { return wordOf(kSizeWords, size); }
inline std::optional<AdSize> sizeOfWord(std::string_view word) { return valueOfWord(kSizeWords, word); }
// "top", "bottom", "top left", "top right", "bottom left", "bottom right", "center".
std::string_view positionWord(AdPosition position);

// Targeting carried by a load. The simulation records it and ignores it.
class AdRequest {
 public:
  class Builder;

  const std::vector<std::string>& keywords() const { return keywords_; }
  const std::vector<std::string>& testDevices() const { return testDevices_; }
  const std::map<std::string, std::string>& extras() const { return extras_; }
  bool empty() const { return keywords_.empty() && testDevices_.empty() && extras_.empty(); }

 private:
  std::vector<std::string> keywords_;
  std::vector<std::string> testDevices_;
  std::map<std::string, std::string> extras_;
  friend class Builder;
};

class AdRequest::Builder {
 public:
  Builder& addKeyword(std::string keyword);
  Builder& addTestDevice(std::string deviceId);
  Builder& addExtra(std::string key, std::string value);
  AdRequest build() const { return request_; }

 private:
  AdRequest request_;
};

struct Reward {
  double amount = 0;
  std::string type;
};
// What every test-mode rewarded video pays.
inline const Reward kTestReward{10, "coins"};

// Loaded and failed-to-load events and the request record, for every Admob ad.
class AdBase : public detail::AdObject {
 public:
  Event<AdBase> onAdLoaded;
  Event<AdBase, const std::string&> onAdFailedToLoad;  // the network's message
  // The request of the latest load.
  const AdRequest& lastRequest() const { return lastRequest_; }

 protected:
  using detail::AdObject::AdObject;
  void load(const AdRequest& request);
  void handleLoadResult(bool filled, const std::string& message) override;
  void dropHandlers() override;

 private:
  AdRequest lastRequest_;
};

class BannerView final : public AdBase {
 public:
  BannerView(detail::Passkey key, std::weak_ptr<detail::HubCore> core, std::string adUnitId, AdSize size,
             AdPosition position);

  void loadAd(const AdRequest& request);
  void show();
  void hide();
  void destroy();
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }
  bool isHidden() const { return hidden_; }

 private:
  void handleLoadResult(bool filled, const std::string& message) override;
  std::optional<BannerShown> bannerShown() const override;

  AdSize size_;
  AdPosition position_;
  bool hidden_ = false;
};

// Opening and closed events, isLoaded and show, for the two full-screen ads.
class FullScreenAd : public AdBase {
 public:
  Event<FullScreenAd> onAdOpening;
  Event<FullScreenAd> onAdClosed;

  bool isLoaded() const { return loaded(); }
  bool show() { return startShow(); }

 protected:
  using AdBase::AdBase;
  void handleShown() override;
  void handleClose(varko::ShowResult result) override;
  void dropHandlers() override;
};

class InterstitialAd final : public FullScreenAd {
 public:
  InterstitialAd(detail::Passkey key, std::weak_ptr<detail::HubCore> core, std::string adUnitId);

  void loadAd(const AdRequest& request) { load(request); }
  void destroy() { retire(); }
};

// The network's one rewarded-video object: hub.admob().rewardBasedVideo().
class RewardBasedVideoAd final : public FullScreenAd {
 public:
  RewardBasedVideoAd(detail::Passkey key, std::weak_ptr<detail::HubCore> core);

  Event<RewardBasedVideoAd> onAdStarted;
  Event<RewardBasedVideoAd, const Reward&> onAdRewarded;
  Event<RewardBasedVideoAd> onAdLeavingApplication;

  void loadAd(const AdRequest& request, std::string adUnitId);

 private:
  void handleShown() override;
  void handleClose(varko::ShowResult result) override;
  void handleClick() override;
  void dropHandlers() override;
};

class Sdk {
 public:
  Sdk(const Sdk&) = delete;
  Sdk& operator=(const Sdk&) = delete;

  // Records the application id; a second call changes nothing.
  void initialize(std::string appId);
  bool isInitialized() const { return initialized_; }
  const std::string& appId() const { return appId_; }

  std::shared_ptr<BannerView> createBannerView(std::string adUnitId, AdSize size, AdPosition position);
  std::shared_ptr<InterstitialAd> createInterstitial(std::string adUnitId);
  const std::shared_ptr<RewardBasedVideoAd>& rewardBasedVideo() const { return rewardBasedVideo_; }

 private:
  friend class fl::adsdk::AdHub;
  explicit Sdk(std::shared_ptr<detail::HubCore> core);

  std::shared_ptr<detail::HubCore> core_;
  std::shared_ptr<RewardBasedVideoAd> rewardBasedVideo_;
  std::string appId_;
  bool initialized_ = false;
};

}  // namespace fl::adsdk::admob
