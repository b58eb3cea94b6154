// A trigger volume that runs scene-given bindings each time the player enters
// it: how a level tells the tutorial (or anything else) that the player got
// somewhere. Other bodies are ignored.
#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Widgets.h"

class TriggerCall : public fl::Behaviour {
 public:
  std::vector<fl::ButtonBinding> onEnter;

  void onTriggerEnter(fl::GameObject& other) override;
};
