/*
 * Turns a pressed price into a gun purchase against the stored coin balance. Each update records
 * whether the gun panel is shown and replaces a negative balance with 0; DeductCoin then relies on
 * that record, looks the price up in a fixed table and writes the owned mark and the reduced
 * balance to the store.
 */
#include "menus/DeductionMoney.h"

#include <array>

#include "core/StoreKeys.h"
#include "platform/engine/ClassBuilder.h"
#include "platform/store/Store.h"

namespace {

// The buy controls pass their price; the price names the gun.
struct PriceRow {
  int price;
  fl::store::Key key;
};
// Prices must stay distinct: the first match wins, so a second gun at the same price could never
// be selected.
constexpr std::array<PriceRow, 5> kPrices{{
    {2000, keys::Mp5},
    {3000, keys::Sniper},
    {4000, keys::Ak47},
    {5000, keys::ShotGun},
    {6000, keys::M416},
}};

const PriceRow* gunWithPrice(int price) {
  for (const PriceRow& row : kPrices)
    if (row.price == price) return &row;
  return nullptr;
}

}  // namespace

void DeductionMoney::update() {
  isGunPanel = GunPanel->activeInHierarchy();
  if (store().getInt(keys::Score, 0) <= 0) store().setInt(keys::Score, 0);
}

void DeductionMoney::DeductCoin(int value) {
  coin = store().getInt(keys::Score, 0);
  // Uses the panel state of the last update, not of this moment.
  if (isGunPanel) {
    // With 4500 coins, a value of 4000 leaves 500 and marks keys::Ak47 owned; 5000 exceeds the
    // balance and 4500 matches no row, so both leave the coins as they were.
    const PriceRow* gun = gunWithPrice(value);
    if (gun && store().getInt(keys::Score, 0) >= value) {
      coin -= value;
      store().setInt(gun->key, keys::Owned);
    }
  }
  store().setInt(keys::Score, coin);
}

FL_CLASS(DeductionMoney, "DeductionMoney") {
  c.field("GunPanel", &DeductionMoney::GunPanel)
      .field("isGunPanel", &DeductionMoney::isGunPanel)
      .field("coin", &DeductionMoney::coin)
      .op("DeductCoin", &DeductionMoney::DeductCoin);
}
