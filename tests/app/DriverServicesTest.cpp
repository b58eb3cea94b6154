// The store, the log, opened addresses, input for the next frame and the
// simulated ad networks, through the driver.
#include <cmath>

#include "platform/adsdk/AdHub.h"
#include "tests/app/DriverFixture.h"
#include "tests/support/CaseName.h"

namespace fl::test {
namespace {

using app::Json;

// One row of the table: key and kind go into the command, and value is the expected answer as JSON
// text, so a string is written with its own quotes.
struct StoreRead {
  const char* key;
  const char* kind;
  const char* value;
  bool exists;
  friend void PrintTo(const StoreRead& r, std::ostream* os) { *os << r.key << " as " << r.kind; }
};

class DriverStoreGet : public DriverTest, public ::testing::WithParamInterface<StoreRead> {};

// "exists" only when the key holds that kind; otherwise the kind's default.
TEST_P(DriverStoreGet, ExistsOnlyUnderTheKindHeld) {
  // Each key is held under one kind only, so every other read in the table must miss: coins read
  // as a float answers 0.0 with exists false, not 5 converted to 5.0.
  t->store().setInt("coins", 5);
  t->store().setFloat("volume", 0.5f);
  t->store().setString("name", "Ace");
  const StoreRead& c = GetParam();
  // The key and kind are spliced into the JSON without escaping, so the table's texts must hold no
  // quotes or backslashes.
  Json a = okAsk(std::string(R"({"cmd": "store.get", "key": ")") + c.key + R"(", "kind": ")" + c.kind + "\"}");
  // The whole answer is compared, so a missing or extra member fails the case as well as a wrong
  // value.
  EXPECT_EQ(a, Json({{"ok", true}, {"value", Json::parse(c.value)}, {"exists", c.exists}}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, DriverStoreGet,
    ::testing::Values(StoreRead{"coins", "int", "5", true}, StoreRead{"coins", "float", "0.0", false},
                      StoreRead{"coins", "string", R"("")", false}, StoreRead{"volume", "float", "0.5", true},
                      StoreRead{"volume", "int", "0", false}, StoreRead{"name", "string", R"("Ace")", true},
                      StoreRead{"absent", "int", "0", false}, StoreRead{"absent", "string", R"("")", false}),
    [](const auto& p) { return fl::test::caseName(std::string(p.param.key) + " as " + p.param.kind); });

TEST_F(DriverTest, StoreSetWritesEachKindAndTheFloatWords) {
  // The lowest 32-bit int, to show that the full negative range passes through the command and
  // back unchanged.
  okAsk(R"({"cmd": "store.set", "key": "coins", "kind": "int", "value": -2147483648})");
  // JSON has no number for NaN or the infinities, so they travel as words. The kind decides how a
  // word is read: here "NaN" becomes a float, while under the string kind below it stays three
  // letters of text.
  okAsk(R"({"cmd": "store.set", "key": "volume", "kind": "float", "value": "NaN"})");
  okAsk(R"({"cmd": "store.set", "key": "far", "kind": "float", "value": "-Infinity"})");
  okAsk(R"({"cmd": "store.set", "key": "name", "kind": "string", "value": "NaN"})");
  // The fallback 1 differs from the stored number, so a key that was never written could not pass.
  EXPECT_EQ(t->store().getInt("coins", 1), -2147483648);
  // NaN compares unequal even to itself, so isnan is the check and not an equality.
  EXPECT_TRUE(std::isnan(t->store().getFloat("volume")));
  EXPECT_EQ(t->store().getString("name"), "NaN");
  EXPECT_EQ(okAsk(R"({"cmd": "store.get", "key": "volume", "kind": "float"})").at("value"), "NaN");
  // The keys come back sorted by name, not in the order they were set: far was written after
  // volume but is listed before name and volume.
  EXPECT_EQ(okAsk(R"({"cmd": "store.keys"})").at("value"), Json::parse(R"([
    {"key": "coins", "kind": "int", "value": -2147483648},
    {"key": "far", "kind": "float", "value": "-Infinity"},
    {"key": "name", "kind": "string", "value": "NaN"},
    {"key": "volume", "kind": "float", "value": "NaN"}])"));
}

TEST_F(DriverTest, StoreSetReplacesTheKind) {
  okAsk(R"({"cmd": "store.set", "key": "k", "kind": "int", "value": 3})");
  okAsk(R"({"cmd": "store.set", "key": "k", "kind": "string", "value": "three"})");
  // A key holds one value of one kind. Writing the string drops the int 3, so a read as int now
  // misses instead of finding the older value.
  EXPECT_EQ(okAsk(R"({"cmd": "store.get", "key": "k", "kind": "int"})").at("exists"), false);
  EXPECT_EQ(okAsk(R"({"cmd": "store.get", "key": "k", "kind": "string"})").at("value"), "three");
  okAsk(R"({"cmd": "store.flush"})");
  EXPECT_EQ(t->store().pendingChanges(), 0u);
}

TEST_F(DriverTest, LogAnswersLinesFromSinceAndTheNextIndex) {
  // Starting the scene may already have logged lines, so every index is counted from this mark.
  // With first at 4, the three lines get 4, 5 and 6; since 5 answers the last two, and next is 7.
  const uint64_t first = t.logMark();
  t->log().info("one");
  t->log().warning("two");
  t->log().error("three");
  Json a = okAsk(R"({"cmd": "log", "since": )" + std::to_string(first + 1) + "}");
  EXPECT_EQ(a.at("lines"), Json::parse(R"([{"i": )" + std::to_string(first + 1) + R"(, "level": "warning", "text": "two"},
    {"i": )" + std::to_string(first + 2) + R"(, "level": "error", "text": "three"}])"));
  EXPECT_EQ(a.at("next"), first + 3);
  // Without since the answer starts at index 0, so it also holds the lines logged before the mark.
  EXPECT_EQ(okAsk(R"({"cmd": "log"})").at("lines").size(), first + 3);
  // Asking past the end is no error: the lines are empty and next is still the true end, not the
  // number asked for, so a caller can resume from it.
  Json past = okAsk(R"({"cmd": "log", "since": 1000000})");
  EXPECT_TRUE(past.at("lines").empty());
  EXPECT_EQ(past.at("next"), first + 3);
}

TEST_F(DriverTest, UrlsListsTheOpenedAddressesInOrder) {
  EXPECT_TRUE(okAsk(R"({"cmd": "urls"})").at("value").empty());
  // The same address is opened twice to show that repeats are kept and not merged.
  okAsk(R"({"cmd": "call", "type": "DriverTarget", "op": "openShop"})");
  okAsk(R"({"cmd": "call", "type": "DriverTarget", "op": "openShop"})");
  EXPECT_EQ(okAsk(R"({"cmd": "urls"})").at("value"),
            Json::parse(R"(["market://details?id=fireline", "market://details?id=fireline"])"));
}

TEST_F(DriverTest, KeyGoesDownInTheNextFrameOnly) {
  // The command only queues the key. The events are still empty below because no frame has run
  // update() yet.
  okAsk(R"({"cmd": "key", "code": 32})");
  EXPECT_TRUE(gate().events.empty());
  // Three frames for one key press: were the key down in more than the first of them, "space"
  // would be recorded more than once.
  okAsk(R"({"cmd": "step", "frames": 3})");
  EXPECT_EQ(gate().events, std::vector<std::string>{"space"});
}

TEST_F(DriverTest, AxisHoldsFromTheNextFrameUntilSetAgain) {
  okAsk(R"({"cmd": "axis", "name": "Horizontal", "value": 0.5})");
  EXPECT_TRUE(gate().events.empty());
  okAsk(R"({"cmd": "step", "frames": 2})");
  // DriverTarget::update() records nothing for an axis at zero, so the two frames after this add
  // no entry. Were 0.5 still held, the list would have four entries instead of two.
  okAsk(R"({"cmd": "axis", "name": "Horizontal", "value": 0})");
  okAsk(R"({"cmd": "step", "frames": 2})");
  EXPECT_EQ(gate().events, (std::vector<std::string>{"axis 0.500000", "axis 0.500000"}));
}

TEST_F(DriverTest, DragIsDeliveredToTheBehavioursObjectInTheNextFrame) {
  // The fractional y shows the event carries the position given: onDrag casts it to int, so 48.5
  // is recorded as 48.
  okAsk(R"({"cmd": "drag", "type": "DriverTarget", "to": [120, 48.5]})");
  EXPECT_TRUE(gate().events.empty());
  okAsk(R"({"cmd": "step"})");
  EXPECT_EQ(gate().events, std::vector<std::string>{"drag 120 48"});
}

TEST_F(DriverTest, AdsBeforeTheGameTouchesThemShowNothingAndStartNothing) {
  EXPECT_EQ(okAsk(R"({"cmd": "ads"})").at("value"), Json::parse(R"({
    "admob": {"banner": null, "interstitial": "none", "rewarded": "none"},
    "facebook": {"banner": null, "interstitial": "none", "rewarded": "none"},
    "varko": {"video": false, "video1": false, "rewardedVideo": false, "showing": null}})"));
  // Checked after the ads command, so it also proves that asking for the state did not create the
  // networks.
  EXPECT_FALSE(t->hasAds());
}

TEST_F(DriverTest, AdsFillSwitchesAVarkoPlacementAtOnceAndAdsCloseEndsTheShow) {
  t->ads().varko().initialize("1", true);
  // A second of game time lets the placements fill after initialize; only then can video read
  // true.
  t.advance(1.0);
  Json varko = okAsk(R"({"cmd": "ads"})").at("value").at("varko");
  EXPECT_EQ(varko.at("video"), true);
  // Only the named placement is switched, and no frame runs before the next read, so the change
  // must show at once while video1 stays ready.
  okAsk(R"({"cmd": "ads.fill", "network": "varko", "placement": "video", "fill": false})");
  varko = okAsk(R"({"cmd": "ads"})").at("value").at("varko");
  EXPECT_EQ(varko.at("video"), false);
  EXPECT_EQ(varko.at("video1"), true);

  // The callback below writes here by reference, so the list has to outlive the show.
  std::vector<adsdk::varko::ShowResult> results;
  ASSERT_TRUE(t->ads().varko().show("video1", {[&](adsdk::varko::ShowResult r) { results.push_back(r); }}));
  t.step();
  EXPECT_EQ(okAsk(R"({"cmd": "ads"})").at("value").at("varko").at("showing"), "video1");
  // The result reaches the callback while the command is handled: it is checked next without
  // stepping a frame.
  okAsk(R"({"cmd": "ads.close", "result": "skipped"})");
  EXPECT_EQ(results, std::vector<adsdk::varko::ShowResult>{adsdk::varko::ShowResult::Skipped});
  EXPECT_EQ(okAsk(R"({"cmd": "ads"})").at("value").at("varko").at("showing"), nullptr);
  // Plain ask, since this command is expected to fail: the first close already ended the show.
  EXPECT_EQ(ask(R"({"cmd": "ads.close"})").at("error"), "ads.close: no ad is showing");
}

TEST_F(DriverTest, AdsVerdictSetsTheServersAnswerAndPersonalisedReadsTheConsent) {
  EXPECT_EQ(okAsk(R"({"cmd": "ads.personalised"})").at("value"),
            Json::parse(R"({"admob": true, "facebook": true, "varko": true})"));
  EXPECT_FALSE(t->hasAds()) << "reading starts no network";
  okAsk(R"({"cmd": "ads.verdict", "verdict": "late"})");
  EXPECT_EQ(t->ads().rewardVerdict(), adsdk::RewardVerdict::Late);
  // One network's consent is changed directly in the hub, and the others must keep theirs.
  t->ads().setPersonalised(adsdk::Network::Facebook, false);
  EXPECT_EQ(okAsk(R"({"cmd": "ads.personalised"})").at("value"),
            Json::parse(R"({"admob": true, "facebook": false, "varko": true})"));
}

TEST_F(DriverTest, AdsFillDecidesLaterLoadsOfANetwork) {
  // No placement is given, so the switch applies to the network as a whole; the other network
  // keeps filling.
  okAsk(R"({"cmd": "ads.fill", "network": "admob", "fill": false})");
  EXPECT_FALSE(t->ads().fill(adsdk::Network::Admob));
  EXPECT_TRUE(t->ads().fill(adsdk::Network::Facebook));
}

}  // namespace
}  // namespace fl::test
