// The servers' check of rewarded videos: the answer of each verdict, when it
// comes, and that it finds its show after the ad was disposed of; and the
// mark on loads made while a network may not personalise.
#include "tests/platform/adsdk/HubFixture.h"

namespace fl::adsdk::testing {
namespace {

using varko::ShowResult;

// The servers' answers and the ad's own events go into the same list, so a test can check their
// order against each other.
class RewardCheckTest : public HubTest {
 protected:
  void SetUp() override {
    // Listens on the hub and not on an ad, so an answer is still noted after its ad was disposed
    // of. An entry reads like "facebook confirmed 1": network, answer, id of the show.
    hub.rewardChecks().onChecked.subscribe([this](const RewardCheck& c) {
      seen.push_back(std::string(toWord(c.network)) + (c.confirmed ? " confirmed " : " refused ") +
                     std::to_string(c.showId));
    });
  }
  // Returns with the video on screen; the caller chooses the result by closing it through the hub.
  std::shared_ptr<facebook::RewardedVideoAd> showFacebookVideo() {
    auto ad = hub.facebook().createRewardedVideo("fb-rewarded", {"USER_ID", "REWARD_ID"});
    ad->registerWith("Ads");
    ad->onServerRewardValidated.subscribe(note("validated"));
    ad->onServerRewardFailed.subscribe(note("not validated"));
    // The ad holds this handler, so capturing a shared pointer to the ad would form a cycle that
    // keeps it alive for good. The weak pointer avoids that.
    ad->onClosed.subscribe([this, weak = std::weak_ptr(ad)] {
      seen.push_back("closed");
      if (auto a = weak.lock()) a->dispose();  // as the game's adapter does
    });
    ad->load();
    advance(kDelay);
    EXPECT_TRUE(ad->show());
    return ad;
  }
};

TEST_F(RewardCheckTest, EachVerdictAnswersAtTheCloseOrOneLoadDelayLater) {
  // "@" stands for the show's id.
  struct Row {
    RewardVerdict verdict;
    ShowResult result;
    Seen atClose;
    Seen later;
  };
  // A confirmation needs both the Confirm or Late verdict and a finished video; a skipped one is
  // refused in either case. With Late the ad itself is told "not validated" at the close, and the
  // real answer follows only through the hub.
  for (const Row& row : {
           Row{RewardVerdict::Confirm, ShowResult::Finished, {"facebook confirmed @", "validated", "closed"}, {}},
           Row{RewardVerdict::Fail, ShowResult::Finished, {"facebook refused @", "not validated", "closed"}, {}},
           Row{RewardVerdict::Confirm, ShowResult::Skipped, {"facebook refused @", "not validated", "closed"}, {}},
           Row{RewardVerdict::Late, ShowResult::Finished, {"not validated", "closed"}, {"facebook confirmed @"}},
           Row{RewardVerdict::Late, ShowResult::Skipped, {"not validated", "closed"}, {"facebook refused @"}},
       }) {
    SCOPED_TRACE(std::string(toWord(row.verdict)) + " " + std::string(toWord(row.result)));
    hub.setRewardVerdict(row.verdict);
    auto ad = showFacebookVideo();
    // Read while the show is still on, because the close handler disposes of the ad.
    const std::string id = std::to_string(ad->showId());
    // Works on a copy of the row's lines and changes only those that end in "@": with id 7,
    // "facebook refused @" becomes "facebook refused 7". Lines must not be empty, as back() is
    // called on each.
    auto withId = [&id](Seen lines) {
      for (std::string& l : lines)
        if (l.back() == '@') l.replace(l.size() - 1, 1, id);
      return lines;
    };
    seen.clear();
    hub.closeShowing(row.result);
    EXPECT_EQ(seen, withId(row.atClose));
    seen.clear();
    advance(kDelay / 2);
    EXPECT_TRUE(seen.empty()) << "a late answer waits one load delay";
    // Together with the half delay above this passes 1.5 delays since the close, so an answer due
    // after one delay falls into this step. For the rows with nothing in later it proves that no
    // second answer comes.
    advance(kDelay);
    EXPECT_EQ(seen, withId(row.later)) << "it reaches the game although the ad was disposed of";
  }
}

TEST_F(RewardCheckTest, AdmobVideoIsCheckedBetweenItsRewardAndItsClose) {
  // Both shows use this one object, so the handlers are subscribed once, before the loop, and must
  // still be in place for the second load.
  admob::RewardBasedVideoAd& video = *hub.admob().rewardBasedVideo();
  video.onAdRewarded.subscribe([this](const admob::Reward&) { seen.push_back("rewarded"); });
  video.onAdClosed.subscribe(note("closed"));
  for (int show = 1; show <= 2; ++show) {
    video.loadAd(admob::AdRequest::Builder().build(), "rewarded-unit");
    advance(kDelay);
    ASSERT_TRUE(video.show());
    EXPECT_EQ(video.showId(), static_cast<std::uint64_t>(show)) << "each show has its own id";
    advance(0.016);
    // Drops whatever the load and the opening of the show noted, leaving only the events of the
    // close.
    seen.clear();
    hub.closeShowing(ShowResult::Finished);
    EXPECT_EQ(seen, (Seen{"rewarded", "admob confirmed " + std::to_string(show), "closed"}));
  }
}

TEST_F(RewardCheckTest, LoadsAndShowsStartedWhileNotPersonalisedAreCounted) {
  EXPECT_TRUE(hub.personalised(Network::Facebook));
  auto first = hub.facebook().createInterstitial("fb-inter");
  first->load();
  // The first load is still in flight here and stays unmarked, because the mark is decided when a
  // load starts and not when it ends.
  hub.setPersonalised(Network::Facebook, false);
  auto second = hub.facebook().createInterstitial("fb-inter");
  second->load();
  auto admobAd = hub.admob().createInterstitial("admob-inter");
  admobAd->loadAd(admob::AdRequest::Builder().build());
  const KindStats fb = hub.stats(Network::Facebook, AdKind::Interstitial);
  EXPECT_EQ(fb.loadsStarted, 2);
  EXPECT_EQ(fb.nonPersonalised, 1) << "only the load started after the switch";
  EXPECT_EQ(hub.stats(Network::Admob, AdKind::Interstitial).nonPersonalised, 0) << "per network";

  hub.setPersonalised(Network::Varko, false);
  hub.varko().initialize("1234567", true);
  advance(kDelay);
  // Varko is given no load call here, so the show is what gets counted: starting the network and
  // waiting add nothing, and one show makes the count 1.
  ASSERT_TRUE(hub.varko().show("video", {}));
  EXPECT_EQ(hub.stats(Network::Varko, AdKind::Video).nonPersonalised, 1);
}

}  // namespace
}  // namespace fl::adsdk::testing
