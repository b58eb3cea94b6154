// The feed load: which rows are enabled, which one is shown, and every way
// the load ends with the tile hidden.
//
// Past the probe's own line the log stays silent: no failure of the load
// writes a line of its own.

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>

#include "ads/PictureCache.h"
#include "platform/net/BackgroundJob.h"
#include "platform/net/WebClient.h"
#include "tests/ads/CrossPromoScene.h"
#include "tests/support/CaseName.h"

namespace crosspromo_test {
namespace {

using namespace std::chrono_literals;

TEST_F(CrossPromoTest, EnabledRowsFillTheTableInSheetOrder) {
  servePicture("a.png", 2);
  servePicture("c.png", 5);
  serveFeed({{pic("a.png"), "com.studio.a", "TRUE"},
             {pic("b.png"), "com.studio.b", "FALSE"},
             {pic("c.png"), "com.studio.c", "TRUE"}});
  TileScene s(server);
  s.run();
  EXPECT_EQ(s.promo->temp, 6);
  const std::vector<Row> expected{{pic("a.png"), "com.studio.a", "TRUE"}, {pic("c.png"), "com.studio.c", "TRUE"}};
  EXPECT_EQ(s.promo->data, expected);
  EXPECT_TRUE(s.t.logged("<color=green>Connection Found</color>"));
  ASSERT_TRUE(s.tileShown());
  EXPECT_EQ(s.badge->getComponent<fl::Image>()->sprite.name, "badge_android");
  // The picture shown is the one of the row whose game a tap opens.
  if (s.promo->link == "com.studio.a") EXPECT_EQ(s.shownWidth(), 2);
  else if (s.promo->link == "com.studio.c") EXPECT_EQ(s.shownWidth(), 5);
  else ADD_FAILURE() << "link " << s.promo->link;
  EXPECT_EQ(server.stats("/pic/b.png").requests, 0u);
  EXPECT_TRUE(s.t.errors().empty());
}

// Only the exact text "TRUE" enables a row.
class FlagText : public CrossPromoTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FlagText, DoesNotEnableItsRow) {
  servePicture("on.png", 3);
  serveFeed({{pic("off.png"), "com.studio.off", GetParam()}, {pic("on.png"), "com.studio.on", "TRUE"}});
  TileScene s(server);
  s.run();
  EXPECT_EQ(s.promo->temp, 3);
  ASSERT_EQ(s.promo->data.size(), 1u);
  EXPECT_EQ(s.promo->link, "com.studio.on");
  EXPECT_EQ(server.stats("/pic/off.png").requests, 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, FlagText, ::testing::Values("true", "True", "TRUE ", " TRUE", "FALSE", "", "1"),
                         [](const auto& p) { return "Flag_" + fl::test::caseName(p.param); });

TEST_F(CrossPromoTest, TheOnlyEnabledRowIsAlwaysPicked) {
  servePicture("d.png", 4);
  serveFeed({{pic("a.png"), "com.studio.a", "FALSE"},
             {pic("b.png"), "com.studio.b", "no"},
             {pic("c.png"), "com.studio.c", "FALSE"},
             {pic("d.png"), "com.studio.d", "TRUE"},
             {pic("e.png"), "com.studio.e", "FALSE"}});
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    TileScene s(server, seed);
    s.run();
    EXPECT_EQ(s.promo->link, "com.studio.d") << "seed " << seed;
    EXPECT_EQ(s.shownWidth(), 4) << "seed " << seed;
  }
}

TEST_F(CrossPromoTest, EitherEnabledRowCanBePicked) {
  servePicture("a.png", 2);
  servePicture("b.png", 3);
  serveFeed({{pic("a.png"), "com.studio.a", "TRUE"}, {pic("b.png"), "com.studio.b", "TRUE"}});
  std::set<std::string> seen;
  for (uint64_t seed = 1; seed <= 40 && seen.size() < 2; ++seed) {
    TileScene s(server, seed);
    s.run();
    seen.insert(s.promo->link);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"com.studio.a", "com.studio.b"}));
}

TEST_F(CrossPromoTest, NoEnabledRowStartsNoPictureDownload) {
  serveFeed({{pic("a.png"), "com.studio.a", "FALSE"}, {pic("b.png"), "com.studio.b", "true"}});
  TileScene s(server);
  s.run();
  EXPECT_EQ(s.promo->temp, 0);
  EXPECT_TRUE(s.promo->data.empty());
  EXPECT_EQ(s.t->web().startedUrls(), std::vector<std::string>{s.promo->SheetUrl});
  EXPECT_FALSE(s.tile->enabled());
  EXPECT_FALSE(s.badge->activeSelf());
  EXPECT_EQ(s.promo->link, "");
}

