// The help prompts of level 1: nine prompts, one at a time. Each step
// operation reports the action its prompt asks for; only the expected one,
// on level 1, is accepted. The prompt closes, the next opens a second later,
// and after the ninth the mission hears that its stage is done.
#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"

class Tutorial : public fl::Behaviour {
 public:
  std::vector<fl::Ref<fl::GameObject>> tutorials;  // entries 0 to 8 are used
  int count = 0;  // the prompt expected now; kSteps once all are done

  static constexpr int kSteps = 9;
  static constexpr int kTutorialLevel = 1;

  void start() override;

  void CharacterMove();
  void CharacterRotate();
  void PickUpCar();
  void GunAimSet();
  void ShootFire();
  void PlayerHealth();
  void MissionHelp();
  void MissionKey();
  void Radar();
  // Waits t seconds of game time, then opens the prompt of the then current
  // count, or reports the stage when all are done.
  void WaitNextMessage(int t);

 private:
  void step(int k);
  fl::Routine waitNextMessage(int t);
};
