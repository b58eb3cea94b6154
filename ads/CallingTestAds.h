// Asks the ad mediator for one video when its scene starts (a screen that
// should open with an ad carries it). Without a mediator it does nothing.
#pragma once

#include "platform/engine/Behaviour.h"

class CallingTestAds : public fl::Behaviour {
 public:
  void start() override;
};