// Feeds that end the load before any picture is asked for.
struct BadFeed {
  const char* what;
  std::string body;
};

class UnusableFeed : public CrossPromoTest, public ::testing::WithParamInterface<BadFeed> {};

TEST_P(UnusableFeed, LeavesTheTileHidden) {
  server.serveFixed(feedPath(), 200, GetParam().body, "application/json");
  TileScene s(server);
  s.run();
  EXPECT_FALSE(s.tile->enabled());
  EXPECT_FALSE(s.badge->activeSelf());
  EXPECT_EQ(server.stats(feedPath()).requests, 1u);
  EXPECT_EQ(s.t->web().startedUrls().size(), 1u);  // the feed only
  EXPECT_EQ(s.t.logTexts(), std::vector<std::string>{"<color=green>Connection Found</color>"});
  EXPECT_NE(s.promo->loadProblem, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableFeed,
    ::testing::Values(BadFeed{"not_json", "{\"feed\": {\"entry\": [ {\"id\""},
                      BadFeed{"html_error_page", "<html><body>Sorry</body></html>"},
                      BadFeed{"empty", ""},
                      BadFeed{"no_feed", "{\"version\": \"1.0\"}"},
                      BadFeed{"no_entry", "{\"feed\": {\"title\": {\"$t\": \"Sheet1\"}}}"},
                      BadFeed{"entry_not_array", "{\"feed\": {\"entry\": {\"$t\": \"TRUE\"}}}"},
                      BadFeed{"no_entries", "{\"feed\": {\"entry\": []}}"}),
    [](const auto& tc) { return std::string(tc.param.what); });

TEST_F(CrossPromoTest, FeedOverTheSizeCapEndsTheLoad) {
  serveFeed({{pic("a.png"), "com.studio.a", "TRUE"}});
  TileScene s(server);
  s.t->settings().set("web.maxBodyBytes", "300");  // the probe page fits, the feed does not
  s.run();
  EXPECT_FALSE(s.tile->enabled());
  EXPECT_EQ(server.stats("/pic/a.png").requests, 0u);
  EXPECT_EQ(s.t->web().startedUrls().size(), 1u);
}

// Picture answers: a decodable picture shows itself; a failed download, an
// answer that is not a picture or one over the body cap (never decoded) shows
// whatever the 4 x 4 texture holds, and the link is set all the same.
struct PictureAnswer {
  const char* what;
  int status;
  std::string body;
  int width;
};

class PictureDownload : public CrossPromoTest, public ::testing::WithParamInterface<PictureAnswer> {};

TEST_P(PictureDownload, ShowsTheTileWithWhateverTheTextureHolds) {
  const PictureAnswer& c = GetParam();
  server.serveFixed("/pic/p", c.status, c.body, "image/png");
  serveFeed({{pic("p"), "com.studio.p", "TRUE"}});
  TileScene s(server);
  s.t->settings().set("web.maxBodyBytes", "4000");
  s.run();
  EXPECT_EQ(server.stats("/pic/p").requests, 1u);
  EXPECT_TRUE(s.tileShown());
  EXPECT_EQ(s.shownWidth(), c.width);
  EXPECT_EQ(s.promo->link, "com.studio.p");
  EXPECT_EQ(s.t.logTexts(), std::vector<std::string>{"<color=green>Connection Found</color>"});
  EXPECT_EQ(s.promo->loadProblem.empty(), c.width == 7);
}

INSTANTIATE_TEST_SUITE_P(Cases, PictureDownload,
                         ::testing::Values(PictureAnswer{"png", 200, pngOfWidth(7), 7},
                                           PictureAnswer{"not_a_picture", 200, "GIF89a....", 4},
                                           PictureAnswer{"not_found", 404, "<html>gone</html>", 4},
                                           PictureAnswer{"over_the_cap", 200, std::string(5000, 'x'), 4},
                                           PictureAnswer{"png_over_the_cap", 200, pngOfWidth(7) + std::string(5000, '\0'),
                                                         4}),
                         [](const auto& tc) { return std::string(tc.param.what); });

// A picture address from the sheet is fetched only over http or https; one
// that is not goes on as a failed download: the tile is shown, the link set.
class PictureAddress : public CrossPromoTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PictureAddress, OtherThanHttpIsNeverFetchedAndShowsAsAFailedDownload) {
  serveFeed({{GetParam(), "com.studio.a", "TRUE"}});
  TileScene s(server);
  s.run();
  EXPECT_EQ(s.t->web().startedUrls(), std::vector<std::string>{s.promo->SheetUrl});
  EXPECT_TRUE(s.tileShown());
  EXPECT_EQ(s.shownWidth(), 4);
  EXPECT_EQ(s.promo->link, "com.studio.a");
  EXPECT_EQ(s.t.logTexts(), std::vector<std::string>{"<color=green>Connection Found</color>"});
  EXPECT_NE(s.promo->loadProblem, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, PictureAddress,
                         ::testing::Values("file:///etc/passwd", "ftp://127.0.0.1/a.png", "javascript:alert(1)", "",
                                           "/pic/a.png", "data:image/png;base64,AAAA"),
                         [](const auto& p) { return fl::test::caseName(p.param); });

TEST_F(CrossPromoTest, ColumnsBeyondTheSheetsEndTheLoadWithoutATile) {
  // noOfColumns says 4, the sheet has 3: the flag is looked for past the row.
  serveFeed({{pic("a.png"), "com.studio.a", "TRUE"}});
  TileScene s(server);
  s.run("sheet1", 4);
  EXPECT_EQ(s.promo->temp, 0);
  EXPECT_FALSE(s.tileShown());
  EXPECT_EQ(s.t->web().startedUrls().size(), 1u);
  EXPECT_EQ(s.t.logTexts(), std::vector<std::string>{"<color=green>Connection Found</color>"});
}

TEST_F(CrossPromoTest, LeavingTheSceneAbandonsTheLoad) {
  server.serveSlow(feedPath(), feedOf({{pic("a.png"), "com.studio.a", "TRUE"}}), 16, 50ms);
  TileScene s(server);
  s.promo->SheetID = "sheet1";
  s.promo->noOfColumns = 3;
  s.promo->gameObject().setActive(true);
  s.t.step();
  ASSERT_TRUE(fl::net::background::waitIdle(20));  // the probe has answered
  s.t.step();
  ASSERT_EQ(s.t->web().inFlight(), 1u);
  s.t->destroy(s.promo->gameObject());
  s.t.step();
  EXPECT_TRUE(s.t->web().waitIdle(10));
  EXPECT_TRUE(server.waitFinished(feedPath(), 1, 10s));
  EXPECT_EQ(server.stats("/pic/a.png").requests, 0u);
}

// The largest picture the decode budget takes (2048 x 2048 RGBA) is decoded
// off the main thread: the frame in which the routine takes the download
// ends before the picture shows.
TEST_F(CrossPromoTest, TheLargestAcceptedPictureDecodesWhileFramesGoOn) {
  server.serveFixed("/pic/big.png", 200, pngOf(2048, 2048), "image/png");
  serveFeed({{pic("big.png"), "com.studio.big", "TRUE"}});
  TileScene s(server);
  s.promo->SheetID = "sheet1";
  s.promo->noOfColumns = 3;
  s.promo->gameObject().setActive(true);
  int framesAfterTheDownload = 0;  // frames run once the picture was in, before it showed
  for (int frame = 0; frame < 12 && !s.tileShown(); ++frame) {
    const bool downloaded = server.stats("/pic/big.png").requests == 1 && s.t->web().inFlight() == 0;
    s.t.step();
    if (downloaded && !s.tileShown()) ++framesAfterTheDownload;
    ASSERT_TRUE(s.t->web().waitIdle(20));
    ASSERT_TRUE(fl::net::background::waitIdle(20));
  }
  ASSERT_TRUE(s.tileShown());
  EXPECT_EQ(s.shownWidth(), 2048);
  EXPECT_GE(framesAfterTheDownload, 1);
  EXPECT_EQ(s.promo->loadProblem, "");
}

TEST_F(CrossPromoTest, ThePictureGoesWithTheTile) {
  servePicture("a.png", 2);
  serveFeed({{pic("a.png"), "com.studio.a", "TRUE"}});
  TileScene s(server);
  s.run();
  const std::string name = s.tile->sprite.name;
  ASSERT_NE(PictureCache::find(name), nullptr);
  EXPECT_EQ(PictureCache::find(name)->name, name);
  s.t->destroy(s.promo->gameObject());
  s.t.step();
  EXPECT_EQ(PictureCache::find(name), nullptr);
}

}  // namespace
}  // namespace crosspromo_test
