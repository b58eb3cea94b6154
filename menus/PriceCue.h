// A buy control that tells when the balance is short: while the stored
// coins are below `price` its picture is greyed, its price shows red and
// `shortNote` ("Not enough coins") is shown. A press still goes to the
// purchase as before, which takes nothing when the balance is short.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Widgets.h"

class PriceCue : public fl::Behaviour {
 public:
  int price = 0;
  fl::Ref<fl::Image> picture;
  fl::Ref<fl::Text> priceLabel;
  fl::Ref<fl::GameObject> shortNote;
  bool shortOfCoins = false;

  void update() override;
};
