// Every kind of ad that loads, made ready to load with its loaded and failed
// callbacks noting "loaded" and "failed:<message>" into a list, so that one
// test can run over all six.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/adsdk/AdHub.h"

namespace fl::adsdk::testing {

struct LoadProbe {
  std::shared_ptr<void> keep;  // the ad object; empty for the hub-owned rewarded video
  std::function<void()> load;
  std::function<void()> dispose;  // dispose / destroy; empty where the object has none
  std::function<AdState()> state;
};

struct LoadCase {
  std::string name;
  Network network;
  AdKind kind;
  std::string missingIdMessage;  // empty: the kind cannot be made without an id
  bool disposable;               // has dispose / destroy
  // Makes the object for unitId with its callbacks writing into seen.
  std::function<LoadProbe(AdHub&, const std::string& unitId, std::vector<std::string>& seen)> make;
};

inline std::ostream& operator<<(std::ostream& os, const LoadCase& c) { return os << c.name; }

namespace detail {

template <class Ad>
void noteAdmobLoads(Ad& ad, std::vector<std::string>& seen) {
  ad.onAdLoaded.subscribe([&seen] { seen.push_back("loaded"); });
  ad.onAdFailedToLoad.subscribe([&seen](const std::string& m) { seen.push_back("failed:" + m); });
}

template <class Ad>
LoadProbe facebookProbe(std::shared_ptr<Ad> ad, std::vector<std::string>& seen) {
  ad->registerWith("Ads");
  ad->onLoaded.subscribe([&seen] { seen.push_back("loaded"); });
  ad->onError.subscribe([&seen](const std::string& m) { seen.push_back("failed:" + m); });
  Ad* raw = ad.get();
  return {ad, [raw] { raw->load(); }, [raw] { raw->dispose(); }, [raw] { return raw->state(); }};
}

}  // namespace detail

inline std::vector<LoadCase> allLoadCases() {
  using detail::facebookProbe;
  using detail::noteAdmobLoads;
  return {
      {"AdmobBanner", Network::Admob, AdKind::Banner, "Invalid ad unit id", true,
       [](AdHub& hub, const std::string& id, std::vector<std::string>& seen) {
         auto ad = hub.admob().createBannerView(id, admob::AdSize::Banner, admob::AdPosition::Top);
         noteAdmobLoads(*ad, seen);
         auto* raw = ad.get();
         return LoadProbe{ad, [raw] { raw->loadAd(admob::AdRequest::Builder().build()); },
                          [raw] { raw->destroy(); }, [raw] { return raw->state(); }};
       }},
      {"AdmobInterstitial", Network::Admob, AdKind::Interstitial, "Invalid ad unit id", true,
       [](AdHub& hub, const std::string& id, std::vector<std::string>& seen) {
         auto ad = hub.admob().createInterstitial(id);
         noteAdmobLoads(*ad, seen);
         auto* raw = ad.get();
         return LoadProbe{ad, [raw] { raw->loadAd(admob::AdRequest::Builder().build()); },
                          [raw] { raw->destroy(); }, [raw] { return raw->state(); }};
       }},
      {"AdmobRewarded", Network::Admob, AdKind::Rewarded, "Invalid ad unit id", false,
       [](AdHub& hub, const std::string& id, std::vector<std::string>& seen) {
         auto& video = *hub.admob().rewardBasedVideo();
         noteAdmobLoads(video, seen);
         return LoadProbe{nullptr, [&video, id] { video.loadAd(admob::AdRequest::Builder().build(), id); }, {},
                          [&video] { return video.state(); }};
       }},
      // The network refuses a banner view without a placement id (see the
      // banner tests), so this case has no missing-id message.
      {"FacebookBanner", Network::Facebook, AdKind::Banner, "", true,
       [](AdHub& hub, const std::string& id, std::vector<std::string>& seen) {
         return facebookProbe(hub.facebook().createAdView(id, facebook::AdSize::BANNER_HEIGHT_50), seen);
       }},
      {"FacebookInterstitial", Network::Facebook, AdKind::Interstitial, "Invalid placement id", true,
       [](AdHub& hub, const std::string& id, std::vector<std::string>& seen) {
         return facebookProbe(hub.facebook().createInterstitial(id), seen);
       }},
      {"FacebookRewarded", Network::Facebook, AdKind::Rewarded, "Invalid placement id", true,
       [](AdHub& hub, const std::string& id, std::vector<std::string>& seen) {
         return facebookProbe(hub.facebook().createRewardedVideo(id, {"USER_ID", "REWARD_ID"}), seen);
       }},
  };
}

}  // namespace fl::adsdk::testing
