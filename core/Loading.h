// The loading screen with a progress bar: loads sceneToLoad in the
// background and lets it in once the bar has filled.
//
// The bar creeps toward the load's progress in one-second fills with a
// half-second pause between them; once the load holds at 0.9 (loaded,
// waiting for activation) it fills to the end over timeToLoad seconds and
// only then is the scene let in.
#pragma once

#include <memory>
#include <string>

#include "core/SceneNames.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/SceneManager.h"

class Loading : public fl::Behaviour {
 public:
  static constexpr float kLoadedProgress = 0.9f;  // a held load reports exactly this
  static constexpr double kStepSeconds = 1.0;     // one partial fill
  static constexpr double kPauseSeconds = 0.5;    // between partial fills

  std::string sceneToLoad = sceneNames::GamePlay;
  fl::Ref<fl::Image> fillImag;
  float timeToLoad = 1.0f;
  std::shared_ptr<fl::AsyncOperation> async;  // set when the screen starts

  void start() override;
  void _Loading();

 private:
  bool loadsGamePlay() const { return sceneToLoad == sceneNames::GamePlay; }
  void letTheSceneIn();
};
