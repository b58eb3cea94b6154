// The splash, the plain loading screen and DontDestroyOnLoad, on scenes
// built in code.
#include <gtest/gtest.h>

#include "ads/Ads.h"
#include "core/DontDestroyOnLoad.h"
#include "core/LoadingScene.h"
#include "core/SplashScene.h"
#include "platform/engine/ClassBuilder.h"
#include "platform/engine/SceneManager.h"
#include "tests/support/CaseName.h"
#include "tests/support/TestEngine.h"

namespace fl::test {
namespace {

// Counts the scene starts of its objects.
class StartCounter : public Behaviour {
 public:
  // The count is static because the objects that raise it are made by scene builders and may be
  // destroyed with their scene. Tests that read it have to zero it first.
  static int starts;
  void start() override { ++starts; }
};
int StartCounter::starts = 0;
FL_CLASS(StartCounter, "test.core.StartCounter") {}

// A scene of one object named `name` carrying T (and a StartCounter).
template <class T>
std::function<void(Engine&)> sceneWith(std::string name) {
  // The name is captured by value because the builder runs later, when the scene loads. The object
  // stays inactive until both components are on it, so neither starts without the other.
  return [name](Engine& e) {
    GameObject& o = e.createObject(name, nullptr, false);
    o.addComponent<T>();
    o.addComponent<StartCounter>();
    o.setActive(true);
  };
}
void emptyScene(Engine& e) { e.createObject("Marker"); }

struct SplashCase {
  double timeScale;
  double switchAt;  // scaled seconds are 3; wall seconds depend on the scale
};

class Splash : public ::testing::TestWithParam<SplashCase> {};

TEST_P(Splash, ShowsTheIndicatorAndSwitchesToTheMenuAfterThreeSecondsOfGameTime) {
  TestEngine t;
  t->scenes().addSceneBuilder("Splash", sceneWith<SplashScene>("Splash"));
  t->scenes().addSceneBuilder("MainMenu", emptyScene);
  // The scale is set before the splash loads, so its whole wait runs at that speed.
  t->time().setTimeScale(GetParam().timeScale);
  ASSERT_TRUE(t->scenes().loadNow("Splash"));
  const double loadedAt = t->time().unscaledTime;
  t.step();
  EXPECT_EQ(t->services().indicatorStyle(), IndicatorStyle::Large);
  // The limit of 20 unscaled seconds ends the loop if the switch never comes, and the check after
  // it then fails instead of the test hanging.
  while (t->scenes().activeScene() == "Splash" && t->time().unscaledTime < 20) {
    EXPECT_TRUE(t->services().indicatorRunning());
    t.step();
  }
  ASSERT_EQ(t->scenes().activeScene(), "MainMenu");
  const double waited = t->time().unscaledTime - loadedAt;
  EXPECT_GE(waited, GetParam().switchAt - 1e-6) << "not earlier";
  // The switch can only be seen after a full step, so it may appear up to one frame late; 1e-6
  // absorbs rounding.
  EXPECT_LT(waited, GetParam().switchAt + TestEngine::kFrame + 1e-6);
  EXPECT_TRUE(t.errors().empty());
}

// At half speed the three game seconds take 3 / 0.5 = 6 unscaled ones. The scale passes through
// caseName because a test name cannot hold a decimal point.
INSTANTIATE_TEST_SUITE_P(Table, Splash, ::testing::Values(SplashCase{1.0, 3.0}, SplashCase{0.5, 6.0}),
                         [](const auto& p) { return "TimeScale" + fl::test::caseName(p.param.timeScale); });

TEST(Splash, PausedClockHoldsTheSplash) {
  TestEngine t;
  t->scenes().addSceneBuilder("Splash", sceneWith<SplashScene>("Splash"));
  t->scenes().addSceneBuilder("MainMenu", emptyScene);
  // At scale 0 game time stands still, so even an advance of ten seconds does not use up the
  // three-second wait.
  t->time().setTimeScale(0);
  ASSERT_TRUE(t->scenes().loadNow("Splash"));
  t.advance(10);
  EXPECT_EQ(t->scenes().activeScene(), "Splash");
}

class PlainLoading : public ::testing::Test {
 protected:
  void SetUp() override {
    t->scenes().addSceneBuilder("LoadingScene", sceneWith<LoadingScene>("Loader"));
    t->scenes().addSceneBuilder("GamePlay", emptyScene);
  }
  TestEngine t;
};

TEST_F(PlainLoading, SwitchesToGamePlayAtOnceAndResetsThePause) {
  // Unlike the splash, this screen does not wait on game time: it switches within one step from a
  // stopped clock and leaves the scale at 1.
  t->time().setTimeScale(0);
  ASSERT_TRUE(t->scenes().loadNow("LoadingScene"));
  t.step();
  EXPECT_EQ(t->scenes().activeScene(), "GamePlay");
  EXPECT_EQ(t->time().timeScale, 1.0);
  EXPECT_EQ(t->services().indicatorStyle(), IndicatorStyle::Large);
  EXPECT_TRUE(t.errors().empty()) << "no mediator: the video step is skipped";
}

TEST_F(PlainLoading, AsksTheMediatorForAVideo) {
  GameObject& o = t.object("Ads", nullptr, false);
  auto& ads = o.addComponent<Pine_Harbor::Ads>();
  o.addComponent<Admob::AdmobAds>();
  o.addComponent<Facebook::FacebookAds>();
  o.addComponent<VarkoAds::VarkoAdv>();
  // With nothing but Empty entries the request can be followed through the counter and one log
  // line, without an ad from any network.
  ads.show_Video = {Pine_Harbor::Show_Video::Empty, Pine_Harbor::Show_Video::Empty};
  o.setActive(true);
  ASSERT_TRUE(t->scenes().loadNow("LoadingScene"));
  t.step();
  // The reference is read after the switch, so this relies on the mediator outliving its scene.
  EXPECT_EQ(ads.videoCount, 1);
  EXPECT_TRUE(t.logged("empty video sequences"));
}

class KeepAlive : public ::testing::Test {
 protected:
  void SetUp() override {
    // The counter outlives each test's engine, so without this line the starts of an earlier test
    // would be counted too.
    StartCounter::starts = 0;
    t->scenes().addSceneBuilder("A", sceneWith<DontDestroyOnLoad>("Music"));
    t->scenes().addSceneBuilder("B", sceneWith<DontDestroyOnLoad>("Other"));
    t->scenes().addSceneBuilder("Plain", emptyScene);
  }
  void switchTo(const std::string& scene) {
    ASSERT_TRUE(t->scenes().load(scene));
    t.step(2);
  }
  TestEngine t;
};

TEST_F(KeepAlive, OnlyTheFirstCarrierOfTheRunSurvives) {
  ASSERT_TRUE(t->scenes().loadNow("A"));
  t.step();
  GameObject* music = t->findByPath("Music");
  ASSERT_NE(music, nullptr);
  // A raw pointer cannot tell whether its object still exists; the Ref can, so it is the one asked
  // after each switch.
  Ref<GameObject> survivor(music);
  EXPECT_TRUE(DontDestroyOnLoad::created);
  EXPECT_TRUE(music->survivesSceneChange());
  EXPECT_EQ(StartCounter::starts, 1);

  // A scene with no carrier comes first, so survival is seen apart from the handling of a second
  // carrier.
  switchTo("Plain");
  EXPECT_TRUE(survivor.valid());

  switchTo("B");  // another carrier, another name
  // The newcomer goes although its name differs, so the rule is one carrier per run and not one
  // per name.
  EXPECT_EQ(t->findByPath("Other"), nullptr);
  EXPECT_EQ(StartCounter::starts, 1) << "destroyed before its scene start";

  switchTo("A");  // back to the scene that holds the survivor
  EXPECT_EQ(t->findObjectsOfType<DontDestroyOnLoad>().size(), 1u);
  EXPECT_TRUE(survivor.valid());
  EXPECT_EQ(StartCounter::starts, 1);

  // Each load of a carrier's scene logs a line, even when that carrier is then destroyed: scene A
  // was loaded twice and B once.
  EXPECT_EQ(t.countLogged("Dont destroy : Music"), 2u);
  EXPECT_EQ(t.countLogged("Dont destroy : Other"), 1u);
  EXPECT_TRUE(t.errors().empty());
}

TEST_F(KeepAlive, ANewRunStartsOver) {
  ASSERT_TRUE(t->scenes().loadNow("A"));
  ASSERT_TRUE(DontDestroyOnLoad::created);
  // The flag is static, so a new engine has to clear it; otherwise the first carrier of the next
  // run would be taken for a duplicate.
  TestEngine next;
  EXPECT_FALSE(DontDestroyOnLoad::created);
}

}  // namespace
}  // namespace fl::test
