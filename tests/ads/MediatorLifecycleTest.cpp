// The mediator's creation and network start, its banners and the store
// pages it opens.
#include "ads/StorePages.h"
#include "platform/engine/SceneManager.h"
#include "tests/ads/MediatorFixture.h"
#include "tests/support/CaseName.h"

namespace fl::test {
namespace {

using adsdk::AdKind;
using adsdk::Network;
using Pine_Harbor::Ads;
using Pine_Harbor::Show_Video;

// makeMediator leaves the object inactive, so the ids are in place before anything runs; start()
// activates it and steps a single frame. The checks below therefore describe the state after the
// first frame, when loads have been started but the load delay has not passed.
TEST_F(MediatorTest, FirstMediatorBecomesTheInstanceSurvivesAndStartsEveryNetwork) {
  auto& ads = start(makeMediator());
  EXPECT_EQ(Ads::Instance.get(), &ads);
  EXPECT_TRUE(ads.gameObject().survivesSceneChange());
  EXPECT_EQ(t->services().screenSleep, screen_sleep::NeverSleep);
  EXPECT_TRUE(ads.admob.valid() && ads.fB.valid() && ads.varkoAdv.valid());

  EXPECT_EQ(hub().varko().gameId(), "1234567");
  EXPECT_TRUE(hub().varko().testMode());
  EXPECT_EQ(hub().admob().appId(), "test-admob-app");
  EXPECT_EQ(hub().stats(Network::Admob, AdKind::Interstitial).loadsStarted, 1);
  EXPECT_EQ(hub().stats(Network::Admob, AdKind::Rewarded).loadsStarted, 1);
  EXPECT_EQ(hub().stats(Network::Facebook, AdKind::Interstitial).created, 1);
  EXPECT_EQ(hub().stats(Network::Facebook, AdKind::Rewarded).created, 1);
  EXPECT_EQ(ads.admob->interId, "test-admob-inter");
  EXPECT_EQ(ads.fB->rewardedId, "test-fb-rewarded");
  EXPECT_EQ(hub().stats(Network::Admob, AdKind::Banner).created, 0) << "no banner at the network start";
  EXPECT_EQ(hub().stats(Network::Facebook, AdKind::Banner).created, 0);
}

TEST_F(MediatorTest, AnEmptyIdCountsAsSetAndIsPassedOn) {
  auto& ads = makeMediator();
  ads.GP_FB_Rewarded = "";
  start(ads);
  // The empty string still leads to a load, so the id is not screened before it reaches the
  // network.
  EXPECT_EQ(hub().stats(Network::Facebook, AdKind::Rewarded).loadsStarted, 1);
  EXPECT_EQ(ads.fB->rewardedId, "");
  // The network reports the bad id only when the load ends, so the delay has to pass before the
  // log is checked.
  t.advance(kLoadDelay);
  EXPECT_TRUE(t.logged("RewardedVideo ad failed to load with error: Invalid placement id"));
}

// The flag is stored before start() because the network start happens in the first frame; setting
// it afterwards would find the networks already running.
TEST_F(MediatorTest, WithAdsRemovedTheScreenStillNeverSleepsButNoNetworkStarts) {
  removeAds();
  auto& ads = start(makeMediator());
  EXPECT_EQ(t->services().screenSleep, screen_sleep::NeverSleep);
  EXPECT_EQ(hub().varko().initializeCalls(), 0);
  EXPECT_FALSE(hub().admob().isInitialized());
  EXPECT_EQ(hub().stats(Network::Admob, AdKind::Interstitial).created, 0);
  EXPECT_EQ(hub().stats(Network::Facebook, AdKind::Interstitial).created, 0);
  EXPECT_EQ(hub().stats(Network::Facebook, AdKind::Rewarded).created, 0);
  EXPECT_TRUE(ads.admob.valid()) << "the adapters are found all the same";
}

TEST_F(MediatorTest, SecondMediatorDestroysItselfAndTheFirstGoesOn) {
  auto& first = start(makeMediator("Ads"));
  // The three entries make it visible which mediator answers later. The first request uses entry 0
  // and leaves the counter at 1, so the next one must use entry 1, Varko.
  first.show_Video = {Show_Video::Empty, Show_Video::Varko, Show_Video::Empty};
  first.ShowVideo();
  ASSERT_EQ(first.videoCount, 1);

  // A later scene that holds a mediator of its own.
  t->scenes().addSceneBuilder("Later", [this](Engine&) {
    // The copy is built inside the scene builder, so it comes to life with the scene while the
    // first mediator still exists. Its sequence differs from the first one's so that the log can
    // tell them apart.
    auto& second = makeMediator("Ads (copy)");
    second.show_Video = {Show_Video::VarkoRewarded};
    second.gameObject().setActive(true);
  });
  ASSERT_TRUE(t->scenes().load("Later"));
  t.step(3);
  EXPECT_EQ(Ads::Instance.get(), &first);
  EXPECT_EQ(t->findByPath("Ads (copy)"), nullptr) << "destroyed at once";
  EXPECT_EQ(t->findObjectsOfType<Ads>().size(), 1u);
  EXPECT_EQ(hub().varko().initializeCalls(), 1) << "the copy never ran its network start";
  EXPECT_EQ(hub().stats(Network::Facebook, AdKind::Interstitial).created, 1);

  const uint64_t mark = t.logMark();
  Ads::Instance->ShowVideo();
  // Entry 1 of the first mediator logs "Varko" and moves its counter from 1 to 2. Had the copy
  // taken over, its only entry would have logged "Varko Rewarded".
  EXPECT_EQ(linesSince(mark), (std::vector<std::string>{"Varko"}));
  EXPECT_EQ(first.videoCount, 2);
}

// The copy is a child here, so two things could go wrong: removing it could take its parent or
// sibling along, or the parent could be kept across scene changes. Systems/Music checks the first
// and the load of "Plain" checks the second.
TEST_F(MediatorTest, CopyPlacedUnderAnotherObjectKeepsNothingAlive) {
  start(makeMediator());
  t->scenes().addSceneBuilder("Later", [this](Engine& e) {
    GameObject& systems = e.createObject("Systems");
    e.createObject("Music", &systems);
    makeMediator("Ads (copy)", &systems).gameObject().setActive(true);
  });
  t->scenes().addSceneBuilder("Plain", [](Engine& e) { e.createObject("Marker"); });
  ASSERT_TRUE(t->scenes().load("Later"));
  t.step(2);
  EXPECT_NE(t->findByPath("Systems/Music"), nullptr);
  EXPECT_EQ(t->findByPath("Systems/Ads (copy)"), nullptr);
  ASSERT_TRUE(t->scenes().load("Plain"));
  t.step(2);
  EXPECT_EQ(t->findByPath("Systems"), nullptr) << "the copy's scene goes as a whole";
  EXPECT_NE(t->findByPath("Ads"), nullptr);
}

// The fixture's own engine is still alive when the second one is built, and no mediator is made in
// the new one. The static Instance must therefore be reset by the new run itself and not by the
// old engine's destruction.
TEST_F(MediatorTest, ANewRunStartsWithoutAnInstance) {
  start(makeMediator());
  TestEngine next;
  EXPECT_FALSE(Ads::Instance.valid());
}

// Banner kinds map onto the adapters' size words and screen places.
struct AdmobBannerCase {
  // Kept as an int and cast in the test, so the table can also hold a kind that asks for no
  // banner; shown is then nullopt.
  int kind;
  std::optional<adsdk::BannerShown> shown;
};

class AdmobBannerKinds : public MediatorTest, public ::testing::WithParamInterface<AdmobBannerCase> {};

TEST_P(AdmobBannerKinds, AreRequestedAtTheirSizeAndPlace) {
  auto& ads = start(makeMediator());
  ads.admob_Banner = static_cast<Pine_Harbor::Admob_Banner>(GetParam().kind);
  ads.Show_Admob_Native_Banner();
  // A requested banner appears in the snapshot only once its load is done.
  t.advance(kLoadDelay);
  const auto banner = hub().snapshot().admob.banner;
  // Presence is compared first and stops the test on a mismatch, so the expected value is read
  // below only when it exists.
  ASSERT_EQ(banner.has_value(), GetParam().shown.has_value());
  if (banner) {
    EXPECT_EQ(banner->size, GetParam().shown->size);
    EXPECT_EQ(banner->position, GetParam().shown->position);
  } else {
    // An empty snapshot alone could also mean a banner that failed to load; the count of 0 shows
    // that none was created.
    EXPECT_EQ(hub().stats(Network::Admob, AdKind::Banner).created, 0);
  }
}

// Kind 1 is the one row that differs in place: it expects "Medium" at "bottom right", where kinds
// 0 and 2 sit at the top. Kind 3 expects no banner.
INSTANTIATE_TEST_SUITE_P(Table, AdmobBannerKinds,
                         ::testing::Values(AdmobBannerCase{0, adsdk::BannerShown{"Normal", "top"}},
                                           AdmobBannerCase{1, adsdk::BannerShown{"Medium", "bottom right"}},
                                           AdmobBannerCase{2, adsdk::BannerShown{"Smart", "top"}},
                                           AdmobBannerCase{3, std::nullopt}),
                         [](const auto& p) { return "Kind" + fl::test::caseName(p.param.kind); });

// Only the size varies by kind; the position is the same for all rows and is checked in the test
// body.
struct FbBannerCase {
  int kind;
  std::optional<std::string> size;
};

class FbBannerKinds : public MediatorTest, public ::testing::WithParamInterface<FbBannerCase> {};

TEST_P(FbBannerKinds, AreRequestedAtTheirSize) {
  auto& ads = start(makeMediator());
  ads.fB_Banner = static_cast<Pine_Harbor::FB_Banner>(GetParam().kind);
  ads.Show_FB_Banner();
  t.advance(kLoadDelay);
  const auto banner = hub().snapshot().facebook.banner;
  ASSERT_EQ(banner.has_value(), GetParam().size.has_value());
  if (banner) {
    EXPECT_EQ(banner->size, *GetParam().size);
    EXPECT_EQ(banner->position, "top");
  }
}

// The row with -1 lies outside the kinds that give a banner. Its minus sign is not allowed in a
// GoogleTest name, which is why the number goes through caseName.
INSTANTIATE_TEST_SUITE_P(Table, FbBannerKinds,
                         ::testing::Values(FbBannerCase{0, "Small"}, FbBannerCase{1, "Medium"},
                                           FbBannerCase{2, "Large"}, FbBannerCase{-1, std::nullopt}),
                         [](const auto& p) { return "Kind" + fl::test::caseName(p.param.kind); });

// The refusal is reported within the call itself, so no time is advanced. The order of the two
// lines matters: the attempt is logged first, then its failure.
TEST_F(MediatorTest, RefusedFacebookBannerIsLoggedNotThrown) {
  auto& ads = start(makeMediator());
  hub().facebook().refuseViews(true);
  const uint64_t mark = t.logMark();
  ads.Show_FB_Banner();
  EXPECT_EQ(linesSince(mark), (std::vector<std::string>{"Loading FB Banner", "FB Banner NOT Available"}));
  EXPECT_TRUE(t.errors().empty());
}

// Store pages: host and developer accounts come from the settings.
struct StorePageCase {
  std::string name;
  std::vector<std::pair<std::string, std::string>> settings;
  int account;
  std::vector<std::string> opened;  // RateUs, then MoreGames
};

// GoogleTest prints a parameter with this operator when a case fails; without it the struct would
// be shown as raw bytes.
std::ostream& operator<<(std::ostream& os, const StorePageCase& c) { return os << c.name; }

// Not based on MediatorTest, because that fixture builds its engine without a config, and these
// cases need their settings in the config before the engine is constructed.
class StorePages : public ::testing::TestWithParam<StorePageCase> {};

TEST_P(StorePages, OpenTheConfiguredAddresses) {
  EngineConfig config;
  for (const auto& [k, v] : GetParam().settings) config.settings.set(k, v);
  TestEngine t(std::move(config));
  // No adapters are added: both page calls work from the bundle id, the account kind and the
  // settings.
  auto& ads = t.make<Ads>("Ads");
  ads.GP_Bundle_Id = "com.pineharbor.fireline";
  ads.googlePlayAccount = static_cast<Pine_Harbor::GooglePlayAccount>(GetParam().account);
  t->store().setInt(keys::RemoveAds, 1);  // store pages open all the same
  ads.RateUs();
  ads.MoreGames();
  // The whole list is compared, so a missing, extra or swapped page fails. For account 2 it holds
  // the RateUs page alone, as MoreGames opens nothing.
  EXPECT_EQ(t->services().openedUrls(), GetParam().opened);
}

// Account 0 leads to the "dev" page by id and account 1 to the "developer" page by name.
// SettingsWin also covers two details of building the address: the host's trailing slash is not
// doubled, and each space becomes its own plus, so the two spaces after "Orrin" give
// "Orrin++Vale+Studio". In the last row the developer id is set, yet it is not used.
INSTANTIATE_TEST_SUITE_P(
    Table, StorePages,
    ::testing::Values(
        StorePageCase{"DefaultsById",
                      {},
                      0,
                      {"https://store.example/store/apps/details?id=com.pineharbor.fireline",
                       "https://store.example/store/apps/dev?id=1000000000000000001"}},
        StorePageCase{"DefaultsByName",
                      {},
                      1,
                      {"https://store.example/store/apps/details?id=com.pineharbor.fireline",
                       "https://store.example/store/apps/developer?id=Pine+Harbor+Games"}},
        StorePageCase{"SettingsWin",
                      {{"store.host", "http://127.0.0.1:8080/"}, {"store.developerName", "Orrin  Vale Studio"}},
                      1,
                      {"http://127.0.0.1:8080/store/apps/details?id=com.pineharbor.fireline",
                       "http://127.0.0.1:8080/store/apps/developer?id=Orrin++Vale+Studio"}},
        StorePageCase{"UnknownAccountOpensNothing",
                      {{"store.developerId", "42"}},
                      2,
                      {"https://store.example/store/apps/details?id=com.pineharbor.fireline"}}),
    [](const auto& tp) { return tp.param.name; });

}  // namespace
}  // namespace fl::test
