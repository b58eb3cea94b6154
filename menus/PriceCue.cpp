/*
 * Compares the stored coins with the price every frame and recolours the control to match, so a
 * changed balance shows at the next update.
 */
#include "menus/PriceCue.h"

#include "core/StoreKeys.h"
#include "platform/store/Store.h"
#include "platform/engine/ClassBuilder.h"

FL_CLASS(PriceCue, "PriceCue") {
  c.field("price", &PriceCue::price)
      .field("picture", &PriceCue::picture)
      .field("priceLabel", &PriceCue::priceLabel)
      .field("shortNote", &PriceCue::shortNote)
      .field("shortOfCoins", &PriceCue::shortOfCoins);
}

void PriceCue::update() {
  // Strictly below: 4000 coins are enough for a price of 4000, as in DeductionMoney::DeductCoin.
  shortOfCoins = store().getInt(keys::Score, 0) < price;
  picture->color = shortOfCoins ? fl::Color{0.45f, 0.45f, 0.48f, 1} : fl::Color::white();
  priceLabel->color = shortOfCoins ? fl::Color{1, 0.42f, 0.36f, 1} : fl::Color::white();
  shortNote->setActive(shortOfCoins);
}
