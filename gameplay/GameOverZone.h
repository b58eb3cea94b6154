// A trigger volume that loses the level when the player enters it. Scene
// files name it "GameOver".
#pragma once

#include "platform/engine/Behaviour.h"

class GameOverZone : public fl::Behaviour {
 public:
  void onTriggerEnter(fl::GameObject& other) override;
};
