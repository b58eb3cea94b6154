// Undo for the control layout: the reset button of the customization
// panels. It removes every layout key of the eleven controls (the
// "Customized" flags, the 33 position keys, and the size, opacity and
// anchor keys beside them; not the saved slots) and puts every
// layout-edited control of the scene, editor picture or real touch
// control, back where and as the scene placed it.
#pragma once

#include "platform/engine/Behaviour.h"

class ResetLayout : public fl::Behaviour {
 public:
  void btn_Reset() { reset(engine()); }

  static void reset(fl::Engine& engine);
};
