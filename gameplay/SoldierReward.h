// What the game adds to each enemy soldier: the coin label that follows the
// balance, and, in the first frame the soldier is dead, the smoke, the
// dropped weapon, the kill count, the minimap icon, the enemies-left count
// and 100 to 199 coins. Its steps run on the shooter kit's damage component
// of the same object (when it starts, and every frame right after its own
// ragdoll handling); switching that component off after the reward makes
// the reward happen once per soldier.
#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Template.h"
#include "platform/engine/Widgets.h"

namespace fl::kits {
class SoldierDamage;
}

class SoldierReward : public fl::Behaviour {
 public:
  fl::Ref<fl::GameObject> Enemy;  // the soldier's own object
  std::vector<fl::Ref<fl::GameObject>> scoreobjects;
  int curentindex = 0;
  int score = 0;
  int currentscore = 0;
  fl::Ref<fl::Text> textScore;
  fl::TemplateRef fXSmoke;
  fl::TemplateRef PickupGun;

  void awake() override;

  void NewRandomObject();
  void Coinsadd();

 private:
  void showBalance();
  void afterRagdoll(const fl::kits::SoldierDamage& soldier);
  void spawnAbove(const fl::TemplateRef& templ, fl::Vec3 where);
};
