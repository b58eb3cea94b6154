// The ad overlay's layout and touches, and the drive script's pacing.
#include <gtest/gtest.h>

#include "app/window/AdOverlay.h"
#include "app/window/tools/DriveScript.h"
#include "tests/support/CaseName.h"

namespace fl::window {
namespace {

// Pixels, with y growing upwards from the bottom edge: a banner at the top ends at y = 720.
const Vec2 kScreen{1280, 720};

// rect holds left, bottom, right, top in screen pixels.
struct PlaceCase {
  const char* position;
  std::array<float, 4> rect;
};

class BannerPlaces : public ::testing::TestWithParam<PlaceCase> {};

// The size passed in is already in pixels. Centred across, a 480-pixel banner starts at (1280 -
// 480) / 2 = 400; centred upwards, a 75-pixel one starts at (720 - 75) / 2 = 322.5.
TEST_P(BannerPlaces, PositionWordsPlaceTheBanner) {
  const auto r = placeBanner(GetParam().position, {480, 75}, kScreen);
  EXPECT_EQ(r, GetParam().rect) << GetParam().position;
}

INSTANTIATE_TEST_SUITE_P(Words, BannerPlaces,
                         ::testing::Values(PlaceCase{"top", {400, 645, 880, 720}},
                                           PlaceCase{"bottom", {400, 0, 880, 75}},
                                           PlaceCase{"top left", {0, 645, 480, 720}},
                                           PlaceCase{"bottom right", {800, 0, 1280, 75}},
                                           PlaceCase{"center", {400, 322.5f, 880, 397.5f}}),
                         [](const auto& p) { return fl::test::caseName(p.param.position); });

// Banner sizes in the snapshot are in dp, 1.5 pixels each on this screen. The 300 by 250 banner
// becomes 450 by 375, so at the top right it starts at 1280 - 450 = 830 and 720 - 375 = 345.
// Panels come in drawing order, banners before full-screen ads.
TEST(AdLayout, BannersAtTheirSizeFullWidthForZeroAndFullScreenAdsOnTop) {
  adsdk::Snapshot s;
  s.admob.banner = adsdk::BannerShown{"Smart", "bottom", 0, 50};
  s.facebook.banner = adsdk::BannerShown{"Medium", "top right", 300, 250};
  s.facebook.rewarded = adsdk::AdState::Showing;
  s.varko.showing = "video1";
  const auto panels = layoutAds(s, kScreen);
  ASSERT_EQ(panels.size(), 4u);
  EXPECT_EQ(panels[0].rect, (std::array<float, 4>{0, 0, 1280, 75})) << "50 dp is 75 pixels on a 720-pixel screen";
  EXPECT_EQ(panels[1].rect, (std::array<float, 4>{830, 345, 1280, 720}));
  EXPECT_EQ(panels[2].kind, AdPanel::Kind::FullScreen);
  EXPECT_TRUE(panels[2].video);
  EXPECT_NE(panels[3].title.find("video1"), std::string::npos);
  EXPECT_TRUE(layoutAds(adsdk::Snapshot{}, kScreen).empty());
}

// The banner covers x 400 to 880 and y 0 to 75, so a touch at y = 20 hits it and one at y = 400
// passes through. hitAds knows only the panels it is given, so they are laid out again after the
// snapshot changes.
TEST(AdLayout, TouchesGoToTheTopFullScreenAdThenToBanners) {
  adsdk::Snapshot s;
  s.admob.banner = adsdk::BannerShown{"Normal", "bottom", 320, 50};
  auto panels = layoutAds(s, kScreen);
  EXPECT_EQ(hitAds(panels, {640, 20}).what, AdHit::What::Banner);
  EXPECT_EQ(hitAds(panels, {640, 400}).what, AdHit::What::None);
  s.admob.interstitial = adsdk::AdState::Showing;
  panels = layoutAds(s, kScreen);
  EXPECT_EQ(hitAds(panels, {640, 20}).what, AdHit::What::Covered) << "the ad's screen covers the banner";
  // The full-screen ad is laid out last, so back() is the one with the close button. The touch
  // goes to the button's centre.
  const auto& c = panels.back().closeRect;
  EXPECT_EQ(hitAds(panels, {(c[0] + c[2]) / 2, (c[1] + c[3]) / 2}).what, AdHit::What::Close);
  EXPECT_GT(c[0], 1000) << "the close button is at the top right";
  EXPECT_GT(c[1], 550);
}

struct Fed {
  std::vector<std::string> lines;
  std::vector<int> frames;  // the frame each line ran before
};

// Feeds the script once per frame on a made-up clock, frame f at f * dt seconds, until it asks to
// quit or the frames run out. lines and frames grow together, so equal indexes belong to the same
// line.
Fed runScript(std::vector<std::string> lines, int frames, double dt = 0.1) {
  DriveScript script(std::move(lines));
  Fed fed;
  for (int f = 0; f < frames && !script.quitAsked(); ++f)
    script.feed(f * dt, [&](const std::string& l) {
      fed.lines.push_back(l);
      fed.frames.push_back(f);
    });
  return fed;
}

// press runs at frame 0, then step holds the script for 3 frames, so the first scene runs at frame
// 3. Advancing 0.5 s at 0.1 s a frame takes 5 more, which puts the second at frame 8. The note and
// the blank line take no frame.
TEST(DriveScripts, StepAndAdvanceWaitWindowFramesAndOtherLinesGoToTheDriver) {
  const Fed fed = runScript({R"({"cmd":"press","path":"A"})", R"({"cmd":"step","frames":3})", R"({"cmd":"scene"})",
                             R"({"cmd":"advance","seconds":0.5})", "# a note", "", R"({"cmd":"scene"})"},
                            20);
  ASSERT_EQ(fed.lines.size(), 3u);
  EXPECT_EQ(fed.frames, (std::vector<int>{0, 3, 8}));
}

// One feed is enough, as none of these lines makes the script wait: the negative step is passed on
// instead of being waited for. quit stays with the script, and the line after it is not fed.
TEST(DriveScripts, QuitStopsTheScriptAndBadLinesAreTheDriversToRefuse) {
  DriveScript script({"not json", R"({"cmd":"step","frames":-2})", R"({"cmd":"quit"})", R"({"cmd":"scene"})"});
  EXPECT_TRUE(script.needsDriver());
  std::vector<std::string> seen;
  script.feed(0, [&](const std::string& l) { seen.push_back(l); });
  EXPECT_EQ(seen, (std::vector<std::string>{"not json", R"({"cmd":"step","frames":-2})"}));
  EXPECT_TRUE(script.quitAsked());
  // A script that only waits has nothing to hand on, so it needs no driver.
  EXPECT_FALSE(DriveScript({R"({"cmd":"advance","seconds":1})"}).needsDriver());
}

TEST(DriveScripts, MissingFileIsRefusedWithItsName) {
  std::string why;
  EXPECT_FALSE(DriveScript::load("/nonexistent/script.jsonl", why));
  EXPECT_NE(why.find("/nonexistent/script.jsonl"), std::string::npos);
}

}  // namespace
}  // namespace fl::window
