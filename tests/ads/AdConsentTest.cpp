// The player's consent before any ad network starts (ads.consent=required):
// nothing starts or is requested before the choice, a decline marks every
// request not personalised, the stored choice is used at the next start and
// can be changed; without the setting nothing of this happens.
#include "ads/AdChoicesButton.h"
#include "ads/AdSettings.h"
#include "tests/ads/MediatorFixture.h"

namespace fl::test {
namespace {

using adsdk::AdKind;
using adsdk::Network;
using Pine_Harbor::Ads;
using Pine_Harbor::Show_Interstitial;
using Pine_Harbor::Show_Video;

// Fixture for the consent cases. The dialog and its details panel are created inactive, so a test
// that finds the dialog open knows that the mediator opened it.
class AdConsentTest : public MediatorTest {
 protected:
  // Returns the mediator not yet started, so that a test can put the setting and the stored choice
  // in place before start(). Interstitials come from Admob alone and videos from Varko alone,
  // which tells a test whose counters a request has to move.
  Ads& makeAsking() {
    Ads& ads = makeMediator();
    dialog = &t.object("ConsentDialog", &ads.gameObject(), false);
    details = &t.object("Details", dialog, false);
    ads.consentDialog = Ref<GameObject>(dialog);
    ads.consentDetails = Ref<GameObject>(details);
    ads.show_Interstitial = {Show_Interstitial::Admob};
    ads.show_Video = {Show_Video::VarkoRewarded};
    return ads;
  }
  void require() { t->settings().set("ads.consent", "required"); }
  int loads(Network n, AdKind k) { return hub().stats(n, k).loadsStarted; }
  int nonPersonalised(Network n, AdKind k) { return hub().stats(n, k).nonPersonalised; }
  void chooseAndCheck(void (Ads::*button)(), const char* stored, bool personalised);
  // Either sign is enough: Varko has been given a game id, or Admob has begun to load an
  // interstitial.
  bool networksStarted() { return !hub().varko().gameId().empty() || loads(Network::Admob, AdKind::Interstitial) > 0; }

