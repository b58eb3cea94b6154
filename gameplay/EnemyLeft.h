// The enemies-left label, and the mission step reported in the first frame
// with no enemy body left. The label follows the kill count (lowered by the
// enemy hook); the step follows the objects tagged "Flesh": the two are
// independent.
#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Widgets.h"

class EnemyLeft : public fl::Behaviour {
 public:
  static fl::Ref<EnemyLeft> instance;  // set at creation

  int enterTotalEnimes = 0;
  int myenemiesleft = 0;
  fl::Ref<fl::Text> finalEnemyShowText;
  std::vector<fl::Ref<fl::GameObject>> enemies;  // active "Flesh" objects of the latest frame
  int enemiesLeft = 0;
  bool once = true;

  void awake() override;
  void start() override;
  void update() override;
};
