// Keeps the first object that carries it alive for the whole run. The flag
// is class-wide: every later carrier, whatever its name or scene, destroys
// its own object as soon as it is created, so going back to the scene that
// holds the survivor does not make a second copy.
#pragma once

#include "platform/engine/Behaviour.h"

class DontDestroyOnLoad : public fl::Behaviour {
 public:
  static bool created;

  void awake() override;
};
