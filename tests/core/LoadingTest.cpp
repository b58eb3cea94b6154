// The loading screen with its progress bar: the bar creeps toward the
// load's progress, fills to the end once the scene is loaded, and only then
// is the scene let in; the native banner covers loads of the gameplay scene.
#include <gtest/gtest.h>

#include "ads/Ads.h"
#include "core/Loading.h"
#include "platform/adsdk/AdHub.h"
#include "platform/engine/ClassBuilder.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Widgets.h"
#include "tests/support/TestEngine.h"

namespace fl::test {
namespace {

// Notes the bar's fill when its scene goes, the moment the next one comes in.
class FillAtExit : public Behaviour {
 public:
  static float fill;
  Ref<Image> bar;
  void onDestroy() override { fill = bar->fillAmount(); }
};
float FillAtExit::fill = -1;
FL_CLASS(FillAtExit, "test.core.FillAtExit") {}

class LoadingScreen : public ::testing::Test {
 protected:
  static constexpr float kTimeToLoad = 1.0f;

  void SetUp() override {
    FillAtExit::fill = -1;
    t->scenes().addSceneText("GamePlay", R"({"name": "GamePlay", "objects": [{"name": "World"}]})");
    t->scenes().addSceneText("Arena", R"({"name": "Arena", "objects": [{"name": "World"}]})");
  }
  // The loading scene, loading `target`.
  void open(const std::string& target) {
    t->scenes().addSceneBuilder("LoadingScene", [this, target](Engine& e) {
      GameObject& barObject = e.createObject("Bar");
      bar = &barObject.addComponent<Image>();
      bar->setFillAmount(0);
      barObject.addComponent<FillAtExit>().bar = bar;
      GameObject& o = e.createObject("Loader", nullptr, false);
      loading = &o.addComponent<Loading>();
      loading->sceneToLoad = target;
      loading->fillImag = bar;
      loading->timeToLoad = kTimeToLoad;
      o.setActive(true);
    });
    ASSERT_TRUE(t->scenes().loadNow("LoadingScene"));
  }
  // Steps until the scene changes; the scaled seconds it took, or -1.
  double runUntilSwitch(double limit = 20) {
    const double from = t->time().time;
    float previous = 0;
    while (t->scenes().activeScene() == "LoadingScene" && t->time().unscaledTime < limit) {
      t.step();
      if (t->scenes().activeScene() != "LoadingScene") return t->time().time - from;
      const float fill = bar->fillAmount();
      EXPECT_GE(fill, previous) << "the bar never goes back";
      EXPECT_LT(fill, 1.0f) << "full only in the frame the scene comes in";
      EXPECT_FALSE(loading->async && loading->async->allowSceneActivation && fill < 1.0f);
      previous = fill;
    }
    return -1;
  }
  void addMediator() {
    GameObject& o = t.object("Ads", nullptr, false);
    o.addComponent<Pine_Harbor::Ads>().GP_Admob_Banner = "test-admob-banner";
    o.addComponent<Admob::AdmobAds>();
    o.addComponent<Facebook::FacebookAds>();
    o.addComponent<VarkoAds::VarkoAdv>();
    o.setActive(true);
  }

  TestEngine t;
  Image* bar = nullptr;
  Loading* loading = nullptr;
};

TEST_F(LoadingScreen, BarFillsToTheEndAndOnlyThenTheSceneComesIn) {
  open("GamePlay");
  const double took = runUntilSwitch();
  EXPECT_EQ(t->scenes().activeScene(), "GamePlay");
  EXPECT_FLOAT_EQ(FillAtExit::fill, 1.0f);
  // One partial fill toward the first reading (0), the pause, then the final fill.
  const double expected = Loading::kStepSeconds + Loading::kPauseSeconds + kTimeToLoad;
  EXPECT_NEAR(took, expected, 2 * TestEngine::kFrame);
  EXPECT_TRUE(t.errors().empty());
}

TEST_F(LoadingScreen, FillsFromAPausedGameToo) {
  t->time().setTimeScale(0);
  open("GamePlay");
  EXPECT_GT(runUntilSwitch(), 0);
  EXPECT_EQ(t->scenes().activeScene(), "GamePlay");
  EXPECT_EQ(t->time().timeScale, 1.0);
  EXPECT_FLOAT_EQ(FillAtExit::fill, 1.0f);
}

TEST_F(LoadingScreen, LoadAlreadyHeldGoesStraightToTheFinalFill) {
  open("GamePlay");
  t.step(2);
  ASSERT_FLOAT_EQ(loading->async->progress(), Loading::kLoadedProgress);
  // Drop the partial fill under way and read the progress afresh.
  t->scheduler().killTweens(bar->handle());
  t->callOperation(*loading, "_Loading");
  EXPECT_NEAR(runUntilSwitch(), kTimeToLoad, 2 * TestEngine::kFrame);
  EXPECT_EQ(t->scenes().activeScene(), "GamePlay");
}

TEST_F(LoadingScreen, NativeBannerCoversTheLoadOfTheGameplayScene) {
  addMediator();
  open("GamePlay");
  t.advance(1.0);
  EXPECT_EQ(t.countLogged("Loading Admob Banner"), 1u);
  EXPECT_TRUE(t->ads().snapshot().admob.banner.has_value());
  runUntilSwitch();
  EXPECT_FALSE(t->ads().snapshot().admob.banner.has_value()) << "hidden once the bar is full";
}

TEST_F(LoadingScreen, OtherScenesGetNoBanner) {
  addMediator();
  open("Arena");
  runUntilSwitch();
  EXPECT_EQ(t->scenes().activeScene(), "Arena");
  EXPECT_FALSE(t.logged("Loading Admob Banner"));
  EXPECT_EQ(t->ads().stats(adsdk::Network::Admob, adsdk::AdKind::Banner).created, 0);
}

TEST_F(LoadingScreen, SceneThatDoesNotExistIsReportedOnceAndTheScreenStays) {
  open("Nowhere");
  t.advance(5);
  EXPECT_EQ(t->scenes().activeScene(), "LoadingScene");
  ASSERT_EQ(t.errors().size(), 1u);
  EXPECT_EQ(t.errors()[0], "scene \"Nowhere\" does not exist");
}

TEST(LoadingBeforeStart, PollIsRefusedWithAnErrorLine) {
  TestEngine t;
  auto& loading = t.make<Loading>("Loader");
  t->runOperation(loading, "_Loading");
  ASSERT_EQ(t.errors().size(), 1u);
  EXPECT_NE(t.errors()[0].find("no scene load has been started"), std::string::npos) << t.errors()[0];
}

}  // namespace
}  // namespace fl::test
