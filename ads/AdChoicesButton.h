// The settings panels' way back to the consent dialog, so the player can
// change the choice on personalised ads. Shown only in a build that asks
// for consent (ads.consent=required); elsewhere it hides its own object.
#pragma once

#include "platform/engine/Behaviour.h"

class AdChoicesButton : public fl::Behaviour {
 public:
  void awake() override;
  // Opens the mediator's consent dialog.
  void btn_AdChoices();
};
