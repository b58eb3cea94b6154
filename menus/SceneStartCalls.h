// Runs a list of operation bindings once, when its scene starts: the way a
// scene has an operation that only widgets run (a display refresh) show
// current values from the first frame. Bindings are written as a button's.
#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Widgets.h"

class SceneStartCalls : public fl::Behaviour {
 public:
  std::vector<fl::ButtonBinding> onStart;

  void start() override;
};
