/*
 * Answers the screens' ad requests by passing each through the same gates before an adapter is
 * called: the remove-ads flag, then consent, then for interstitials and videos the next entry of a
 * sequence. awake settles which mediator lives, and start finds the adapters that the show and
 * hide methods use. startNetworks is reached either from start or from the player's first consent
 * choice, and sets networksStarted, which ends the wait for consent. The stored flags are read
 * again at every request, so a change counts from the next one.
 */
#include "ads/Ads.h"

#include <cstdio>

#include "ads/AdSettings.h"
#include "ads/StorePages.h"
#include "platform/adsdk/AdHub.h"
#include "core/StoreKeys.h"
#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Services.h"
#include "platform/store/Store.h"

namespace Pine_Harbor {

// Claimed in awake and emptied by the resetStatics step below, so that after a reset the next
// mediator finds the place free.
fl::Ref<Ads> Ads::Instance;

FL_CLASS(Ads, "Pine_Harbor.Ads") {
  c.field("admob_Banner", &Ads::admob_Banner)
      .field("fB_Banner", &Ads::fB_Banner)
      .field("show_Interstitial", &Ads::show_Interstitial)
      .field("show_Video", &Ads::show_Video)
      .field("googlePlayAccount", &Ads::googlePlayAccount)
      .field("GP_Admob_App_Id", &Ads::GP_Admob_App_Id)
      .field("GP_Admob_Banner", &Ads::GP_Admob_Banner)
      .field("GP_Admob_Interstitial", &Ads::GP_Admob_Interstitial)
      .field("GP_Admob_Rewarded", &Ads::GP_Admob_Rewarded)
      .field("GP_FB_Banner", &Ads::GP_FB_Banner)
      .field("GP_FB_Interstitial", &Ads::GP_FB_Interstitial)
      .field("GP_FB_Rewarded", &Ads::GP_FB_Rewarded)
      .field("GP_Bundle_Id", &Ads::GP_Bundle_Id)
      .field("GP_Varko_Id", &Ads::GP_Varko_Id)
      .field("appStoreAccount", &Ads::appStoreAccount)
      .field("AS_Admob_App_Id", &Ads::AS_Admob_App_Id)
      .field("AS_Admob_Banner", &Ads::AS_Admob_Banner)
      .field("AS_Admob_Interstitial", &Ads::AS_Admob_Interstitial)
      .field("AS_Admob_Rewarded", &Ads::AS_Admob_Rewarded)
      .field("AS_FB_Banner", &Ads::AS_FB_Banner)
      .field("AS_FB_Interstitial", &Ads::AS_FB_Interstitial)
      .field("AS_FB_Rewarded", &Ads::AS_FB_Rewarded)
      .field("AS_App_Id", &Ads::AS_App_Id)
      .field("AS_Varko_Id", &Ads::AS_Varko_Id)
      .field("consentDialog", &Ads::consentDialog)
      .field("consentDetails", &Ads::consentDetails)
      .field("admob", &Ads::admob)
      .field("fB", &Ads::fB)
      .field("varkoAdv", &Ads::varkoAdv)
      .field("interCount", &Ads::interCount)
      .field("videoCount", &Ads::videoCount)
      .field("networksStarted", &Ads::networksStarted)
      .op("ShowVideo", &Ads::ShowVideo)
      .op("ShowInterstitial", &Ads::ShowInterstitial)
      .op("Show_Admob_Native_Banner", &Ads::Show_Admob_Native_Banner)
      .op("Hide_Admob_Native_Banner", &Ads::Hide_Admob_Native_Banner)
      .op("Show_FB_Banner", &Ads::Show_FB_Banner)
      .op("Hide_FB_Banner", &Ads::Hide_FB_Banner)
      .op("RateUs", &Ads::RateUs)
      .op("MoreGames", &Ads::MoreGames)
      .op("RemoveAds", &Ads::RemoveAds)
      .op("AdsRemoved", &Ads::AdsRemoved)
      .op("ConsentAccept", &Ads::ConsentAccept)
      .op("ConsentDecline", &Ads::ConsentDecline)
      .op("ConsentDetails", &Ads::ConsentDetails)
      .op("AskConsent", &Ads::AskConsent)
      .op("ConsentChoice", &Ads::ConsentChoice)
      .resetStatics([] { Ads::Instance = {}; });
}

namespace {

// Runs one of the adapter calls that may fail; every failure counts alike.
template <class F>
bool succeeds(F&& call) {
  // A true result says that the call returned without throwing, not that an ad is on the screen.
  try {
    call();
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

// A copy gives way before it marks anything to survive: marking first would
// keep the copy's whole root (everything around a mediator placed under
// another object) alive after the copy itself is gone.
void Ads::awake() {
  if (Instance.valid() && Instance.get() != this) {
    destroy(self());
    // destroy does not end this method; without the return the copy would go on to take over
    // Instance.
    return;
  }
  dontDestroyOnLoad(self());
  Instance = this;
  becomeLive(*this, *this);
}

void Ads::start() {
  // The adapters are found before the early returns below because the hide methods use them
  // without a check, even when ads are removed or consent is still awaited. The screen setting
  // stands here for the same reason: it applies whether or not the networks start.
  admob = self().getComponent<Admob::AdmobAds>();
  fB = self().getComponent<Facebook::FacebookAds>();
  varkoAdv = self().getComponent<VarkoAds::VarkoAdv>();
  services().screenSleep = fl::screen_sleep::NeverSleep;
  if (AdsRemoved()) return;
  if (adSettings::consentRequired(engine().settings()) && ConsentChoice().empty()) {
    AskConsent();
    // The start is only put off: choose() calls startNetworks once the player has answered.
    return;
  }
  startNetworks();
}

void Ads::startNetworks() {
  // Set before the adapter calls, so that a failure escaping one of them does not make a later
  // consent choice start the networks a second time.
  networksStarted = true;
  applyConsent();
  // Every id is set (a scene field always holds a text, empty by default)
  // and is passed on as it is.
  varkoAdv->InitializeVarkoAds(GP_Varko_Id);
  // Must come before AdmobRewarded, which loads nothing until InitializeAds has fetched the video
  // object.
  admob->InitializeAds(GP_Admob_App_Id);
  admob->AdmobInterstitial(GP_Admob_Interstitial);
  admob->AdmobRewarded(GP_Admob_Rewarded);
  fB->LoadFBInterstitial(GP_FB_Interstitial);
  fB->LoadFBRewardedVideo(GP_FB_Rewarded);
}

// A missing key reads as 0, so ads stay on until RemoveAds stores exactly 1.
bool Ads::AdsRemoved() { return store().getInt(keys::RemoveAds, 0) == 1; }

template <class E>
const E* Ads::entryAt(const std::vector<E>& sequence, int32_t& counter, const char* request) {
  // Tested first because resetting the counter to 0 would still point outside an empty sequence.
  if (sequence.empty()) {
    log().error(std::string("Ads: ") + request + " refused: its sequence has no entry (use Empty for a step without an ad)");
    return nullptr;
  }
  // A counter outside the sequence (changed while running) starts it over.
  if (counter < 0 || static_cast<size_t>(counter) >= sequence.size()) counter = 0;
  // The counter is a reference, so the reset corrects the field itself: with three entries, 7 or
  // -1 becomes 0, the first entry is used and advance then leaves 1.
  return &sequence[static_cast<size_t>(counter)];
}

// The counter moves on before the adapter is called, so that a failure
// escaping an unguarded call cannot hold the sequence on one entry.
template <class E>
void Ads::advance(const std::vector<E>& sequence, int32_t& counter) {
  // Relies on entryAt having just put the counter in range and ruled out an empty sequence. With
  // three entries it runs 0, 1, 2, 0; with one it stays at 0.
  ++counter;
  if (static_cast<size_t>(counter) >= sequence.size()) counter = 0;
}

bool Ads::awaitingConsent(const char* request) {
  // Once the networks run nothing waits, whichever way the player chose: a decline starts them
  // too, only without personalised ads.
  if (networksStarted || !adSettings::consentRequired(engine().settings())) return false;
  log().info(std::string(request) + " skipped: the player has not chosen on personalised ads yet");
  return true;
}

bool Ads::capped() {
  const double gap = adSettings::interstitialMinGap(engine().settings());
  // A gap of 0 means no cap, and a negative lastInterstitialAt means none has been shown yet, so
  // the first one passes whatever the gap.
  if (gap <= 0 || lastInterstitialAt < 0) return false;
  // With a gap of 60 and the last interstitial at 100, a request at 130 gives 30 and is skipped,
  // while one at 160 gives 60 and passes, as the limit itself is allowed.
  const double since = engine().time().unscaledTime - lastInterstitialAt;
  if (since >= gap) return false;
  char line[160];
  // snprintf cuts the text to the buffer's size. The temporary string gives the key a terminating
  // null, which a string_view does not promise, and lives until the call has returned.
  std::snprintf(line, sizeof line, "Interstitial skipped: %.1f s since the last one, less than %s (%g s)", since,
                std::string(adSettings::InterstitialMinGapKey).c_str(), gap);
  log().info(line);
  return true;
}

// With the sequence Admob, Empty, Facebook, four requests show Admob, log an empty step, show
// Facebook and come back to Admob. A request stopped by the remove-ads flag or by missing consent
// returns before the counter moves, so it uses up no entry.
void Ads::ShowInterstitial() {
  if (AdsRemoved() || awaitingConsent("ShowInterstitial")) return;
  const Show_Interstitial* entry = entryAt(show_Interstitial, interCount, "ShowInterstitial");
  if (!entry) return;
  const Show_Interstitial chosen = *entry;
  advance(show_Interstitial, interCount);
  // A capped step moves the sequence on as a step without an ad does.
  if (chosen != Show_Interstitial::Empty && capped()) return;
  // Stamps the time only when the adapter call returned, so a failed one does not start the gap
  // and the next request may try at once. It hands the result on to pick the log line.
  auto shown = [this](bool returned) {
    if (returned) lastInterstitialAt = engine().time().unscaledTime;
    return returned;
  };
  switch (chosen) {
    case Show_Interstitial::Facebook:
      log().info(shown(succeeds([&] { fB->ShowFBInterstitial(); })) ? "Facebook Interstitial"
                                                                     : "Facebook Interstitial NOT Available");
      break;
    case Show_Interstitial::Admob:
      log().info(shown(succeeds([&] { admob->ShowAdmobInterstitial(); })) ? "Admob Interstitial"
                                                                          : "Admob Interstitial NOT Available");
      break;
    case Show_Interstitial::Empty: log().info("empty interstitial"); break;
  }
}

// Works as ShowInterstitial does but with its own sequence and counter. It neither checks nor
// restarts the interstitial gap, not even for the entries that call a Varko interstitial.
void Ads::ShowVideo() {
  if (AdsRemoved() || awaitingConsent("ShowVideo")) return;
  const Show_Video* entry = entryAt(show_Video, videoCount, "ShowVideo");
  if (!entry) return;
  const Show_Video chosen = *entry;
  advance(show_Video, videoCount);
  switch (chosen) {
    case Show_Video::Empty: log().info("empty video sequences"); break;
    case Show_Video::AdmobRewarded:
      // Logged before the call, so the line tells which entry was chosen, not that a video played:
      // ShowAdmobRewarded returns quietly when none is loaded.
      log().info("Admob Rewarded");
      admob->ShowAdmobRewarded();
      break;
    case Show_Video::FacbookRewarded:
      log().info(succeeds([&] { fB->ShowFBRewarded(); }) ? "Facebook Rewarded" : "Facebook Rewarded NOT Available");
      break;
    case Show_Video::Varko:
      log().info("Varko");
      varkoAdv->ShowVarkoInterstitial();
      break;
    case Show_Video::Varko1:
      log().info("Varko1");
      varkoAdv->ShowVarkoInterstitial_Failover();
      break;
    case Show_Video::VarkoRewarded:
      log().info("Varko Rewarded");
      varkoAdv->ShowVarkoRewarded();
      break;
  }
}

void Ads::Show_Admob_Native_Banner() {
  if (AdsRemoved() || awaitingConsent("Show_Admob_Native_Banner")) return;
  // Stays empty when the configured number matches no named value, and the request then ends
  // without a banner.
  std::optional<fl::adsdk::admob::AdSize> size;
  switch (admob_Banner) {
    case Admob_Banner::Banner: size = fl::adsdk::admob::AdSize::Banner; break;
    case Admob_Banner::MediumRectangle: size = fl::adsdk::admob::AdSize::MediumRectangle; break;
    case Admob_Banner::SmartBanner: size = fl::adsdk::admob::AdSize::SmartBanner; break;
  }
  if (!size) return;
  // The size travels as a word because the adapter's operation takes text; AdmobBanner turns it
  // back into a size with sizeOfWord.
  admob->AdmobBanner(GP_Admob_Banner, std::string(fl::adsdk::admob::sizeWord(*size)));
}

void Ads::Show_FB_Banner() {
  if (AdsRemoved() || awaitingConsent("Show_FB_Banner")) return;
  std::optional<fl::adsdk::facebook::AdSize> size;
  switch (fB_Banner) {
    case FB_Banner::BANNER_HEIGHT_50: size = fl::adsdk::facebook::AdSize::BANNER_HEIGHT_50; break;
    case FB_Banner::BANNER_HEIGHT_90: size = fl::adsdk::facebook::AdSize::BANNER_HEIGHT_90; break;
    case FB_Banner::RECTANGLE_HEIGHT_250: size = fl::adsdk::facebook::AdSize::RECTANGLE_HEIGHT_250; break;
  }
  if (!size) return;
  const std::string word(fl::adsdk::facebook::sizeWord(*size));
  if (!succeeds([&] { fB->LoadFBBanner(GP_FB_Banner, word); })) log().info("FB Banner NOT Available");
}

// Does nothing when no banner was ever made, since the adapter checks for a view.
void Ads::Hide_Admob_Native_Banner() { admob->HideBanner(); }

// Must not ask AdsRemoved first: RemoveAds stores the flag before it calls this, and the banner
// would then stay up.
void Ads::Hide_FB_Banner() { fB->HideBanner(); }

void Ads::RateUs() { services().openUrl(storePages::appDetails(settings(), GP_Bundle_Id)); }

void Ads::MoreGames() {
  // An account number outside the named values opens no page.
  switch (googlePlayAccount) {
    case GooglePlayAccount::Vantor24Games: services().openUrl(storePages::developerById(settings())); break;
    case GooglePlayAccount::PineHarborGames:
      services().openUrl(storePages::developerByName(settings()));
      break;
  }
}

std::string Ads::ConsentChoice() {
  const std::string choice = store().getString(keys::AdConsent, "");
  // Any other stored text counts as no choice, so the player is asked again at the next start
  // instead of being taken to have agreed.
  return choice == keys::ConsentAccepted || choice == keys::ConsentDeclined ? choice : std::string();
}

void Ads::AskConsent() {
  // Folded away first, so that the dialog opens without the details even if they were left open
  // last time.
  if (fl::GameObject* details = consentDetails.get()) details->setActive(false);
  if (fl::GameObject* dialog = consentDialog.get()) dialog->setActive(true);
}

void Ads::ConsentDetails() {
  if (fl::GameObject* details = consentDetails.get()) details->setActive(!details->activeSelf());
}

void Ads::ConsentAccept() { choose(true); }

void Ads::ConsentDecline() { choose(false); }

// A choice made again later applies to the loads that start after it.
void Ads::choose(bool accepted) {
  // Stored before anything else because applyConsent reads the choice back from the store, both
  // directly below and by way of startNetworks.
  store().setString(keys::AdConsent, accepted ? keys::ConsentAccepted : keys::ConsentDeclined);
  if (fl::GameObject* dialog = consentDialog.get()) dialog->setActive(false);
  log().info(accepted ? "Ad consent: personalised ads accepted" : "Ad consent: personalised ads declined");
  if (!networksStarted) {
    // With ads removed the choice is only kept; no network is started for it.
    if (!AdsRemoved()) startNetworks();
    return;
  }
  applyConsent();
}

// Before the first load, and again at each later choice. Without the
// consent step the networks are never told anything.
void Ads::applyConsent() {
  if (!adSettings::consentRequired(engine().settings())) return;
  // Both ways here come after a choice has been stored, so whatever is not a decline is an
  // acceptance.
  const bool personalised = ConsentChoice() != keys::ConsentDeclined;
  for (fl::adsdk::Network n : {fl::adsdk::Network::Admob, fl::adsdk::Network::Facebook, fl::adsdk::Network::Varko})
    engine().ads().setPersonalised(n, personalised);
}

void Ads::RemoveAds() {
  // This is what stops later show requests, and it also keeps start from starting the networks in
  // later runs. Networks already started are not shut down.
  store().setInt(keys::RemoveAds, 1);
  Hide_FB_Banner();
}

}  // namespace Pine_Harbor
