// Runs scene-given bindings when the player works a control: a touch button
// of the given control name goes down, one of the given axes is pushed to the
// threshold or beyond (once per push: it must come back first), or a given
// widget button is pressed. How a level hears what the player does (the
// tutorial's prompts) without the kits knowing about it. At most one run per
// frame, whichever sources fired.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Widgets.h"
#include "platform/kits/touch/TouchInput.h"

class InputCue : public fl::Behaviour {
 public:
  std::string control;            // touch-button control name ("Zoom"); empty: none
  std::vector<std::string> axes;  // virtual axes ("Vertical", "Mouse X"); any of them
  float threshold = 0.5f;         // an axis at this magnitude or more is pushed
  fl::Ref<fl::Button> button;     // a widget button; unset: none
  std::vector<fl::ButtonBinding> onCue;

  void onEnable() override;
  void update() override;

 private:
  bool controlWentDown();
  bool axisPushed();
  bool buttonPressed();

  std::optional<fl::kits::touch::ButtonLink> link_;
  std::string linked_;
  bool pushed_ = false;
  int seenPresses_ = 0;
};
