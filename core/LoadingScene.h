// The plain loading screen: switches to the gameplay scene at once, without
// a progress bar, and asks for a video ad.
#pragma once

#include "platform/engine/Behaviour.h"

class LoadingScene : public fl::Behaviour {
 public:
  void start() override;
};
