// Removes its object a while after it appears: the smoke of a dead soldier,
// a spent effect. Scaled time, so it waits while the game is paused.
#pragma once

#include "platform/engine/Behaviour.h"

namespace fl::kits {

class Lifetime : public Behaviour {
 public:
  float seconds = 4;  // negative: kept

  void start() override;

 private:
  Routine expire();
};

}  // namespace fl::kits
