// The connectivity probe at scene start, and the addresses the tile builds.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "ads/PercentEncoding.h"
#include "platform/net/BackgroundJob.h"
#include "platform/net/WebClient.h"
#include "tests/ads/CrossPromoScene.h"
#include "tests/support/CaseName.h"

namespace crosspromo_test {
namespace {

using namespace std::chrono_literals;

std::string padded(std::string text) {
  text.resize(CrossPromoGoogleSheet::kProbeChars, '\0');
  return text;
}

// How the probe page answers, and whether the tile goes on to the feed.
struct ProbeCase {
  const char* what;
  int status;
  std::string body;
  bool connected;  // "Connection Found" and a feed request
  bool notFound;   // "Connection Not Found"
};

class ProbeAnswer : public CrossPromoTest, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(ProbeAnswer, DecidesWhetherTheFeedIsFetched) {
  const ProbeCase& c = GetParam();
  server.serveFixed("/answer", c.status, c.body, "text/html");
  serveFeed({{pic("a.png"), "com.studio.a", "TRUE"}});
  TileScene s(server);
  s.t->settings().set("crosspromo.probeUrl", server.url("/answer"));
  const bool answered = !c.notFound;
  EXPECT_EQ(s.promo->GetHtmlFromUri(server.url("/answer")), answered ? padded(c.body) : "");
  s.run();
  EXPECT_EQ(s.t.countLogged("<color=green>Connection Found</color>"), c.connected ? 1u : 0u);
  EXPECT_EQ(s.t.countLogged("<color=red>Connection Not Found</color>"), c.notFound ? 1u : 0u);
  EXPECT_EQ(server.stats(feedPath()).requests, c.connected ? 1u : 0u);
  // A probe answer without the marker: no log line at all.
  if (!c.connected && !c.notFound) {
    EXPECT_EQ(s.t.logTexts(), std::vector<std::string>{});
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProbeAnswer,
    ::testing::Values(ProbeCase{"status_200", 200, kProbePage, true, false},
                      ProbeCase{"status_298", 298, kProbePage, true, false},
                      ProbeCase{"status_299", 299, kProbePage, false, true},
                      ProbeCase{"status_301", 301, kProbePage, false, true},
                      ProbeCase{"status_404", 404, kProbePage, false, true},
                      ProbeCase{"status_500", 500, kProbePage, false, true},
                      // An answer without the marker: silently no feed.
                      ProbeCase{"marker_missing", 200, "<html><head><title>Hotel wifi login</title></head></html>",
                                false, false},
                      // The marker past the 80 characters read does not count.
                      ProbeCase{"marker_too_late", 200, std::string(80, ' ') + kMarker, false, false}),
    [](const auto& tc) { return std::string(tc.param.what); });

TEST_F(CrossPromoTest, ShortProbePageIsPaddedToEightyCharacters) {
  const std::string page = std::string("<p>") + kMarker + "</p>";
  server.serveFixed("/short", 200, page, "text/html");
  TileScene s(server);
  const std::string result = s.promo->GetHtmlFromUri(server.url("/short"));
  ASSERT_EQ(result.size(), 80u);
  EXPECT_EQ(result.substr(0, page.size()), page);
  EXPECT_EQ(result.find_first_not_of('\0', page.size()), std::string::npos);
}

TEST_F(CrossPromoTest, EmptyProbePageIsEightyZeroCharactersAndNoMarker) {
  server.serveFixed("/blank", 200, "", "text/html");
  TileScene s(server);
  EXPECT_EQ(s.promo->GetHtmlFromUri(server.url("/blank")), std::string(80, '\0'));
}

TEST_F(CrossPromoTest, HugeProbePageIsReadOnlyToEightyCharacters) {
  constexpr std::size_t kPage = 50u << 20;
  server.serveGenerated("/huge", kPage);
  TileScene s(server);
  const std::string result = s.promo->GetHtmlFromUri(server.url("/huge"));
  ASSERT_EQ(result.size(), 80u);
  for (std::size_t i = 0; i < result.size(); ++i)
    ASSERT_EQ(result[i], fl::test::HttpTestServer::generatedByte(i)) << i;
  ASSERT_TRUE(server.waitFinished("/huge", 1, 10s));
  EXPECT_EQ(server.stats("/huge").hangups, 1u);
  // What the socket buffers took on both sides, far from the whole page.
  EXPECT_LT(server.stats("/huge").bodyBytesSent, kPage / 8);
}

TEST_F(CrossPromoTest, ProbeFailuresGiveTheEmptyText) {
  server.serveSilent("/silent");
  server.serveReset("/reset", "<html>", 5000);
  TileScene s(server);
  s.t->settings().set("web.totalTimeout", "0.5");
  const std::string gone = [] {
    fl::test::HttpTestServer closed;
    return closed.url("/nothing");
  }();
  for (const std::string& url : {server.url("/silent"), server.url("/reset"), gone, std::string("ftp://127.0.0.1/x"),
                                 std::string("not an address")})
    EXPECT_EQ(s.promo->GetHtmlFromUri(url), "") << url;
}

TEST_F(CrossPromoTest, SilentProbeIsBoundedByTheWebTimeOut) {
  server.serveSilent("/silent");
  TileScene s(server);
  s.t->settings().set("crosspromo.probeUrl", server.url("/silent"));
  s.t->settings().set("web.totalTimeout", "0.5");
  s.run();
  EXPECT_TRUE(s.t.logged("<color=red>Connection Not Found</color>"));
  EXPECT_EQ(server.stats(feedPath()).requests, 0u);
}

// A probe server that takes the request and answers only when the test
// lets it: the scene's frames go on while the probe waits, nothing is logged
// meanwhile, and the waiting routine takes up the late answer with the line
// and outcome of a probe that answered at once.
TEST_F(CrossPromoTest, FramesAdvanceWhileTheProbeWaits) {
  server.serveHeld("/held", kProbePage);
  servePicture("a.png", 3);
  serveFeed({{pic("a.png"), "com.studio.a", "TRUE"}});
  TileScene s(server);
  s.t->settings().set("crosspromo.probeUrl", server.url("/held"));
  s.t->settings().set("web.totalTimeout", "600");
  s.promo->SheetID = "sheet1";
  s.promo->noOfColumns = 3;
  s.promo->gameObject().setActive(true);
  // A probe on the main thread would hold the first of these frames until
  // the server answers, which it does only when released below.
  for (int frame = 0; frame < 120; ++frame) s.t.step();
  EXPECT_EQ(s.t.logTexts(), std::vector<std::string>{}) << "the probe has not answered yet";
  EXPECT_EQ(server.stats(feedPath()).requests, 0u);
  EXPECT_FALSE(s.tile->enabled());

  server.release();
  ASSERT_TRUE(fl::net::background::waitIdle(20));
  s.run();
  EXPECT_EQ(s.t.logTexts(), std::vector<std::string>{"<color=green>Connection Found</color>"});
  EXPECT_TRUE(s.tileShown());
  EXPECT_EQ(s.promo->link, "com.studio.a");
}

TEST_F(CrossPromoTest, SheetIdIsOnePathSegmentOfTheFeedAddress) {
  const std::string encoded = "a%26b%2Fc%23d%3Fe";
  serveFeed({{pic("a.png"), "com.studio.a", "FALSE"}}, encoded);
  TileScene s(server);
  s.run("a&b/c#d?e");
  EXPECT_EQ(s.promo->SheetUrl, server.url(feedPath(encoded) + "?alt=json"));
  EXPECT_EQ(server.stats(feedPath(encoded)).requests, 1u);
  EXPECT_EQ(s.promo->temp, 0);  // the fixture feed was read, and has no enabled row
}

TEST_F(CrossPromoTest, EmptySheetIdStillBuildsTheFeedAddress) {
  TileScene s(server);
  s.run("");
  EXPECT_EQ(s.promo->SheetUrl, server.url("/feeds/list//od6/public/values?alt=json"));
}

// A tap opens the store page of the picked game; the id from the sheet
// stays one query value.
struct StoreIdCase {
  const char* id;
  const char* query;
};

class StorePage : public CrossPromoTest, public ::testing::WithParamInterface<StoreIdCase> {};

TEST_P(StorePage, OpensTheAppDetailsOfThePickedGame) {
  servePicture("a.png", 2);
  serveFeed({{pic("a.png"), GetParam().id, "TRUE"}});
  TileScene s(server);
  s.run();
  ASSERT_EQ(s.promo->link, GetParam().id);
  ASSERT_TRUE(s.tile->gameObject().getComponent<fl::Button>()->press());
  ASSERT_EQ(s.t->services().openedUrls().size(), 1u);
  EXPECT_EQ(s.t->services().openedUrls()[0], std::string("https://store.test/store/apps/details?id=") + GetParam().query);
}

INSTANTIATE_TEST_SUITE_P(Cases, StorePage,
                         ::testing::Values(StoreIdCase{"com.studio.game_2", "com.studio.game_2"},
                                           StoreIdCase{"com.a&hl=xx", "com.a%26hl%3Dxx"},
                                           StoreIdCase{"com.a#top", "com.a%23top"},
                                           StoreIdCase{"../../evil?x=1", "..%2F..%2Fevil%3Fx%3D1"},
                                           StoreIdCase{"a b+c%", "a%20b%2Bc%25"}),
                         [](const auto& p) { return fl::test::caseName(p.param.id); });

TEST_F(CrossPromoTest, TapBeforeAGameIsPickedOpensAnEmptyId) {
  server.serveFixed("/probe", 299, kProbePage, "text/html");
  TileScene s(server);
  s.run();
  s.promo->OnClickButton();
  EXPECT_EQ(s.t->services().openedUrls(), std::vector<std::string>{"https://store.test/store/apps/details?id="});
}

TEST(PercentEncoding, KeepsOnlyUnreservedCharacters) {
  EXPECT_EQ(percentEncode("AZaz09-._~"), "AZaz09-._~");
  EXPECT_EQ(percentEncode(std::string("\0\x7f\xff/", 4)), "%00%7F%FF%2F");
  EXPECT_EQ(percentEncode("é"), "%C3%A9");
  EXPECT_EQ(percentEncode(""), "");
}

}  // namespace
}  // namespace crosspromo_test
