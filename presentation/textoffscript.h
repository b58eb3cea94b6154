// Hides one object 0.8 s (scaled) after the behaviour starts, once.
#pragma once

#include "platform/engine/Behaviour.h"

class textoffscript : public fl::Behaviour {
 public:
  static constexpr double kDelaySeconds = 0.8;
  fl::Ref<fl::GameObject> txt;  // the object to hide

  void start() override { startRoutine("txtoff", txtoff()); }

 private:
  fl::Routine txtoff();
};