  GameObject* dialog = nullptr;
  GameObject* details = nullptr;
};

TEST_F(AdConsentTest, NothingStartsAndNothingIsRequestedBeforeTheChoice) {
  require();
  Ads& ads = start(makeAsking());
  EXPECT_TRUE(dialog->activeSelf());
  EXPECT_FALSE(details->activeSelf());
  EXPECT_FALSE(networksStarted());
  EXPECT_EQ(t->services().screenSleep, screen_sleep::NeverSleep) << "the screen still never sleeps";

  struct Row {
    void (Ads::*request)();
    const char* line;
  };
  // Each row pairs a request with the one line it must log. The mark taken before the call limits
  // the comparison to that call's output, so an additional line fails the case as well.
  for (const Row& row : {Row{&Ads::ShowVideo, "ShowVideo skipped: the player has not chosen on personalised ads yet"},
                         Row{&Ads::ShowInterstitial,
                             "ShowInterstitial skipped: the player has not chosen on personalised ads yet"},
                         Row{&Ads::Show_Admob_Native_Banner,
                             "Show_Admob_Native_Banner skipped: the player has not chosen on personalised ads yet"},
                         Row{&Ads::Show_FB_Banner,
                             "Show_FB_Banner skipped: the player has not chosen on personalised ads yet"}}) {
    SCOPED_TRACE(row.line);
    const uint64_t mark = t.logMark();
    (ads.*row.request)();
    EXPECT_EQ(linesSince(mark), std::vector<std::string>{row.line});
  }
  // The counters are read only after simulated time has passed, so a load that was merely put off
  // would show up too.
  t.advance(kLoadDelay);
  EXPECT_EQ(ads.videoCount, 0);
  EXPECT_EQ(ads.interCount, 0);
  for (Network n : {Network::Admob, Network::Facebook})
    for (AdKind k : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded})
      EXPECT_EQ(loads(n, k), 0) << toWord(n) << " kind " << static_cast<int>(k);
  EXPECT_EQ(hub().stats(Network::Varko, AdKind::Video).shows, 0);
  EXPECT_EQ(ads.ConsentChoice(), "");
  // An empty answer from ConsentChoice could also come from a stored empty value; this checks that
  // no key was written.
  EXPECT_FALSE(t->store().has(keys::AdConsent));
}

// Presses one of the dialog's two choices on a mediator waiting for it.
void AdConsentTest::chooseAndCheck(void (Ads::*button)(), const char* stored, bool personalised) {
  require();
  Ads& ads = start(makeAsking());
  ads.ConsentDetails();
  EXPECT_TRUE(details->activeSelf()) << "details open inside the dialog";
  (ads.*button)();
  EXPECT_FALSE(dialog->activeSelf());
  EXPECT_EQ(t->store().getString(keys::AdConsent), stored);
  EXPECT_TRUE(networksStarted());
  EXPECT_EQ(loads(Network::Admob, AdKind::Interstitial), 1);
  EXPECT_EQ(loads(Network::Facebook, AdKind::Rewarded), 1);
  // One load per network and kind is expected so far, so a decline gives a marked count of 1 and
  // an acceptance gives 0.
  const int marked = personalised ? 0 : 1;
  for (auto [n, k] : {std::pair{Network::Admob, AdKind::Interstitial}, std::pair{Network::Admob, AdKind::Rewarded},
                      std::pair{Network::Facebook, AdKind::Interstitial}, std::pair{Network::Facebook, AdKind::Rewarded}})
    EXPECT_EQ(nonPersonalised(n, k), marked) << toWord(n) << " kind " << static_cast<int>(k);
  t.advance(2.0);
  ads.ShowVideo();
  EXPECT_TRUE(t.logged("Varko Rewarded"));
  EXPECT_EQ(hub().stats(Network::Varko, AdKind::Video).shows, 1) << "requests go out after the choice";
  // This was Varko's first show, so the same 0 or 1 applies to it.
  EXPECT_EQ(nonPersonalised(Network::Varko, AdKind::Video), marked);
}

TEST_F(AdConsentTest, AcceptStartsTheNetworksWithPersonalisedRequests) {
  chooseAndCheck(&Ads::ConsentAccept, "accepted", true);
}

TEST_F(AdConsentTest, DeclineStartsTheNetworksWithEveryRequestMarkedNotPersonalised) {
  chooseAndCheck(&Ads::ConsentDecline, "declined", false);
}

TEST_F(AdConsentTest, TheStoredChoiceIsUsedAtTheNextStartAndCanBeChangedFromTheSettings) {
  require();
  // Written before the mediator starts, because the choice has to be there when start-up decides
  // between asking and loading.
  t->store().setString(keys::AdConsent, keys::ConsentDeclined);  // as an earlier run left it
  Ads& ads = start(makeAsking());
  EXPECT_FALSE(dialog->activeSelf()) << "asked once only";
  EXPECT_TRUE(networksStarted());
  // The count of 1 shows that the stored decline reached the first load without the dialog being
  // opened.
  EXPECT_EQ(nonPersonalised(Network::Facebook, AdKind::Rewarded), 1);

  // The settings panel's button reopens the dialog; accepting applies to later loads.
  AdChoicesButton& button = t.make<AdChoicesButton>("AdChoices");
  button.gameObject().setActive(true);
  // The button is activated by hand and then given one step to decide whether it stays. Here it
  // stays active; the case without the setting runs the same sequence and ends with it hidden.
  t.step();
  ASSERT_TRUE(button.gameObject().activeSelf()) << "shown where consent is asked";
  button.btn_AdChoices();
  EXPECT_TRUE(dialog->activeSelf());
  ads.ConsentAccept();
  EXPECT_EQ(ads.ConsentChoice(), "accepted");
  // The video requested at start-up needs its load delay before it can be shown.
  t.advance(kLoadDelay);
  ads.fB->ShowFBRewarded();  // shows, and requests the next video at once
  EXPECT_EQ(loads(Network::Facebook, AdKind::Rewarded), 2);
  // Loads went from 1 to 2 while the marked count stayed at 1, so only the load made before the
  // acceptance carries the mark.
  EXPECT_EQ(nonPersonalised(Network::Facebook, AdKind::Rewarded), 1) << "the new load is personalised";
  EXPECT_EQ(loads(Network::Admob, AdKind::Interstitial), 1) << "the networks are not started twice";
}

TEST_F(AdConsentTest, WithoutTheSettingNoDialogAndNoMarkWhateverIsStored) {
  t->store().setString(keys::AdConsent, keys::ConsentDeclined);
  Ads& ads = start(makeAsking());
  EXPECT_FALSE(dialog->activeSelf());
  EXPECT_TRUE(networksStarted());
  // The stored decline would give 1 here if it were applied without the setting.
  EXPECT_EQ(nonPersonalised(Network::Facebook, AdKind::Rewarded), 0);
  AdChoicesButton& button = t.make<AdChoicesButton>("AdChoices");
  button.gameObject().setActive(true);
  t.step();
  EXPECT_FALSE(button.gameObject().activeSelf()) << "the settings show no ad choices";
  ads.ShowVideo();
  EXPECT_TRUE(t.logged("Varko Rewarded"));
}

TEST_F(AdConsentTest, WithAdsRemovedNoDialogIsShown) {
  require();
  // Consent is required and no choice is stored, which would otherwise open the dialog, so the
  // removed ads must be what keeps it closed.
  removeAds();
  start(makeAsking());
  EXPECT_FALSE(dialog->activeSelf());
  EXPECT_FALSE(networksStarted());
}

// The command line refuses such values (the settings table); set in code,
// they read as the default.
TEST_F(AdConsentTest, AValueOtherThanRequiredReadsAsOff) {
  // "Required" differs from the accepted word only in its capital letter, so the match must be
  // case-sensitive.
  for (const char* value : {"maybe", "Required", "on", ""}) {
    SCOPED_TRACE(value);
    t->settings().set("ads.consent", value);
    EXPECT_FALSE(adSettings::consentRequired(t->settings()));
  }
  // The setting still holds the last value of the loop, so the mediator itself starts with a value
  // that reads as off.
  start(makeAsking());
  EXPECT_FALSE(dialog->activeSelf()) << "a bad value asks nothing";
  EXPECT_TRUE(t.errors().empty());
}

}  // namespace
}  // namespace fl::test
