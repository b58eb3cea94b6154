// The two scene fragments the main menu includes, loaded as a scene.

#include <gtest/gtest.h>

#include "ads/CrossPromoGoogleSheet.h"
#include "core/StoreKeys.h"
#include "platform/engine/SceneManager.h"
#include "platform/kits/dailyrewards/RewardCalendar.h"
#include "platform/net/BackgroundJob.h"
#include "platform/net/WebClient.h"
#include "tests/ads/CrossPromoScene.h"

namespace crosspromo_test {
namespace {

class SceneFragments : public CrossPromoTest {
 protected:
  fl::test::TestEngine& load() {
    fl::EngineConfig config = configFor(server);
    config.sceneDir = FIRELINE_SOURCE_DIR "/scenes";
    config.settings.set(std::string(fl::kits::RewardCalendar::kTodaySetting), "20000");
    t = std::make_unique<fl::test::TestEngine>(std::move(config));
    (*t)->scenes().addSceneText("Fragments", R"({"name": "Fragments", "objects": [
        {"include": "parts/CrossPromoTile.json"}, {"include": "parts/DailyRewards.json"}]})");
    EXPECT_TRUE((*t)->scenes().loadNow("Fragments"));
    // The probe and the feed are each answered before the next frame.
    for (int frame = 0; frame < 4; ++frame) {
      t->step();
      EXPECT_TRUE((*t)->web().waitIdle(20));
      EXPECT_TRUE(fl::net::background::waitIdle(20));
    }
    return *t;
  }
  std::unique_ptr<fl::test::TestEngine> t;
};

TEST_F(SceneFragments, LoadAndWork) {
  fl::test::TestEngine& e = load();
  EXPECT_TRUE(e.errors().empty()) << e.errors()[0];

  // Daily rewards: the button claims day 1 and the total takes its amount.
  fl::GameObject* claim = e->findByPath("DailyRewards/ClaimDailyReward");
  ASSERT_NE(claim, nullptr);
  auto panelText = [&](const char* name) { return e->findByPath(std::string("DailyRewards/RewardPanel/") + name)->getComponent<fl::Text>()->text; };
  fl::GameObject* panel = e->findByPath("DailyRewards/RewardPanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->activeSelf());
  ASSERT_TRUE(claim->getComponent<fl::Button>()->press());
  EXPECT_EQ(e->store().getInt(keys::DailyRewardTotal), 50);
  // The panel answers with what was collected.
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(panelText("Title"), "DAY 1 REWARD");
  EXPECT_EQ(panelText("Prize"), "+50 Coins");
  ASSERT_TRUE(e->findByPath("DailyRewards/RewardPanel/Ok")->getComponent<fl::Button>()->press());
  EXPECT_FALSE(panel->activeSelf());
  ASSERT_TRUE(claim->getComponent<fl::Button>()->press());  // once a day
  EXPECT_EQ(e->store().getInt(keys::DailyRewardTotal), 50);
  // Pressed again the same day: tomorrow's prize.
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(panelText("Title"), "COLLECTED TODAY");
  EXPECT_EQ(panelText("Prize"), "+100 Coins");

  // Cross-promotion: without a sheet key the feed is not found and the tile
  // stays hidden; its button still opens the store with an empty id.
  auto* promo = e->findObjectOfType<CrossPromoGoogleSheet>();
  ASSERT_NE(promo, nullptr);
  EXPECT_EQ(promo->SheetUrl, server.url("/feeds/list//od6/public/values?alt=json"));
  EXPECT_EQ(server.stats("/feeds/list//od6/public/values").requests, 1u);
  fl::GameObject* tile = e->findByPath("CrossPromo/CrossPromoTile");
  ASSERT_NE(tile, nullptr);
  EXPECT_FALSE(tile->getComponent<fl::Image>()->enabled());
  EXPECT_EQ(tile->child(0).getComponent<fl::Image>()->sprite.name, "badge_google_play");
  EXPECT_FALSE(tile->child(0).activeSelf());
  ASSERT_TRUE(tile->getComponent<fl::Button>()->press());
  EXPECT_EQ(e->services().openedUrls(), std::vector<std::string>{"https://store.test/store/apps/details?id="});
}

}  // namespace
}  // namespace crosspromo_test
