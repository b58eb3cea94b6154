// The ads end to end: a rewarded video watched to its close pays its coins,
// and ads removed stay removed, in this run and the next.
#include "tests/app/E2EDriver.h"

namespace fl::test {
namespace {

class E2EAds : public E2EDriver {
 protected:
  // What shows full screen now, "" for nothing.
  std::string showing() {
    const Json a = ads();
    for (const char* network : {"admob", "facebook"})
      for (const char* kind : {"interstitial", "rewarded"})
        if (a.at(network).at(kind) == "showing") return std::string(network) + " " + kind;
    return a.at("varko").at("showing").is_null() ? "" : "varko " + a.at("varko").at("showing").get<std::string>();
  }
  void toPlay() {
    toMainMenu();
    playFromMenu(1);
    acceptBriefing();
  }
};

TEST_F(E2EAds, ARewardedVideoClosedPaysOneHundredCoins) {
  toPlay();
  // Each pause asks for the next video of the sequence; the Facebook
  // rewarded video comes third.
  std::string shownAd;
  for (int pauses = 0; pauses < 4 && shownAd != "facebook rewarded"; ++pauses) {
    if (!shownAd.empty()) closeAd();
    if (pauses > 0) press(paths::Resume);
    advance(1);  // the networks load again after each show
    press(paths::Pause);
    shownAd = showing();
  }
  ASSERT_EQ(shownAd, "facebook rewarded");
  const int coins = storeInt("score");
  ASSERT_TRUE(closeAd());
  EXPECT_EQ(storeInt("score"), coins + 100);
  EXPECT_EQ(showing(), "");
  bool logged = false;
  const Json log = ok({{"cmd", "log"}});
  for (const Json& l : log.at("lines")) logged = logged || l.at("text") == "Rewarded video ad did close.";
  EXPECT_TRUE(logged);
}

TEST_F(E2EAds, AdsRemovedShowNothingAndTheNetworksAreNotStartedAgain) {
  advance(1);
  EXPECT_NE(ads().at("admob").at("interstitial"), "none") << "a normal start loads the networks";
  toMainMenu();
  press(paths::RemoveAds);  // the menu's button only clicks; the purchase switches ads off
  call("Ads", "RemoveAds");
  EXPECT_EQ(storeInt("removeAds"), 1);
  playFromMenu(1);
  acceptBriefing();
  press(paths::Pause);
  EXPECT_EQ(showing(), "");

  restart();
  advance(1);
  const Json a = ads();
  for (const char* network : {"admob", "facebook"})
    for (const char* kind : {"interstitial", "rewarded"}) EXPECT_EQ(a.at(network).at(kind), "none") << network << " " << kind;
  EXPECT_EQ(storeInt("removeAds"), 1);
}

}  // namespace
}  // namespace fl::test
