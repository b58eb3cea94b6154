// The generated level-selection screen: it writes the level buttons' labels
// itself ("LOCKED" or the level number) and shows one large play button whose
// caption names the chosen level.
#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Widgets.h"

class LeveSelectionNew : public fl::Behaviour {
 public:
  std::vector<fl::Ref<fl::Button>> levels;  // levels[i]: level i+1; child 0 holds its label
  fl::Ref<fl::Button> waddaBtn;             // children "lock", "text", and the side bars at index 2
  fl::Ref<fl::Image> waddaLock;             // found at scene start
  fl::Ref<fl::Text> waddaBtnText;           // found at scene start
  fl::Ref<fl::GameObject> waddaBtnSideBars; // found at scene start

  static constexpr fl::Color kLockedColour = fl::Color::red();
  static constexpr fl::Color kUnlockedColour = fl::Color::rgb255(251, 182, 43);
  static constexpr float kLockedLabelScale = 0.8f;

  void start() override;

  void OnSelectLevel(int n);
  void GoMission();
  void BackToMenu();

 private:
  void AddLevelNo();
};
