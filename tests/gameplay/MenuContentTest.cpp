// The content check of the menus and the ad set-up: the shop sells each gun
// at its price (the price also picks the gun) and shows its model, the level
// selection has one button per level of the game, and the mediator holds
// both ad sequences and the three networks' test ids.
#include <gtest/gtest.h>

#include "ads/Ads.h"
#include "ads/VarkoAdv.h"
#include "menus/LeveSelectionNew.h"
#include "menus/LevelSelection.h"
#include "menus/MainMenuUI.h"
#include "platform/engine/SceneManager.h"
#include "tests/gameplay/LevelRun.h"

namespace gameplay_test {
namespace {


// Gives each test its own engine over the game's scenes. A test calls load() first, since byId()
// and the type searches look in the scene that is loaded, and the references they give belong to
// that engine.
class MenuContent : public ::testing::Test {
 protected:
  MenuContent() : t(fl::test::gameScenes()) {}
  void load(const std::string& scene) {
    // A failed ASSERT leaves load() but not the test that called it, so the test body still runs
    // on after a failed load.
    ASSERT_TRUE(t->scenes().loadBuildList());
    ASSERT_TRUE(t->scenes().loadNow(scene));
    t.step();
  }
  fl::GameObject& byId(std::string_view id) {
    fl::GameObject* o = t->scenes().objectById(id).get();
    if (!o) throw std::runtime_error("no object with id " + std::string(id));
    return *o;
  }
  // The argument every binding of the button to `op` passes.
  static std::vector<int> args(const fl::Button& b, std::string_view op) {
    // Collects one number per matching binding, so comparing with a one-element list also rules
    // out a doubled binding: two "DeductCoin" bindings of 2000 give {2000, 2000}, which differs
    // from {2000}.
    std::vector<int> out;
    for (const fl::ButtonBinding& binding : b.onClick)
      if (binding.op == op) out.push_back(binding.arg.asInt());
    return out;
  }
  TestEngine t;
};

TEST_F(MenuContent, TheShopSellsEachGunAtItsPriceAndShowsItsModel) {
  load("MainMenu");
  struct Gun {
    const char* buy;
    int price;
    // A pointer to member, so the table can name the model's field before the menu object has been
    // looked up.
    fl::Ref<fl::GameObject> MainMenuUI::*model;
  };
  const Gun guns[] = {{"Mp5Buy", 2000, &MainMenuUI::Mp5},
                      {"SniperBuy", 3000, &MainMenuUI::Sniper},
                      {"Ak47Buy", 4000, &MainMenuUI::Ak47},
                      {"ShotGunBuy", 5000, &MainMenuUI::ShotGun},
                      {"M416Buy", 6000, &MainMenuUI::M416}};
  auto& menu = byId("menu").requireComponent<MainMenuUI>();
  for (const Gun& g : guns) {
    SCOPED_TRACE(g.buy);
    fl::GameObject& buy = byId(g.buy);
    // The price stands in three places that must agree: this table, the button's argument and the
    // label's text.
    EXPECT_EQ(args(buy.requireComponent<fl::Button>(), "DeductCoin"), std::vector<int>{g.price});
    fl::GameObject* label = buy.findChild("Price");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->requireComponent<fl::Text>().text, std::to_string(g.price));
    ASSERT_TRUE((menu.*g.model).valid());
    EXPECT_NE((menu.*g.model)->getComponent<fl::Renderer>(), nullptr);
  }
  ASSERT_TRUE(menu.Pistol.valid());
  EXPECT_NE(menu.Pistol->getComponent<fl::Renderer>(), nullptr);
}

TEST_F(MenuContent, BothLevelSelectionScreensHaveOneButtonPerLevelOfTheGame) {
  load("LevelSelection");
  auto* classic = t->findObjectsOfType<LevelSelection>().front();
  auto* generated = t->findObjectsOfType<LeveSelectionNew>().front();
  // Both sizes are asserted before the loop, which indexes the two lists up to levelCount(). The
  // first call to levelCount() loads the gameplay scene in an engine of its own.
  ASSERT_EQ(classic->levels.size(), static_cast<size_t>(levelCount()));
  ASSERT_EQ(generated->levels.size(), static_cast<size_t>(levelCount()));
  for (int n = 1; n <= levelCount(); ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    // The button at index n - 1 must pass n: the third button, at index 2, selects level 3.
    EXPECT_EQ(args(*classic->levels[static_cast<size_t>(n - 1)], "btnSelectLevel"), std::vector<int>{n});
    EXPECT_EQ(args(*generated->levels[static_cast<size_t>(n - 1)], "OnSelectLevel"), std::vector<int>{n});
  }
}

TEST_F(MenuContent, TheAdMediatorHasBothSequencesAndEachNetworksTestIds) {
  load("Splash");
  auto* ads = t->findObjectsOfType<Pine_Harbor::Ads>().front();
  EXPECT_FALSE(ads->show_Interstitial.empty());
  EXPECT_FALSE(ads->show_Video.empty());
  // An id passes when lower-case "test" stands anywhere in it. An empty id fails too, as the
  // search then finds nothing.
  for (const std::string* id :
       {&ads->GP_Admob_App_Id, &ads->GP_Admob_Banner, &ads->GP_Admob_Interstitial, &ads->GP_Admob_Rewarded,
        &ads->GP_FB_Banner, &ads->GP_FB_Interstitial, &ads->GP_FB_Rewarded})
    EXPECT_NE(id->find("test"), std::string::npos) << "not a test id: " << *id;
  EXPECT_FALSE(ads->GP_Varko_Id.empty());
  EXPECT_FALSE(ads->GP_Bundle_Id.empty());
  auto varko = t->findObjectsOfType<VarkoAds::VarkoAdv>();
  ASSERT_EQ(varko.size(), 1u);
  EXPECT_TRUE(varko.front()->testMode);
}

}  // namespace
}  // namespace gameplay_test
