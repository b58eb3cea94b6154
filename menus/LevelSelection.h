// The level-selection screen: level buttons pressable up to the highest
// unlocked level, the chosen level's mission panel and cover, and the play
// and back controls, each leaving after a short wait.
#pragma once

#include <array>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Widgets.h"

class LevelSelection : public fl::Behaviour {
 public:
  static constexpr int kPanels = 40;  // mission panels and covers, levels 1 to 40

  std::vector<fl::Ref<fl::Button>> levels;  // levels[i]: level i+1; each has a "lock" child with an image
  fl::Sprite lockSprite;
  bool multipleLocks = false;
  std::vector<fl::Sprite> multipleLockSprite;  // per button, when multipleLocks
  fl::Ref<fl::GameObject> startmission;        // carries the play control and an Animation
  int mylevelselect = 0;
  // Registered one by one as mission1..mission40 and Cover1..Cover40.
  std::array<fl::Ref<fl::GameObject>, kPanels> mission;
  std::array<fl::Ref<fl::GameObject>, kPanels> Cover;

  // Shows the busy indicator in its large style; needs no screen.
  static void startDialog(fl::Engine& engine);

  void start() override;
  void update() override;

  void btnSelectLevel(int levelNum);
  void playbutton();
  void btn_back();

 private:
  fl::Routine LoadLoading();
  fl::Routine Backtomenu();
};
