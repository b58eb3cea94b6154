// A trigger volume with a progress bar: staying inside for 5 seconds
// completes one mission step. Leaving drains the bar in a second without
// completing; entering again fills it anew from wherever it stands. Scene
// files name it "LevelComplete".
#pragma once

#include "platform/engine/Behaviour.h"

class LevelCompleteZone : public fl::Behaviour {
 public:
  fl::Ref<fl::Image> fillBar;

  static constexpr double kStaySeconds = 5.0;
  static constexpr double kDrainSeconds = 1.0;

  void onTriggerEnter(fl::GameObject& other) override;
  void onTriggerExit(fl::GameObject& other) override;
};
