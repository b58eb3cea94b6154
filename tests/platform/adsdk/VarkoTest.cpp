// Varko placements: readiness before and after the start, shows, results and
// the readiness switches.
#include <stdexcept>

#include "tests/platform/adsdk/HubFixture.h"

namespace fl::adsdk::testing {
namespace {

using varko::ShowResult;

class VarkoTest : public HubTest {
 protected:
  // Refers into the hub of the base class, which is constructed before this member is.
  varko::Sdk& sdk = hub.varko();
  // Leaves the network started and the first fill done: every placement whose switch is on is
  // ready afterwards.
  void start() {
    sdk.initialize("1234567", true);
    advance(kDelay);
  }
  // The order is fixed as video, video1, rewardedVideo, so {true, false, true} means that only
  // video1 is not ready.
  std::vector<bool> ready() const {
    const VarkoSnapshot v = hub.snapshot().varko;
    return {v.video, v.video1, v.rewardedVideo};
  }
};

TEST_F(VarkoTest, NothingIsReadyBeforeTheStartAndEverythingOneLoadDelayAfter) {
  EXPECT_EQ(ready(), (std::vector<bool>{false, false, false}));
  EXPECT_FALSE(sdk.show("video"));
  sdk.initialize("1234567", true);
  // The start itself counts at once; only the placements wait for the delay.
  EXPECT_TRUE(sdk.isInitialized());
  EXPECT_EQ(ready(), (std::vector<bool>{false, false, false}));
  advance(kDelay);
  EXPECT_EQ(ready(), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(sdk.gameId(), "1234567");
  EXPECT_TRUE(sdk.testMode());
}

TEST_F(VarkoTest, AnEmptyGameIdDoesNotStartTheNetwork) {
  sdk.initialize("", true);
  advance(kDelay);
  EXPECT_FALSE(sdk.isInitialized());
  EXPECT_EQ(ready(), (std::vector<bool>{false, false, false}));
  // The empty id has used up the one start there is, so a valid id no longer helps. The call is
  // still counted, which is why two calls go with a network that is not initialized.
  sdk.initialize("1234567", true);
  EXPECT_FALSE(sdk.isInitialized()) << "only the first start counts";
  EXPECT_EQ(sdk.initializeCalls(), 2);
}

TEST_F(VarkoTest, AShownPlacementIsNotReadyAndBlocksTheOthers) {
  start();
  EXPECT_TRUE(sdk.show("video1"));
  EXPECT_EQ(hub.snapshot().varko.showing, "video1");
  // The other two still report ready although a show of them is refused, so being ready does not
  // promise that show() succeeds.
  EXPECT_EQ(ready(), (std::vector<bool>{true, false, true}));
  EXPECT_FALSE(sdk.show("video1"));
  EXPECT_FALSE(sdk.show("video")) << "one Varko video at a time";
  EXPECT_EQ(sdk.showing(), "video1");
  // Three calls to show, but the two refused ones are not counted.
  EXPECT_EQ(hub.stats(Network::Varko, AdKind::Video).shows, 1);
}

TEST_F(VarkoTest, CloseHandsItsResultToTheCallbackAndRefillsAfterTheDelay) {
  start();
  // Every pass shows the same placement again and so relies on the refill at the end of the pass
  // before. A failed show is refilled like a finished one.
  for (ShowResult result : {ShowResult::Finished, ShowResult::Skipped, ShowResult::Failed}) {
    SCOPED_TRACE(std::string(toWord(result)));
    std::vector<ShowResult> results;
    // A value that showing() does not return here, so a callback that never ran cannot pass for
    // one that saw an empty name.
    std::string showingInCallback = "unset";
    ASSERT_TRUE(sdk.show("rewardedVideo", {[&](ShowResult r) {
                           results.push_back(r);
                           showingInCallback = sdk.showing();
                         }}));
    advance(1);
    EXPECT_TRUE(results.empty()) << "the result comes with the close";
    EXPECT_TRUE(hub.closeShowing(result));
    EXPECT_EQ(results, std::vector<ShowResult>{result});
    EXPECT_EQ(showingInCallback, "") << "the show has ended when the callback runs";
    EXPECT_FALSE(sdk.isReady("rewardedVideo"));
    advance(kDelay * 0.9);
    EXPECT_FALSE(sdk.isReady("rewardedVideo"));
    // 0.9 and 0.1 add up to one delay since the close. The second spent on screen does not count
    // towards the refill.
    advance(kDelay * 0.1);
    EXPECT_TRUE(sdk.isReady("rewardedVideo"));
  }
}

TEST_F(VarkoTest, AShowWithoutCallbackClosesQuietly) {
  start();
  ASSERT_TRUE(sdk.show("video"));
  EXPECT_TRUE(hub.closeShowing(ShowResult::Skipped));
  EXPECT_EQ(sdk.showing(), "");
  EXPECT_EQ(hub.stats(Network::Varko, AdKind::Video).closes, 1);
}

TEST_F(VarkoTest, ADestroyedScreenEndsTheShowWithoutAResult) {
  start();
  int results = 0;
  ASSERT_TRUE(sdk.show("video", {[&](ShowResult) { ++results; }}));
  // Unlike a close, this drops the callback, yet the placement is released and refilled after the
  // usual delay.
  EXPECT_TRUE(hub.destroyShowingActivity());
  EXPECT_EQ(results, 0);
  EXPECT_EQ(sdk.showing(), "");
  advance(kDelay);
  EXPECT_TRUE(sdk.isReady("video"));
}

TEST_F(VarkoTest, TheReadySwitchActsAtOnceAndHoldsAcrossAShow) {
  start();
  // No tick follows the switch in either direction: outside a show, readiness changes within the
  // call.
  hub.setVarkoReady("video", false);
  EXPECT_EQ(ready(), (std::vector<bool>{false, true, true}));
  EXPECT_FALSE(sdk.show("video"));
  hub.setVarkoReady("video", true);
  EXPECT_TRUE(sdk.isReady("video"));

  ASSERT_TRUE(sdk.show("video1"));
  hub.setVarkoReady("video1", false);
  hub.closeShowing();
  // Two delays pass, so the refill that follows the close had its chance and must have respected
  // the switch.
  advance(kDelay * 2);
  EXPECT_FALSE(sdk.isReady("video1")) << "switched off during the show, it stays off";
  hub.setVarkoReady("video1", true);
  EXPECT_TRUE(sdk.isReady("video1"));
}

TEST_F(VarkoTest, ASwitchTurnedOnDuringAShowGivesTheNextAdOnlyAfterTheClose) {
  start();
  ASSERT_TRUE(sdk.show("video"));
  // The placement is on screen, so the switch cannot make it ready now; the next ad comes with the
  // refill, one delay after the close.
  hub.setVarkoReady("video", true);
  EXPECT_FALSE(sdk.isReady("video"));
  hub.closeShowing();
  EXPECT_FALSE(sdk.isReady("video"));
  advance(kDelay);
  EXPECT_TRUE(sdk.isReady("video"));
}

TEST_F(VarkoTest, ASwitchSetBeforeTheStartDecidesWhatTheStartMakesReady) {
  // The switch is remembered although nothing has started yet, and the first fill skips the
  // placement.
  hub.setVarkoReady("video", false);
  start();
  EXPECT_EQ(ready(), (std::vector<bool>{false, true, true}));
}

TEST_F(VarkoTest, FillForTheNetworkSwitchesAllThreePlacements) {
  start();
  // Acts on the placements directly, in the same call, whereas for ads with a load call a change
  // of fill only reaches later loads.
  hub.setFill(Network::Varko, false);
  EXPECT_EQ(ready(), (std::vector<bool>{false, false, false}));
  hub.setFill(Network::Varko, true);
  EXPECT_EQ(ready(), (std::vector<bool>{true, true, true}));
}

TEST_F(VarkoTest, UnknownPlacementsAreNeverReadyAndCannotBeSwitched) {
  start();
  // Names must match exactly, including case. Asking about or showing an unknown placement just
  // answers false, but switching one throws.
  EXPECT_FALSE(sdk.isReady("Video"));
  EXPECT_FALSE(sdk.show("banner"));
  EXPECT_THROW(hub.setVarkoReady("rewarded", true), std::invalid_argument);
  EXPECT_EQ(ready(), (std::vector<bool>{true, true, true})) << "a refused switch changes nothing";
}

TEST_F(VarkoTest, StacksWithOtherNetworksAndClosesNewestFirst) {
  start();
  auto inter = hub.admob().createInterstitial("inter");
  inter->loadAd(admob::AdRequest::Builder().build());
  advance(kDelay);
  ASSERT_TRUE(sdk.show("video"));
  // The rule of one video at a time holds within Varko only, so an interstitial of another network
  // may open on top. The first close then ends the interstitial and leaves the video showing.
  ASSERT_TRUE(inter->show());
  hub.closeShowing();
  EXPECT_EQ(hub.snapshot().admob.interstitial, AdState::None);
  EXPECT_EQ(sdk.showing(), "video");
  hub.closeShowing();
  EXPECT_EQ(sdk.showing(), "");
}

}  // namespace
}  // namespace fl::adsdk::testing
