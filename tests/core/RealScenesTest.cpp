// The game's own splash and loading scene files, run through the start of a
// game: splash, main menu, loading screen, gameplay.
#include <gtest/gtest.h>

#include "ads/Ads.h"
#include "core/Loading.h"
#include "platform/adsdk/AdHub.h"
#include "platform/engine/SceneManager.h"
#include "tests/support/TestEngine.h"

namespace fl::test {
namespace {

using Pine_Harbor::Ads;

// The scene files and build list are the game's own, but the menu and gameplay scenes are replaced
// under their own names after the list is loaded. Their names therefore still appear once each in
// the list.
class RealScenes : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(t->scenes().loadBuildList());
    // The menu and gameplay content is tested with its own behaviours;
    // stand-ins keep this flow independent of it.
    for (const char* name : {"MainMenu", "GamePlay"})
      t->scenes().addSceneText(name, std::string(R"({"name": ")") + name + R"(", "objects": [{"name": "Stand-in"}]})");
  }
  // The limit counts unscaled time, so a stopped game clock cannot keep the loop running. Running
  // out of time is not reported here; callers check the active scene afterwards.
  void stepUntilScene(const std::string& name, double limit = 30) {
    const double until = t->time().unscaledTime + limit;
    while (t->scenes().activeScene() != name && t->time().unscaledTime < until) t.step();
  }

  TestEngine t{gameScenes()};
};

TEST_F(RealScenes, BuildListStartsWithTheSplashAndNamesEveryScene) {
  EXPECT_EQ(t->scenes().firstScene(), "Splash");
  EXPECT_EQ(t->scenes().sceneNames(),
            (std::vector<std::string>{"Splash", "MainMenu", "LevelSelection", "LoadingScene", "GamePlay"}));
}

TEST_F(RealScenes, SplashBringsTheMediatorAndTheLoadingScreenLetsTheGameIn) {
  ASSERT_TRUE(t->scenes().loadNow(t->scenes().firstScene()));
  ASSERT_TRUE(Ads::Instance.valid());
  // This reference is kept through the whole flow, so its address can show later that the mediator
  // is still the same object and not an equal copy.
  Ads& ads = *Ads::Instance;
  EXPECT_FALSE(ads.show_Interstitial.empty());
  EXPECT_FALSE(ads.show_Video.empty());
  t.step();
  EXPECT_TRUE(t->services().indicatorRunning());
  EXPECT_EQ(t->ads().varko().gameId(), ads.GP_Varko_Id);
  EXPECT_EQ(t->ads().admob().appId(), ads.GP_Admob_App_Id);

  stepUntilScene("MainMenu");
  ASSERT_EQ(t->scenes().activeScene(), "MainMenu");
  // The splash waits three seconds of game time; two frames are allowed for the switch itself.
  EXPECT_NEAR(t->time().time, 3.0, 2 * TestEngine::kFrame);
  ASSERT_TRUE(Ads::Instance.valid());
  EXPECT_EQ(Ads::Instance.get(), &ads) << "the mediator survives the switch";

  // load() only asks for the switch, which the following steps carry out, whereas loadNow() has
  // the scene in place when it returns.
  ASSERT_TRUE(t->scenes().load("LoadingScene"));
  t.step(2);
  ASSERT_EQ(t->scenes().activeScene(), "LoadingScene");
  Loading* loading = t->findObjectOfType<Loading>();
  ASSERT_NE(loading, nullptr);
  EXPECT_EQ(loading->sceneToLoad, "GamePlay");
  t.advance(1.0);
  EXPECT_TRUE(t->ads().snapshot().admob.banner.has_value()) << "the native banner covers the load";

  stepUntilScene("GamePlay");
  EXPECT_EQ(t->scenes().activeScene(), "GamePlay");
  EXPECT_FALSE(t->ads().snapshot().admob.banner.has_value());
  EXPECT_EQ(Ads::Instance.get(), &ads);
  EXPECT_EQ(t->ads().varko().initializeCalls(), 1) << "the networks started once";
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(t.errors().empty()) << t.errors().front();
}

TEST_F(RealScenes, MediatorOfTheSplashComesBackOnlyOnce) {
  ASSERT_TRUE(t->scenes().loadNow("Splash"));
  t.step();
  Ads* first = Ads::Instance.get();
  // The second splash brings another mediator while the first is alive. The first has to win, and
  // the newcomer must be gone before it requests ads: the count of created interstitials stays at
  // 1.
  ASSERT_TRUE(t->scenes().loadNow("Splash"));
  t.step(2);
  EXPECT_EQ(Ads::Instance.get(), first);
  EXPECT_EQ(t->findObjectsOfType<Ads>().size(), 1u);
  EXPECT_EQ(t->ads().stats(adsdk::Network::Facebook, adsdk::AdKind::Interstitial).created, 1);
}

}  // namespace
}  // namespace fl::test
