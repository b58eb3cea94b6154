// The "LevelSelection" scene holds both level-selection screens, inactive;
// this activates one when the scene is created. The setting
// levelSelection=generated picks the generated screen, levelSelection=classic
// (the default) the screen with mission panels.
#pragma once

#include "platform/engine/Behaviour.h"

class LevelSelectionChooser : public fl::Behaviour {
 public:
  fl::Ref<fl::GameObject> classicScreen;
  fl::Ref<fl::GameObject> generatedScreen;

  static constexpr const char* kSetting = "levelSelection";

  void awake() override;
};
