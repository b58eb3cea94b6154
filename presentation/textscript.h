// A message that hides itself: every frame starts a wait of `timew8`
// seconds (scaled) after which the picture and then its panel are hidden.
// Sitting inside the panel, the behaviour stops with it, so each showing
// of the panel hides it again `timew8` seconds later.
#pragma once

#include "platform/engine/Behaviour.h"

class textscript : public fl::Behaviour {
 public:
  fl::Ref<fl::GameObject> txtimage;  // the message picture
  float timew8 = 0.0f;               // seconds before hiding
  fl::Ref<fl::GameObject> parent;    // the panel holding the message

  void update() override { startRoutine("Textw8", Textw8()); }

 private:
  fl::Routine Textw8();
};
