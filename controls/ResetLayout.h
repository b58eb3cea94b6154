// Undo for the control layout: the reset button of the customization
// panels. It removes the eleven "Customized" flags and the 33 position keys
// (no other key) and puts every layout-edited control of the scene, editor
// picture or real touch control, back where the scene placed it.
#pragma once

#include "platform/engine/Behaviour.h"

class ResetLayout : public fl::Behaviour {
 public:
  void btn_Reset() { reset(engine()); }

  static void reset(fl::Engine& engine);
};
