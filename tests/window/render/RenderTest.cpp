// What the window draws for small scenes built in the test: the 3-D view,
// widgets with fills, press states, layers and text, the ad overlays and
// the busy indicator, read back from the window's own picture.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "app/window/input/InputBridge.h"
#include "platform/adsdk/AdHub.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Media.h"
#include "platform/engine/PointerRouter.h"
#include "tests/window/WindowHarness.h"
#include "tests/window/XvfbDisplay.h"

namespace fl::window::test {
namespace {

// Builds small scenes through the window harness, runs frames and then reads single points of the
// picture. Tests run frames after changing the scene and before taking the next picture, and those
// that compare two states keep a picture of each. Points use the same screen coordinates as the
// widgets' positions, with the middle at 640, 360 and y upwards. The 3-D tests place objects along
// z before a camera; the widget tests make no camera and so stand on the default background.
class Render : public ::testing::Test {
 protected:
  void SetUp() override {
    FL_NEED_DISPLAY();
    h = std::make_unique<WindowHarness>();
  }
  Engine& e() { return h->engine(); }

  Rgba at(const Pixmap& p, Vec2 s) { return h->at(p, s); }

  // Returns the component itself, so a test can set its layer or fill, or add a button to its
  // object, before the first frame. Among images of one layer the later made is drawn on top,
  // which the blending test depends on.
  Image& image(const std::string& name, Vec2 pos, Vec2 size, Color color, std::string sprite = "white") {
    GameObject& o = e().createObject(name);
    o.setPosition({pos.x, pos.y, 0});
    auto& img = o.addComponent<Image>();
    img.size = size;
    img.color = color;
    img.sprite.name = std::move(sprite);
    return img;
  }

  // Leaves the camera where a new object starts, looking along +z: a box at z 5 is seen and one at
  // z -5 is behind it.
  Camera& camera(Color background) {
    GameObject& o = e().createObject("Camera");
    auto& c = o.addComponent<Camera>();
    c.background = background;
    return c;
  }

