/*
 * Runs the shop's purchase operation on a menu built in code and checks what it leaves in the
 * store. The fixture builds the menu and runs its first frame; the tests then set a balance and a
 * panel state, step and buy. That step matters: the shop notes whether the panel is open, and
 * raises a negative balance to zero, once per frame and not at the purchase.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/StoreKeys.h"
#include "platform/store/Store.h"
#include "tests/menus/MenuBuilders.h"
#include "tests/support/TestEngine.h"

namespace {

using namespace menus_test;
using fl::test::TestEngine;

class Shop : public ::testing::Test {
 protected:
  Shop() : ui(buildMainMenu(*t)), shop(*ui.gameObject().getComponent<DeductionMoney>()) { t.step(); }
  void buy(int price) { t->callOperation(shop, "DeductCoin", std::vector<fl::Value>{price}); }
  int balance() { return t->store().getInt(keys::Score, 0); }
  // Declared before the two references because members are initialised in declaration order and
  // both refer to objects of this engine.
  TestEngine t;
  MainMenuUI& ui;
  DeductionMoney& shop;
};

// One purchase attempt. An empty bought means the shop must refuse and leave the balance alone.
// The value is the stored key, not the gun's name: the M416 is kept under "M146".
struct Purchase {
  const char* name;
  int balance;
  bool panelOpen;
  int price;
  int balanceAfter;
  std::optional<std::string_view> bought;  // the key set to 1
  std::optional<std::string_view> ownedBefore = std::nullopt;
};

class Purchases : public Shop, public ::testing::WithParamInterface<Purchase> {};

TEST_P(Purchases, TakeThePriceAndMarkOnlyThatGun) {
  const Purchase& c = GetParam();
  t->store().setInt(keys::Score, c.balance);
  if (c.ownedBefore) t->store().setInt(*c.ownedBefore, 1);
  ui.GunPanel->setActive(c.panelOpen);
  t.step();  // the panel test of the frame
  buy(c.price);
  EXPECT_EQ(balance(), c.balanceAfter);
  EXPECT_EQ(shop.coin, c.balanceAfter);
  // Looks at all five keys, so marking a second gun or the wrong one fails too.
  for (const ShopRow& row : kShopRows) {
    bool expected = (c.bought && *c.bought == row.key) || (c.ownedBefore && *c.ownedBefore == row.key);
    EXPECT_EQ(t->store().getInt(row.key, 0), expected ? 1 : 0) << row.key;
  }
  EXPECT_TRUE(t.errors().empty());
}

// The rows probe the edges of the price check: 6000 coins for 6000 leaves 0, while 1999 for 2000
// is refused. The row names become part of the test names, so they must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, Purchases,
    ::testing::Values(
        Purchase{"Mp5", 2500, true, 2000, 500, "Mp5"}, Purchase{"Sniper", 3000, true, 3000, 0, "Sniper"},
        Purchase{"Ak47", 10000, true, 4000, 6000, "Ak47"}, Purchase{"ShotGun", 5001, true, 5000, 1, "ShotGun"},
        Purchase{"M416ExactBalance", 6000, true, 6000, 0, "M146"},
        Purchase{"ShortByOne", 1999, true, 2000, 1999, std::nullopt},
        Purchase{"ShortForTheDearest", 5999, true, 6000, 5999, std::nullopt},
        Purchase{"PanelClosed", 9000, false, 4000, 9000, std::nullopt},
        Purchase{"NotAPrice", 9000, true, 2500, 9000, std::nullopt},
        Purchase{"ZeroIsNotAPrice", 9000, true, 0, 9000, std::nullopt},
        Purchase{"NegativeIsNotAPrice", 9000, true, -2000, 9000, std::nullopt},
        // An owned gun is charged again: the shop hides its buy control instead.
        Purchase{"AlreadyOwned", 4500, true, 2000, 2500, "Mp5", "Mp5"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(Shop, PanelStateIsTheOneOfTheLastFrame) {
  t->store().setInt(keys::Score, 20000);
  ui.GunPanel->setActive(true);
  t.step();
  ui.GunPanel->setActive(false);
  buy(2000);
  EXPECT_EQ(t->store().getInt(keys::Mp5), 1) << "still open at the last frame";
  t.step();
  buy(3000);
  EXPECT_EQ(t->store().getInt(keys::Sniper), 0);
  ui.GunPanel->setActive(true);
  buy(3000);
  EXPECT_EQ(t->store().getInt(keys::Sniper), 0) << "opened after the last frame";
  // Only the first of the three attempts went through: 20000 - 2000 = 18000.
  EXPECT_EQ(balance(), 18000);
}

TEST_F(Shop, PanelUnderAHiddenParentCountsAsClosed) {
  GameObject& holder = object(*t, "Holder", false);
  ui.GunPanel->setParent(&holder);
  // The panel's own flag is on, but its inactive parent keeps it hidden.
  ui.GunPanel->setActive(true);
  t->store().setInt(keys::Score, 9000);
  t.step();
  EXPECT_FALSE(shop.isGunPanel);
  buy(4000);
  EXPECT_EQ(balance(), 9000);
}

// An empty stored value means the key is removed before the frame, as on a first run.
struct FloorCase {
  const char* name;
  std::optional<int> stored;
  int after;
};

class BalanceFloor : public Shop, public ::testing::WithParamInterface<FloorCase> {};

TEST_P(BalanceFloor, BalanceAtOrBelowZeroIsZeroWithinAFrame) {
  if (GetParam().stored) t->store().setInt(keys::Score, *GetParam().stored);
  else t->store().remove(keys::Score);
  t.step();
  EXPECT_TRUE(t->store().has(keys::Score));
  // The default of 12345 would show up if the key were missing, so a result of 0 was really
  // written.
  EXPECT_EQ(t->store().getInt(keys::Score, 12345), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Table, BalanceFloor,
                         ::testing::Values(FloorCase{"Negative", -50, 0}, FloorCase{"Lowest", INT32_MIN, 0},
                                           FloorCase{"Zero", 0, 0}, FloorCase{"Absent", std::nullopt, 0},
                                           FloorCase{"Positive", 1, 1}, FloorCase{"Highest", INT32_MAX, INT32_MAX}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Shop, UnsetPanelEndsTheFrameStepBeforeTheFloor) {
  shop.GunPanel.reset();
  t->store().setInt(keys::Score, -5);
  t.step();
  // The step failed at the missing panel, so the negative balance was never raised to zero.
  EXPECT_EQ(t->store().getInt(keys::Score), -5);
  ASSERT_EQ(t.errors().size(), 1u);
  EXPECT_NE(t.errors()[0].find("DeductionMoney"), std::string::npos);
}

}  // namespace
