// Notes a won level for the level buttons' marks: once the game manager
// has completed the level (and not lost it first), the played level's bit
// goes into the store. It changes nothing of the level's own course.
#pragma once

#include "platform/engine/Behaviour.h"

class WinRecord : public fl::Behaviour {
 public:
  bool recorded = false;

  void update() override;
};