  std::unique_ptr<WindowHarness> h;
};

TEST_F(Render, NoCameraClearsToTheDefaultBackground) {
  h->frames(1);
  const Pixmap p = h->picture();
  EXPECT_TRUE(near(at(p, {640, 360}), Camera{}.background, 2));
}

TEST_F(Render, BoxInFrontOfTheCameraIsLitInItsColourAndTheRestIsBackground) {
  const Color sky{0.1f, 0.2f, 0.3f, 1};
  camera(sky);
  GameObject& box = e().createObject("Box");
  box.setPosition({0, 0, 5});
  auto& r = box.addComponent<Renderer>();
  r.material().color = {0.9f, 0.1f, 0.1f, 1};
  GameObject& behind = e().createObject("Behind");
  behind.setPosition({0, 0, -5});
  behind.addComponent<Renderer>();
  h->frames(1);
  const Pixmap p = h->picture();
  const Rgba centre = at(p, {640, 360});
  EXPECT_GT(centre.r, 60) << "the box's face is not drawn";
  // Lighting changes the brightness, so the colour is judged by ratio: the material has nine times
  // as much red as green, and more than three times is enough here.
  EXPECT_GT(centre.r, centre.g * 3) << "the box is not red";
  EXPECT_TRUE(near(at(p, {20, 20}), sky, 2)) << "outside the box: the camera's background";
  EXPECT_EQ(h->window().world().drawn(), 1u);
  EXPECT_EQ(h->window().world().culled(), 1u) << "the box behind the camera is culled";
}

TEST_F(Render, TexturedFloorShowsItsPattern) {
  // From 3 m up and tilted 30 degrees down, the middle of the view meets the floor about 5 m
  // ahead, near z 1, well inside a floor that reaches 10 m each way.
  camera({0, 0, 0, 1}).gameObject().setRotation(Quat::euler(30, 0, 0));
  e().findByPath("Camera")->setPosition({0, 3, -4});
  GameObject& floor = e().createObject("Floor");
  auto& r = floor.addComponent<Renderer>();
  r.size = {20, 0.1f, 20};
  r.material().texture = "checker";
  h->frames(1);
  const Pixmap p = h->picture();
  int dark = 0, light = 0;
  for (int x = 200; x < 1080; x += 10) {
    const int l = luma(at(p, {static_cast<float>(x), 250}));
    // Values from 100 to 160 count as neither, so samples that mix two squares do not matter.
    dark += l < 100;
    light += l > 160;
  }
  EXPECT_GT(dark, 5);
  EXPECT_GT(light, 5);
}

TEST_F(Render, TextureOffsetMovesThePattern) {
  camera({0, 0, 0, 1});
  GameObject& wall = e().createObject("Wall");
  wall.setPosition({0, 0, 3});
  auto& r = wall.addComponent<Renderer>();
  r.size = {8, 8, 0.1f};
  r.material().texture = "checker";
  h->frames(1);
  const Pixmap before = h->picture();
  r.material().textureOffset = {0.0625f, 0};  // a quarter of a checker square... of the 128-pixel tile
  h->frames(1);
  const Pixmap after = h->picture();
  EXPECT_NE(before.rgba, after.rgba);
}

struct FillCase {
  FillMethod method;
  // With y upwards, the vertical fill starts from the bottom. The points lie 100 from the centre
  // of a 400 wide square, well clear of the line at half fill and of the outer edge.
  Vec2 filled, empty;  // points (offsets from the centre) that are and are not drawn at half fill
};

// Render is already a gtest Test, so the parameter comes through WithParamInterface; TestWithParam
// would bring in a second Test base.
class Fill : public Render, public ::testing::WithParamInterface<FillCase> {};

TEST_P(Fill, HalfFillDrawsHalfTheImage) {
  const FillCase c = GetParam();
  Image& img = image("Bar", {640, 360}, {400, 400}, {0, 1, 0, 1});
  img.fillMethod = c.method;
  img.setFillAmount(0.5f);
  h->frames(1);
  const Pixmap p = h->picture();
  EXPECT_TRUE(near(at(p, {640 + c.filled.x, 360 + c.filled.y}), {0, 1, 0, 1}));
  EXPECT_TRUE(near(at(p, {640 + c.empty.x, 360 + c.empty.y}), Camera{}.background, 2));
}

INSTANTIATE_TEST_SUITE_P(
    Methods, Fill,
    ::testing::Values(FillCase{FillMethod::Horizontal, {-100, 0}, {100, 0}},
                      FillCase{FillMethod::Vertical, {0, -100}, {0, 100}},
                      // From the top, clockwise: the right half first.
                      FillCase{FillMethod::Radial, {100, 0}, {-100, 0}}),
    [](const auto& p) {
      return std::string(std::array{"None", "Horizontal", "Vertical", "Radial"}[static_cast<int>(p.param.method)]);
    });

TEST_F(Render, HigherLayerIsDrawnOverLaterSceneOrder) {
  Image& top = image("Top", {640, 360}, {200, 200}, {1, 0, 0, 1});
  // Without this the blue image, made later at the same place and size, would cover the red one.
  top.layer = 2;
  image("Later", {640, 360}, {200, 200}, {0, 0, 1, 1});
  h->frames(1);
  EXPECT_TRUE(near(at(h->picture(), {640, 360}), {1, 0, 0, 1}));
}

TEST_F(Render, ImageAlphaBlendsWithWhatIsBelow) {
  image("Below", {640, 360}, {200, 200}, {0, 0, 1, 1});
  image("Above", {640, 360}, {200, 200}, {1, 0, 0, 0.5f});
  h->frames(1);
  // Half of the red over half of the blue gives 0.5, 0, 0.5; the tolerance of 6 leaves room for
  // rounding.
  EXPECT_TRUE(near(at(h->picture(), {640, 360}), {0.5f, 0, 0.5f, 1}, 6));
}

TEST_F(Render, HeldButtonIsDarkerAndDisabledButtonGreyer) {
  Image& img = image("Button", {400, 360}, {240, 100}, Color::white(), "btn_play");
  auto& button = img.gameObject().addComponent<Button>();
  Image& off = image("Off", {900, 360}, {240, 100}, Color::white(), "btn_play");
  off.gameObject().addComponent<Button>().interactable = false;
  h->frames(1);
  const Pixmap idle = h->picture();
  // Press without release.
  const Vec2 w = h->window().screenMap().toWindow({400, 330});
  // SDL mouse events carry window coordinates, which is why the screen point was mapped first. The
  // event waits in SDL's queue until the frames run.
  SDL_Event ev{};
  ev.type = SDL_MOUSEBUTTONDOWN;
  ev.button.button = SDL_BUTTON_LEFT;
  ev.button.x = static_cast<int>(w.x);
  ev.button.y = static_cast<int>(w.y);
  SDL_PushEvent(&ev);
  h->frames(2);
  const Pixmap held = h->picture();
  EXPECT_LT(luma(at(held, {400, 330})) + 15, luma(at(idle, {400, 330}))) << "a held button is drawn darker";
  EXPECT_EQ(button.pressCount(), 0) << "not pressed before the release";
  // The same event is used again, so the release keeps the button and place of the press.
  ev.type = SDL_MOUSEBUTTONUP;
  SDL_PushEvent(&ev);
  h->frames(2);
  EXPECT_EQ(button.pressCount(), 1) << "released over the button: pressed";

  const Rgba live = at(idle, {400, 330}), grey = at(idle, {900, 330});
  // The spread between the strongest and the weakest channel: 0 for a pure grey, and 150 for 200,
  // 100, 50.
  auto saturation = [](Rgba c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); };
  EXPECT_LT(saturation(grey) * 2, saturation(live)) << "a button that takes no presses is greyed";
}

TEST_F(Render, TextIsDrawnInItsColourAndAnEmptyTextIsNot) {
  GameObject& o = e().createObject("Label");
  o.setPosition({640, 360, 0});
  auto& t = o.addComponent<Text>();
  t.text = "HHHH\nHHHH";
  t.fontSize = 60;
  t.size = {600, 200};
  t.color = {1, 1, 0, 1};
  h->frames(1);
  const Pixmap p = h->picture();
  int yellow = 0;
  // Steps of 2 over an area 400 wide and 200 high give 20000 samples, so more than 400 means over
  // 2 percent in the text's colour.
  for (int y = 260; y < 460; y += 2)
    for (int x = 440; x < 840; x += 2) yellow += near(at(p, {static_cast<float>(x), static_cast<float>(y)}), {1, 1, 0, 1}, 30);
  EXPECT_GT(yellow, 400) << "two lines of large letters";
  t.text.clear();
  h->frames(1);
  // With no camera and no text the whole picture is one background colour, so a single leftover
  // pixel would fail this.
  EXPECT_EQ(distinctColours(h->picture()), 1u);
}

TEST_F(Render, BusyIndicatorSpinsInTheMiddle) {
  h->frames(1);
  const size_t before = distinctColours(h->picture());
  e().services().setIndicatorStyle(IndicatorStyle::Large);
  e().services().startIndicator();
  h->frames(1);
  const Pixmap p = h->picture();
  EXPECT_GT(distinctColours(p), before + 10);
  int white = 0;
  for (int y = 300; y < 420; y += 2)
    for (int x = 580; x < 700; x += 2) white += luma(at(p, {static_cast<float>(x), static_cast<float>(y)})) > 230;
  EXPECT_GT(white, 50);
}

TEST_F(Render, InterstitialCoversTheGameTakesItsTouchesAndClosesWithItsButton) {
  Image& img = image("Button", {640, 360}, {300, 200}, {0, 0, 1, 1});
  auto& button = img.gameObject().addComponent<Button>();
  adsdk::AdHub& hub = e().ads();
  hub.admob().initialize("app");
  auto ad = hub.admob().createInterstitial("unit");
  int closed = 0;
  ad->onAdClosed.subscribe([&] { ++closed; });
  ad->loadAd(adsdk::admob::AdRequest::Builder().build());
  // The load finishes while frames run, so the test drives them until the ad reports ready, and
  // ends here if that does not happen within the limit.
  ASSERT_TRUE(h->framesUntil([&] { return ad->isLoaded(); }, 3));
  ASSERT_TRUE(ad->show());
  h->frames(2);
  ASSERT_EQ(h->window().adPanels().size(), 1u);
  const Pixmap p = h->picture();
  // The wide tolerance makes this check stricter, since even a colour near the button's blue fails
  // it.
  EXPECT_FALSE(near(at(p, {640, 360}), {0, 0, 1, 1}, 40)) << "the game's button shows through the ad";
  // The middle lies on the game's button as well as on the ad, so the press count would rise if
  // the touch went through.
  h->click({640, 360});
  EXPECT_EQ(button.pressCount(), 0) << "a touch on the ad reached the game";
  const auto& close = h->window().adPanels().front().closeRect;
  // The rectangle holds left, bottom, right, top, so the two averages give its centre.
  h->click({(close[0] + close[2]) / 2, (close[1] + close[3]) / 2});
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(hub.snapshot().admob.interstitial == adsdk::AdState::Showing, false);
  h->frames(1);
  EXPECT_TRUE(near(at(h->picture(), {640, 360}), {0, 0, 1, 1})) << "the game is back";
}

TEST_F(Render, BannerIsDrawnAtItsPlace) {
  adsdk::AdHub& hub = e().ads();
  hub.admob().initialize("app");
  auto banner = hub.admob().createBannerView("unit", adsdk::admob::AdSize::Banner, adsdk::admob::AdPosition::Bottom);
  banner->loadAd(adsdk::admob::AdRequest::Builder().build());
  ASSERT_TRUE(h->framesUntil([&] { return hub.snapshot().admob.banner.has_value(); }, 3));
  h->frames(1);
  ASSERT_EQ(h->window().adPanels().size(), 1u);
  const auto r = h->window().adPanels().front().rect;
  EXPECT_EQ(r[1], 0) << "at the bottom";
  EXPECT_NEAR((r[0] + r[2]) / 2, 640, 1) << "in the middle";
  const Pixmap p = h->picture();
  EXPECT_GT(luma(at(p, {(r[0] + r[2]) / 2, r[1] + 4})), 180) << "the banner's light face";
}

}  // namespace
}  // namespace fl::window::test
