// Marks the shop list's entry of the gun on view: `mark` is shown while
// the gun's model `gun` is (the gun panel shows one model at a time).
#pragma once

#include "platform/engine/Behaviour.h"

class ViewedMark : public fl::Behaviour {
 public:
  fl::Ref<fl::GameObject> gun;
  fl::Ref<fl::GameObject> mark;

  void update() override;
};
