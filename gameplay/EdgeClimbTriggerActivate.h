// Switches another trigger volume on when anything at all enters this one;
// it never switches it off.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Physics.h"

class EdgeClimbTriggerActivate : public fl::Behaviour {
 public:
  fl::Ref<fl::TriggerVolume> triggerToActivate;

  void onTriggerEnter(fl::GameObject& other) override;
};
