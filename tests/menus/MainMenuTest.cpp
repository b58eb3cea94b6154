/*
 * Exercises MainMenuUI by loading its scene and calling its operations by name, as the menu's
 * widgets would. Each opening runs one frame, which updates the stored counter and defaults,
 * creates the click source and resets sound and time. The tests then compare objects, labels, log,
 * store and platform services with tables of expected effects. The store outlives a scene load, so
 * openings can be counted, and changed balances or guns reach the labels only through _Update.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <optional>
#include <vector>

#include "ads/Ads.h"
#include "ads/StorePages.h"
#include "core/StoreKeys.h"
#include "platform/store/Store.h"
#include "tests/menus/MenuBuilders.h"
#include "tests/support/TestEngine.h"
#include "platform/engine/SceneManager.h"

namespace {

using namespace menus_test;
using fl::test::TestEngine;

class MainMenu : public ::testing::Test {
 protected:
  // The menu is registered as a scene builder instead of being built once, so that open can load
  // it again and again in the same test.
  void SetUp() override {
    t->scenes().addSceneBuilder("MainMenu", [](Engine& e) { buildMainMenu(e); });
    addTargetScenes(*t);
  }
  // One opening of the menu: the scene is loaded and its first frame runs.
  MainMenuUI& open() {
    // EXPECT and not ASSERT, because a fatal assertion cannot return from a function that has a
    // result.
    EXPECT_TRUE(t->scenes().loadNow("MainMenu"));
    t.step();
    // Looked up after every load, since the builder makes the menu anew each time.
    return *t->findObjectOfType<MainMenuUI>();
  }
  void call(MainMenuUI& ui, const char* op) { t->callOperation(ui, op); }
  TestEngine t;
};

// The counter starts at 1 and each opening adds one, so opening 7 stores 8. The line appears when
// the stored value is a multiple of eight: openings 7, 15 and 23 store 8, 16 and 24.
TEST_F(MainMenu, RateUsLineAtTheSeventhOpeningAndEveryEighthAfter) {
  std::vector<int> ratedAt;
  for (int opening = 1; opening <= 24; ++opening) {
    // Limits the search to this opening's lines; an earlier "in rateus" would otherwise match
    // again.
    uint64_t mark = t.logMark();
    open();
    auto lines = t.logTexts(mark);
    int counter = t->store().getInt(keys::RateUs, -1);
    EXPECT_EQ(counter, opening + 1);
    EXPECT_NE(std::find(lines.begin(), lines.end(), std::to_string(counter)), lines.end()) << "the counter alone is logged";
    if (std::find(lines.begin(), lines.end(), "in rateus") != lines.end()) ratedAt.push_back(opening);
  }
  EXPECT_EQ(ratedAt, (std::vector<int>{7, 15, 23}));
}

// Two keys hold values beforehand and must survive, while the others are absent and must exist
// afterwards, with the level at its default of 1.
TEST_F(MainMenu, OpeningStoresEveryProgressKeyAndKeepsTheBalance) {
  t->store().setInt(keys::Score, 750);
  t->store().setInt(keys::LevelUnlock, 4);
  open();
  EXPECT_EQ(t->store().getInt(keys::RateUs), 2);
  EXPECT_EQ(t->store().getInt(keys::Score), 750);
  EXPECT_EQ(t->store().getInt(keys::LevelUnlock), 4);
  for (auto key : {keys::Level, keys::Control, keys::SwordSelected, keys::Sword1Unlock, keys::Sword2Unlock})
    EXPECT_TRUE(t->store().has(key)) << key;
  EXPECT_EQ(t->store().getInt(keys::Level), 1);
}

// One more than the largest 32-bit value would overflow, so the counter has to stop there.
TEST_F(MainMenu, CounterAtTheTopOfTheRangeStaysThere) {
  t->store().setInt(keys::RateUs, std::numeric_limits<int32_t>::max());
  open();
  EXPECT_EQ(t->store().getInt(keys::RateUs), std::numeric_limits<int32_t>::max());
  EXPECT_TRUE(t.errors().empty());
}

// Pause and stopped time are set before opening, so the menu itself must undo them. The click
// source sits on the menu's own object and has not played yet.
TEST_F(MainMenu, OpeningLiftsTheAudioPauseResetsTimeAndMakesItsClickSource) {
  t->services().audioPaused = true;
  t->time().setTimeScale(0);
  MainMenuUI& ui = open();
  EXPECT_FALSE(t->services().audioPaused);
  EXPECT_EQ(t->time().timeScale, 1);
  ASSERT_TRUE(ui.srcBtnClick.valid());
  EXPECT_EQ(&ui.srcBtnClick->gameObject(), &ui.gameObject());
  EXPECT_EQ(ui.srcBtnClick->playCount(), 0);
}

// What each widget operation does: whether it clicks, and the objects it
// switches. Every other object of the menu must keep its state.
struct MenuOp {
  const char* op;
  bool clicks;
  std::map<std::string, bool> sets;
};

class MenuOperations : public MainMenu, public ::testing::WithParamInterface<MenuOp> {};

// Runs each operation with all objects on and again with all off. One pass is not enough: GunPan
// switching GunPanel on shows only when it was off, and switching MainMenuPanel off only when it
// was on.
TEST_P(MenuOperations, ClickAndSwitchOnlyTheirObjects) {
  const MenuOp& c = GetParam();
  MainMenuUI& ui = open();
  const std::map<std::string, Ref<GameObject>> objects{
      {"MainMenuPanel", ui.MainMenuPanel}, {"GunPanel", ui.GunPanel},
      {"GunTrackPad", ui.GunTrackPad},     {"settingPanel", ui.settingPanel},
      {"customizationPanel", ui.customizationPanel}, {"Music", ui.Music}};
  for (bool before : {true, false}) {
    for (auto& [name, o] : objects) o->setActive(before);
    int clicks = ui.srcBtnClick->playCount();
    call(ui, c.op);
    // Compared as a difference, because the play count carries over from the first pass to the
    // second.
    EXPECT_EQ(ui.srcBtnClick->playCount() - clicks, c.clicks ? 1 : 0);
    for (auto& [name, o] : objects) {
      auto it = c.sets.find(name);
      EXPECT_EQ(o->activeSelf(), it == c.sets.end() ? before : it->second) << name << " (all " << before << " before)";
    }
  }
  if (c.clicks) {
    EXPECT_EQ(ui.srcBtnClick->clip.name, "btn_click");
  }
  EXPECT_TRUE(t.errors().empty());
}

// The operation names double as test names, which may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, MenuOperations,
    ::testing::Values(MenuOp{"PlaySound", true, {}}, MenuOp{"btn_RemoveAds", true, {}},
                      MenuOp{"GunPan", false, {{"MainMenuPanel", false}, {"GunPanel", true}, {"GunTrackPad", true}}},
                      MenuOp{"BackToMainMenu", false, {{"MainMenuPanel", true}, {"GunPanel", false}, {"GunTrackPad", false}}},
                      MenuOp{"SettingOn", true, {{"settingPanel", true}}},
                      MenuOp{"SetingBack", true, {{"settingPanel", false}, {"customizationPanel", false}}},
                      MenuOp{"CustomizationOn", false, {{"settingPanel", false}, {"customizationPanel", true}}},
                      MenuOp{"CustomizationSave", true, {{"settingPanel", true}, {"customizationPanel", false}}},
                      MenuOp{"SoundOn", false, {{"Music", true}}}, MenuOp{"SoundOff", false, {{"Music", false}}}),
    [](const auto& row) { return std::string(row.param.op); });

// The clip is renamed after opening, so the click must use the name in force when it plays. The
// half second between the clicks makes their times differ, and the start time has to be the second
// one.
TEST_F(MainMenu, ClickRestartsTheSoundWithTheClipOfTheScene) {
  MainMenuUI& ui = open();
  ui.BtnClickClip.name = "other_click";
  call(ui, "SettingOn");
  t.advance(0.5);
  call(ui, "SettingOn");
  EXPECT_EQ(ui.srcBtnClick->clip.name, "other_click");
  EXPECT_EQ(ui.srcBtnClick->playCount(), 2);
  EXPECT_DOUBLE_EQ(ui.srcBtnClick->startedAt(), t->time().unscaledTime);
}

// The click happens within the call, but the scene changes only when the frame is stepped.
TEST_F(MainMenu, PlayClicksAndSwitchesToLevelSelectionAtTheEndOfTheFrame) {
  MainMenuUI& ui = open();
  call(ui, "btn_Play");
  EXPECT_EQ(ui.srcBtnClick->playCount(), 1);
  EXPECT_EQ(t->scenes().activeScene(), "MainMenu");
  t.step();
  EXPECT_EQ(t->scenes().activeScene(), "LevelSelection");
}

TEST_F(MainMenu, ExitQuitsWithoutAClick) {
  MainMenuUI& ui = open();
  call(ui, "ExitYes");
  EXPECT_TRUE(t->services().quitRequested());
  EXPECT_EQ(ui.srcBtnClick->playCount(), 0);
}

TEST_F(MainMenu, RateAndMoreGamesClickThenOpenTheStorePagesThroughTheMediator) {
  t->store().setInt(keys::RemoveAds, 1);  // keeps the networks out of this test
  auto& ads = t.make<Pine_Harbor::Ads>("Ads");
  ads.GP_Bundle_Id = "com.example.fireline";
  ads.googlePlayAccount = Pine_Harbor::GooglePlayAccount::Vantor24Games;
  // Activated after its fields are set, so the mediator wakes with the bundle id and account in
  // place.
  ads.gameObject().setActive(true);
  MainMenuUI& ui = open();
  call(ui, "btn_rate_Now");
  EXPECT_EQ(ui.srcBtnClick->playCount(), 1);
  call(ui, "btn_More_Pine");
  EXPECT_EQ(ui.srcBtnClick->playCount(), 2);
  // The order matters: the rate page comes from the first call and the developer page from the
  // second.
  EXPECT_EQ(t->services().openedUrls(),
            (std::vector<std::string>{storePages::appDetails(t->settings(), "com.example.fireline"),
                                      storePages::developerById(t->settings())}));
}

// The click comes before the mediator is needed, so both sounds play although each operation then
// ends in an error of its own.
TEST_F(MainMenu, WithoutTheMediatorRateAndMoreGamesOnlyClick) {
  MainMenuUI& ui = open();
  t->runOperation(ui, "btn_rate_Now");
  t->runOperation(ui, "btn_More_Pine");
  EXPECT_EQ(ui.srcBtnClick->playCount(), 2);
  EXPECT_TRUE(t->services().openedUrls().empty());
  EXPECT_EQ(t.errors().size(), 2u) << "the missing mediator is named in the log";
}

// kGunRows ties each operation to its model and panel through member pointers, so the same checks
// run for every gun.
TEST_F(MainMenu, GunSelectionShowsOneModelAndOnePanel) {
  MainMenuUI& ui = open();
  for (size_t chosen = 0; chosen < kGunRows.size(); ++chosen) {
    // All models are switched on before each choice, so the operation has to hide the others.
    // Panels are left as the previous choice set them, so that one has to close.
    for (const GunRow& g : kGunRows) (ui.*g.model)->setActive(true);
    call(ui, kGunRows[chosen].op);
    for (size_t i = 0; i < kGunRows.size(); ++i) {
      EXPECT_EQ((ui.*kGunRows[i].model)->activeSelf(), i == chosen) << kGunRows[chosen].op << " model " << kGunRows[i].name;
      EXPECT_EQ((ui.*kGunRows[i].panel)->activeSelf(), i == chosen) << kGunRows[chosen].op << " panel " << kGunRows[i].name;
    }
    EXPECT_EQ(ui.srcBtnClick->playCount(), 0);
  }
}

// The refresh: which guns the store holds as owned (only the value 1 counts).
struct RefreshCase {
  const char* name;
  // Shown as it is, without a lower bound: the table includes -3.
  int balance;
  std::map<std::string_view, int> stored;
};

class Refresh : public MainMenu, public ::testing::WithParamInterface<RefreshCase> {};

// The store is filled after opening, and a single _Update must bring the balance into the field
// and both labels and set every gun's markers.
TEST_P(Refresh, ShowsTheBalanceTwiceAndMarksOwnedGuns) {
  MainMenuUI& ui = open();
  t->store().setInt(keys::Score, GetParam().balance);
  for (auto& [key, v] : GetParam().stored) t->store().setInt(key, v);
  call(ui, "_Update");
  EXPECT_EQ(ui.myscore, GetParam().balance);
  EXPECT_EQ(ui.scores->text, std::to_string(GetParam().balance));
  EXPECT_EQ(ui.scores1->text, std::to_string(GetParam().balance));
  for (const ShopRow& row : kShopRows) {
    auto it = GetParam().stored.find(row.key);
    // A missing key and any value other than 1 both leave the gun for sale, so Mp5 stored as 2
    // keeps its buy marker.
    bool owned = it != GetParam().stored.end() && it->second == 1;
    EXPECT_EQ((ui.*row.buy)->activeSelf(), !owned) << row.name;
    EXPECT_EQ((ui.*row.equiped)->activeSelf(), owned) << row.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Refresh,
    ::testing::Values(RefreshCase{"EmptyStore", 0, {}}, RefreshCase{"OnlyM416", 120, {{"M146", 1}}},
                      RefreshCase{"TwoIsNotOwned", 99999, {{"Mp5", 2}, {"Sniper", 1}}},
                      RefreshCase{"Everything", -3, {{"M146", 1}, {"Mp5", 1}, {"Sniper", 1}, {"ShotGun", 1}, {"Ak47", 1}}}),
    [](const auto& row) { return std::string(row.param.name); });

// The store does not list the Ak47 as owned, yet markers already set to owned stay. The refresh
// only moves guns towards owned, so it cannot be used to take one back.
TEST_F(MainMenu, RefreshNeverSwitchesMarkersBack) {
  MainMenuUI& ui = open();
  ui.Ak47Equiped->setActive(true);
  ui.Ak47Buy->setActive(false);
  call(ui, "_Update");
  EXPECT_TRUE(ui.Ak47Equiped->activeSelf());
  EXPECT_FALSE(ui.Ak47Buy->activeSelf());
}

// The first refresh reads an empty store and shows 0. Running frames does not update the label;
// code that changes the balance has to call _Update.
TEST_F(MainMenu, BalanceChangedElsewhereShowsOnlyAfterTheNextRefresh) {
  MainMenuUI& ui = open();
  call(ui, "_Update");
  t->store().setInt(keys::Score, 300);
  t.step(3);
  EXPECT_EQ(ui.scores->text, "0");
  call(ui, "_Update");
  EXPECT_EQ(ui.scores->text, "300");
}

// Shows the order inside _Update: first label, second label, then markers. With the second label
// unset, 40 still reaches the first, but Mp5 keeps its buy marker although the store has it as
// owned.
TEST_F(MainMenu, RefreshWithAnUnsetLabelEndsAfterTheFirstLabel) {
  MainMenuUI& ui = open();
  ui.scores1.reset();
  t->store().setInt(keys::Score, 40);
  t->store().setInt(keys::Mp5, 1);
  t->runOperation(ui, "_Update");
  EXPECT_EQ(ui.scores->text, "40");
  EXPECT_TRUE(ui.Mp5Buy->activeSelf()) << "the markers come after the missing label";
  ASSERT_EQ(t.errors().size(), 1u);
  EXPECT_NE(t.errors()[0].find("_Update"), std::string::npos) << t.errors()[0];
}

}  // namespace
