// Loads of every kind: when they end, what fill does to them, and how the
// hub's clock is fed.
#include <cmath>
#include <limits>
#include <stdexcept>

#include "tests/platform/adsdk/HubFixture.h"
#include "tests/platform/adsdk/LoadCases.h"

namespace fl::adsdk::testing {
namespace {

// Each TEST_P body runs once for every LoadCase, so its assertions have to hold for all kinds of
// ad. The case supplies the network, the kind and the way to make the probe; the hub and the list
// of seen events come from HubTest.
class LoadTest : public HubTest, public ::testing::WithParamInterface<LoadCase> {
 protected:
  // The probe is handed the fixture's own list, so the end of a load shows up there as "loaded" or
  // "failed:" plus a message, whatever the ad's own callbacks look like.
  LoadProbe make(const std::string& id = "unit-1") { return GetParam().make(hub, id, seen); }
  void setFill(bool fill) { hub.setFill(GetParam().network, fill); }
  KindStats stats() const { return hub.stats(GetParam().network, GetParam().kind); }
};

// Showing counts as well as Loaded, so a case whose ad is already on screen when its load ends
// passes too.
bool hasAd(AdState state) { return state == AdState::Loaded || state == AdState::Showing; }

TEST_P(LoadTest, EndsOnlyAtTheFirstTickPastTheDelay) {
  // Moves the clock off its starting value first: the load is due at 1.0 + kDelay, which proves
  // that the delay counts from the call and not from zero.
  hub.tick(1.0);
  LoadProbe ad = make();
  ad.load();
  EXPECT_TRUE(seen.empty()) << "a load must never report from inside the call";
  EXPECT_EQ(ad.state(), AdState::Loading);
  // Ticking with the current time again is accepted and does not bring the load any closer to its
  // end.
  hub.tick(1.0);
  advance(kDelay * 0.9);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(ad.state(), AdState::Loading);
  // Lands on the due time itself, which is enough to end the load; the clock need not go beyond
  // it.
  hub.tick(1.0 + kDelay);
  EXPECT_EQ(seen, Seen{"loaded"});
  EXPECT_TRUE(hasAd(ad.state()));
  advance(10);
  EXPECT_EQ(seen, Seen{"loaded"}) << "a load reports once";
}

TEST_P(LoadTest, NoFillFailsWithTheNetworksMessage) {
  setFill(false);
  LoadProbe ad = make();
  ad.load();
  advance(kDelay);
  EXPECT_EQ(seen, Seen{"failed:No fill"});
  // A failed load falls back to None instead of staying in Loading.
  EXPECT_EQ(ad.state(), AdState::None);
  EXPECT_EQ(stats().loadsFailed, 1);
  EXPECT_EQ(stats().loadsSucceeded, 0);
}

TEST_P(LoadTest, FillSwitchedDuringALoadAppliesOnlyToLaterLoads) {
  struct Step {
    bool fillAtStart;
    const char* expected;
  };
  LoadProbe ad = make();
  for (Step step : {Step{true, "loaded"}, Step{false, "failed:No fill"}, Step{true, "loaded"}}) {
    SCOPED_TRACE(step.expected);
    seen.clear();
    setFill(step.fillAtStart);
    ad.load();
    // The switch is flipped while the load is in flight, so reading the fill at the end would give
    // the opposite answer. In the first step the load starts with fill, the fill goes off, and
    // "loaded" is still expected. Reusing one probe also shows that a load can follow a success or
    // a failure.
    setFill(!step.fillAtStart);
    advance(kDelay);
    EXPECT_EQ(seen, Seen{step.expected});
  }
}

// Counted from the first load, that one is due at kDelay and the second at kDelay + 0.3. The two
// start with different fill, so the single "No fill" entry can only come from the second.
TEST_P(LoadTest, ALoadInFlightIsReplacedByTheNextOne) {
  LoadProbe ad = make();
  ad.load();
  advance(0.3);
  setFill(false);
  ad.load();
  advance(kDelay - 0.3);  // the first load's time: it no longer reports
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(ad.state(), AdState::Loading);
  advance(0.3);
  EXPECT_EQ(seen, Seen{"failed:No fill"});
  // A replaced load stays counted as started but ends up in neither result, so started may exceed
  // failed plus succeeded: here 2 against 1 + 0.
  EXPECT_EQ(stats().loadsStarted, 2);
  EXPECT_EQ(stats().loadsFailed, 1);
  EXPECT_EQ(stats().loadsSucceeded, 0);
}

// A fixture of its own, because gtest binds a list of cases to a fixture name and this test needs
// a shorter list than LoadTest.
class MissingIdTest : public LoadTest {};

TEST_P(MissingIdTest, FailsWhateverTheFill) {
  LoadProbe ad = make("");
  ad.load();
  advance(kDelay);
  // The message is never empty here, since casesWithMissingId leaves out the cases without one.
  EXPECT_EQ(seen, Seen{"failed:" + GetParam().missingIdMessage});
}

TEST_P(LoadTest, CountsWhatItMadeAndLoaded) {
  // Taken before the ad is made, so the checks compare differences and do not depend on counters
  // starting at zero.
  const KindStats before = stats();
  LoadProbe ad = make();
  ad.load();
  advance(kDelay);
  // A probe whose keep is unset is expected to add nothing to the created count.
  EXPECT_EQ(stats().created - before.created, ad.keep ? 1 : 0);
  EXPECT_EQ(stats().loadsStarted - before.loadsStarted, 1);
  EXPECT_EQ(stats().loadsSucceeded - before.loadsSucceeded, 1);
}

std::vector<LoadCase> casesWithMissingId() {
  std::vector<LoadCase> cases = allLoadCases();
  // An empty message marks a case that has no missing-id failure to test.
  std::erase_if(cases, [](const LoadCase& c) { return c.missingIdMessage.empty(); });
  return cases;
}

// The name becomes part of the test's name, so it must be unique in the list and made of letters,
// digits and underscores only.
auto caseName = [](const auto& param) { return param.param.name; };
INSTANTIATE_TEST_SUITE_P(AllAds, LoadTest, ::testing::ValuesIn(allLoadCases()), caseName);
INSTANTIATE_TEST_SUITE_P(AdsMadeWithoutId, MissingIdTest, ::testing::ValuesIn(casesWithMissingId()), caseName);

TEST(LoadClock, WithNoDelayALoadStillWaitsForTheNextTick) {
  AdHub hub{AdHubSettings{0}};
  auto ad = hub.admob().createInterstitial("unit");
  int loaded = 0;
  ad->onAdLoaded.subscribe([&] { ++loaded; });
  // With a delay of 0 the load is due the moment it starts, yet its callback still has to wait for
  // tick(0).
  ad->loadAd(admob::AdRequest::Builder().build());
  EXPECT_EQ(loaded, 0);
  hub.tick(0);
  EXPECT_EQ(loaded, 1);
}

TEST(LoadClock, ALoadStartedByACallbackWaitsForALaterTick) {
  AdHub hub{AdHubSettings{0}};
  auto first = hub.admob().createInterstitial("first");
  auto second = hub.admob().createInterstitial("second");
  std::vector<std::string> seen;
  first->onAdLoaded.subscribe([&] {
    seen.push_back("first");
    // This load starts inside tick(0) and is already due at 0, but the running tick must leave it
    // for the next one. Otherwise a callback that always loads again could keep one tick busy
    // forever.
    second->loadAd(admob::AdRequest::Builder().build());
  });
  second->onAdLoaded.subscribe([&] { seen.push_back("second"); });
  first->loadAd(admob::AdRequest::Builder().build());
  hub.tick(0);
  EXPECT_EQ(seen, std::vector<std::string>{"first"});
  hub.tick(0);
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
}

TEST(LoadClock, ALoadDueAtAFrameBoundaryIsNotMissedByRounding) {
  AdHub hub;
  auto ad = hub.admob().createInterstitial("unit");
  ad->loadAd(admob::AdRequest::Builder().build());
  double now = 0;
  int frames = 0;
  // The cap makes a load that never ends fail the frame check below instead of hanging the test.
  while (!ad->isLoaded() && frames < 100) {
    now += 1.0 / 60;  // the way a frame clock adds up
    hub.tick(now);
    ++frames;
  }
  // 0.5 s at 60 frames a second is 30 frames. Thirty additions of 1.0 / 60 can fall a hair short
  // of 0.5, and an exact comparison would then end the load in frame 31.
  EXPECT_EQ(frames, 30);
}

TEST(LoadClock, TickRefusesTimesThatAreNotFiniteOrGoBack) {
  AdHub hub;
  hub.tick(2.0);
  auto ad = hub.admob().createInterstitial("unit");
  ad->loadAd(admob::AdRequest::Builder().build());
  // 1.0 lies before the current 2.0. NaN needs a check of its own, because every ordering
  // comparison with it is false and "less than now" would let it pass.
  for (double bad : {1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(hub.tick(bad), std::invalid_argument);
    EXPECT_EQ(hub.now(), 2.0);
    EXPECT_EQ(hub.pendingCount(), 1u) << "a refused tick runs nothing and drops nothing";
  }
  // The refused ticks did not shift the due time, which is still 2.0 plus the delay.
  hub.tick(2.0 + hub.loadDelay());
  EXPECT_TRUE(ad->isLoaded());
}

TEST(LoadClock, SettingsRefuseADelayThatIsNegativeOrNotFinite) {
  // Zero is missing from this list because it is a valid delay, used by the tests above.
  for (double bad : {-0.1, std::nan(""), std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(AdHub(AdHubSettings{bad}), std::invalid_argument);
  }
  EXPECT_EQ(AdHub().loadDelay(), 0.5);
}

TEST(Words, NetworksAndResultsReadBackFromTheirWords) {
  for (Network n : {Network::Admob, Network::Facebook, Network::Varko}) {
    EXPECT_EQ(networkFromWord(toWord(n)), n);
  }
  using varko::ShowResult;
  for (ShowResult r : {ShowResult::Failed, ShowResult::Skipped, ShowResult::Finished}) {
    EXPECT_EQ(showResultFromWord(toWord(r)), r);
  }
  // Words are matched with their case, and an unknown one gives nullopt instead of throwing.
  EXPECT_EQ(networkFromWord("Admob"), std::nullopt);
  EXPECT_EQ(showResultFromWord(""), std::nullopt);
  EXPECT_EQ(toWord(AdState::Loading), "loading");
  EXPECT_EQ(toWord(AdState::Showing), "showing");
}

}  // namespace
}  // namespace fl::adsdk::testing
