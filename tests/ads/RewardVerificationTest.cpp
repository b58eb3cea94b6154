// Rewarded videos under ads.verifyRewards: a watched video pays once its
// network's server confirmed it, at the close or after it; a refused one
// pays nothing and the log says why. Without the setting the adapters pay
// as before, whatever the server says.
#include "core/Preferences.h"
#include "tests/ads/MediatorFixture.h"

namespace fl::test {
namespace {

using adsdk::Network;
using adsdk::RewardVerdict;
using adsdk::varko::ShowResult;

// Coins and log line are each expected at two moments: right after the close, and again once there
// was time for a late verdict.
struct VerifyCase {
  Network network;
  bool verify;
  RewardVerdict verdict;
  ShowResult result;
  int coinsAtClose;
  int coinsLater;
  const char* lineAtClose;  // the reward's own line at the close; "" for none
  const char* lineLater;
};

// Words joined by spaces, such as the network, "verified", the verdict and the result; the suite's
// name generator below turns the spaces into underscores, which GoogleTest requires.
std::string name(const VerifyCase& c) {
  return std::string(adsdk::toWord(c.network)) + (c.verify ? " verified " : " unverified ") +
         std::string(adsdk::toWord(c.verdict)) + " " + std::string(adsdk::toWord(c.result));
}

constexpr const char* kPaid = "Reward paid: the network's server confirmed the video";
constexpr const char* kPaidLate = "Reward paid: the network's server confirmed the video after it closed";
constexpr const char* kRefused = "Reward not paid: the network's server did not confirm the video";
constexpr const char* kHeld = "Reward held until the network's server confirms the video";

class RewardVerificationTest : public MediatorTest, public ::testing::WithParamInterface<VerifyCase> {
 protected:
  int coins() { return Preferences::Instance(t->store()).Score(); }
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. The
  // space after "Reward" keeps out lines such as "RewardedVideo ad failed to load".
  bool rewardLine(const std::string& l) { return l.rfind("Reward ", 0) == 0; }
  std::vector<std::string> rewardLinesSince(uint64_t mark) {
    std::vector<std::string> out;
    for (const std::string& l : linesSince(mark))
      if (rewardLine(l)) out.push_back(l);
    return out;
  }
  // Loads and shows one rewarded video of the network through its adapter.
  void showVideo(Network network) {
    // The adapter is put on a bare object without a mediator, so the outcome depends on the
    // adapter alone.
    GameObject& o = t.object("Ads");
    if (network == Network::Facebook) {
      auto& fb = o.addComponent<Facebook::FacebookAds>();
      fb.LoadFBRewardedVideo("rewarded");
      t.advance(kLoadDelay);
      fb.ShowFBRewarded();
    } else {
      auto& admob = o.addComponent<Admob::AdmobAds>();
      admob.InitializeAds("app");
      admob.AdmobRewarded("rewarded");
      // The load has to finish before the show call, on this path as on the Facebook one; Admob
      // also needs its initialization first.
      t.advance(kLoadDelay);
      admob.ShowAdmobRewarded();
    }
    t.step();
  }
};

TEST_P(RewardVerificationTest, PaysOnlyWhatTheServerConfirmedAndOnce) {
  const VerifyCase& c = GetParam();
  // Setting and verdict are both in place before the adapter is created and the video is loaded
  // and shown.
  if (c.verify) t->settings().set("ads.verifyRewards", "on");
  hub().setRewardVerdict(c.verdict);
  showVideo(c.network);
  uint64_t mark = t.logMark();
  ASSERT_TRUE(hub().closeShowing(c.result));
  EXPECT_EQ(coins(), c.coinsAtClose);
  // An empty expected line stands for an empty list, so an unexpected reward line fails the case
  // too.
  EXPECT_EQ(rewardLinesSince(mark), *c.lineAtClose ? std::vector<std::string>{c.lineAtClose} : std::vector<std::string>{});
  // A fresh mark separates the lines that come after the close from those written at it.
  mark = t.logMark();
  // Three delays are a little over 1.5 seconds, time enough for the late verdict to arrive and for
  // a second payment to show up.
  t.advance(3 * kLoadDelay);
  EXPECT_EQ(coins(), c.coinsLater) << "never paid twice";
  EXPECT_EQ(rewardLinesSince(mark), *c.lineLater ? std::vector<std::string>{c.lineLater} : std::vector<std::string>{});
}

// A late verdict on a finished video gives 0 coins and the held line at the close, then 100 coins
// and the late line. If the video was skipped, it is held as well but ends refused. The unverified
// rows keep a difference between the adapters: Facebook pays 100 even for a skipped video, Admob
// pays only a finished one.
INSTANTIATE_TEST_SUITE_P(
    Verdicts, RewardVerificationTest,
    ::testing::Values(
        VerifyCase{Network::Facebook, true, RewardVerdict::Confirm, ShowResult::Finished, 100, 100, kPaid, ""},
        VerifyCase{Network::Facebook, true, RewardVerdict::Fail, ShowResult::Finished, 0, 0, kRefused, ""},
        VerifyCase{Network::Facebook, true, RewardVerdict::Late, ShowResult::Finished, 0, 100, kHeld, kPaidLate},
        VerifyCase{Network::Facebook, true, RewardVerdict::Late, ShowResult::Skipped, 0, 0, kHeld, kRefused},
        VerifyCase{Network::Facebook, true, RewardVerdict::Confirm, ShowResult::Skipped, 0, 0, kRefused, ""},
        VerifyCase{Network::Facebook, false, RewardVerdict::Fail, ShowResult::Skipped, 100, 100, "", ""},
        VerifyCase{Network::Admob, true, RewardVerdict::Confirm, ShowResult::Finished, 100, 100, kPaid, ""},
        VerifyCase{Network::Admob, true, RewardVerdict::Fail, ShowResult::Finished, 0, 0, kRefused, ""},
        VerifyCase{Network::Admob, true, RewardVerdict::Late, ShowResult::Finished, 0, 100, kHeld, kPaidLate},
        VerifyCase{Network::Admob, false, RewardVerdict::Fail, ShowResult::Finished, 100, 100, "", ""},
        VerifyCase{Network::Admob, false, RewardVerdict::Confirm, ShowResult::Skipped, 0, 0, "", ""}),
    [](const ::testing::TestParamInfo<VerifyCase>& p) {
      std::string n = name(p.param);
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

}  // namespace
}  // namespace fl::test
