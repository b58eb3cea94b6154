// The ad mediator: the one object through which every screen asks for ads.
// For each request it walks a configured sequence to choose the network
// adapter that is told to show (it never asks whether an ad is ready), and
// it requests and hides banners, honours the stored remove-ads flag, starts
// the networks and opens the store pages.
//
// It sits with its three adapters on one object that survives every scene
// change. The first mediator created becomes Ads::Instance and the live
// AdRequests (core/AdRequests.h) the screens ask; a later one
// (brought in by a scene loaded again) destroys its own object at creation,
// so it never starts the networks and the first one's counters go on.
//
// Four adapter calls may fail (ShowAdmobInterstitial, ShowFBInterstitial,
// ShowFBRewarded, LoadFBBanner); each failure is caught and logged as a
// "NOT Available" line, and the sequence still moves on.
//
// Beyond that, three run settings (ads/AdSettings.h), each off by default:
// a minimum gap of play between two interstitials (a capped request is
// skipped with one line and still moves its sequence on); paying rewarded
// videos only on their server's confirmation (the adapters); and the
// player's consent: with ads.consent=required the networks start only once
// the player chose in the consent dialog, requests before that are skipped,
// and after a decline every request is marked not personalised. The choice
// is stored and can be changed from the settings panels.
#pragma once

#include <string>
#include <vector>

#include "ads/AdsEnums.h"
#include "ads/AdmobAds.h"
#include "ads/FacebookAds.h"
#include "ads/VarkoAdv.h"
#include "core/AdRequests.h"
#include "platform/engine/Behaviour.h"

namespace Pine_Harbor {

class Ads : public fl::Behaviour, public AdRequests {
 public:
  static fl::Ref<Ads> Instance;

  // Configuration (scene).
  Admob_Banner admob_Banner = Admob_Banner::Banner;
  FB_Banner fB_Banner = FB_Banner::BANNER_HEIGHT_50;
  std::vector<Show_Interstitial> show_Interstitial;
  std::vector<Show_Video> show_Video;
  GooglePlayAccount googlePlayAccount = GooglePlayAccount::Vantor24Games;
  std::string GP_Admob_App_Id;
  std::string GP_Admob_Banner;
  std::string GP_Admob_Interstitial;
  std::string GP_Admob_Rewarded;
  std::string GP_FB_Banner;
  std::string GP_FB_Interstitial;
  std::string GP_FB_Rewarded;
  std::string GP_Bundle_Id;
  std::string GP_Varko_Id;
  // The App Store build's group; this build reads none of it.
  AppStoreAccount appStoreAccount = AppStoreAccount::PineHarborStudio;
  std::string AS_Admob_App_Id;
  std::string AS_Admob_Banner;
  std::string AS_Admob_Interstitial;
  std::string AS_Admob_Rewarded;
  std::string AS_FB_Banner;
  std::string AS_FB_Interstitial;
  std::string AS_FB_Rewarded;
  std::string AS_App_Id;
  std::string AS_Varko_Id;
  // The consent dialog (inactive until asked) and its details text.
  fl::Ref<fl::GameObject> consentDialog;
  fl::Ref<fl::GameObject> consentDetails;

  // Run time.
  fl::Ref<Admob::AdmobAds> admob;
  fl::Ref<Facebook::FacebookAds> fB;
  fl::Ref<VarkoAds::VarkoAdv> varkoAdv;
  int32_t interCount = 0;  // entry of show_Interstitial the next request uses
  int32_t videoCount = 0;  // entry of show_Video the next request uses
  double lastInterstitialAt = -1;  // unscaled time of the latest interstitial shown; -1: none yet
  bool networksStarted = false;

  void awake() override;  // survive, or give way to the first mediator
  void start() override;  // the network start

  void ShowVideo();
  void ShowInterstitial();
  void Show_Admob_Native_Banner();
  void Hide_Admob_Native_Banner();
  void Show_FB_Banner();
  void Hide_FB_Banner();
  void RateUs();
  void MoreGames();
  void RemoveAds();
  bool AdsRemoved();

  // The consent dialog's buttons, and the settings panels' way back to it.
  void ConsentAccept();
  void ConsentDecline();
  void ConsentDetails();
  void AskConsent();
  // The stored choice: "accepted", "declined", or "" before the player chose.
  std::string ConsentChoice();

  // The screens' requests (core/AdRequests.h).
  void showVideo() override { ShowVideo(); }
  void showLoadingBanner() override { Show_Admob_Native_Banner(); }
  void hideLoadingBanner() override { Hide_Admob_Native_Banner(); }
  void rateUs() override { RateUs(); }
  void moreGames() override { MoreGames(); }
  void removeAds() override { RemoveAds(); }

 private:
  void startNetworks();
  void choose(bool accepted);
  void applyConsent();
  // Consent required and not yet given: the request is skipped with a line.
  bool awaitingConsent(const char* request);
  // Too soon after the latest interstitial: the request is skipped with a line.
  bool capped();
  // The entry a request uses, or nullptr (with an error line) for an empty
  // sequence.
  template <class E>
  const E* entryAt(const std::vector<E>& sequence, int32_t& counter, const char* request);
  template <class E>
  static void advance(const std::vector<E>& sequence, int32_t& counter);
};

}  // namespace Pine_Harbor
