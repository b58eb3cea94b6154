// A marker on scene points; its flag is cleared when the scene starts.
#pragma once

#include "platform/engine/Behaviour.h"

class Ponit : public fl::Behaviour {
 public:
  bool Assigned = false;

  void start() override { Assigned = false; }
};
