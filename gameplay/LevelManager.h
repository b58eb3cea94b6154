// Level set-up: every level of the game sits in the one gameplay scene under
// its own root, inactive until needed. This switches the chosen level's root
// on and, when the mission asks, places a copy of the player (or the car) on
// the level's spawn point, marks the bought weapons as owned and adds the
// minimap.
#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Template.h"

class LevelManager : public fl::Behaviour {
 public:
  std::vector<fl::Ref<fl::GameObject>> Levels;  // entry i is level i+1
  fl::TemplateRef Player;
  fl::TemplateRef PlayerCar;
  fl::TemplateRef miniMap;
  bool respawnPlayer = true;
  std::vector<fl::Ref<fl::GameObject>> playerSpawns;  // entry i is level i+1
  int curLevel = 0;
  bool testLevel = false;
  int testLevelNum = 1;
  bool isPlayerCar = false;
  // The shop's weapons, found under the placed player's gun parent.
  fl::Ref<fl::GameObject> Ak47, ShotGun, M416, Mp5, Sniper;

  void _Start();
  void ActivePlayer();
  void ActivePlayerCar();
  // Steps of ActivePlayer, public only so that the driver can reach them.
  void FindGun(fl::Ref<fl::GameObject> gunParent);
  void SetGun();
};
