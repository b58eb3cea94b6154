// The first scene's behaviour: shows the busy indicator, and after 3 seconds
// of game time switches to the main menu.
#pragma once

#include "platform/engine/Behaviour.h"

class SplashScene : public fl::Behaviour {
 public:
  static constexpr double kSplashSeconds = 3.0;

  void start() override;
  // Starts the waiting routine (also reachable by name).
  void runLateStart();

 private:
  fl::Routine lateStart();
};
