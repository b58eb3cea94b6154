// One level of the real gameplay scene, played headless from its briefing:
// the stored level is set, "GamePlay" is loaded from scenes/, the cover is
// waited out and the briefing's Accept is pressed, as a player would.
#pragma once

#include <string>
#include <vector>

#include "gameplay/GameManager.h"
#include "gameplay/LevelManager.h"
#include "gameplay/MissionAI.h"
#include "tests/gameplay/GameplayRig.h"

namespace gameplay_test {

class LevelRun {
 public:
  explicit LevelRun(int level);

  // Accepts the briefing (after the 3.5 s cover), starting the mission.
  void accept();
  fl::GameObject& byId(std::string_view id);
  bool shown(std::string_view id) { return byId(id).activeInHierarchy(); }
  void press(std::string_view id);

  LevelManager& levels();
  fl::GameObject& root();  // this level's root
  MissionAI& mission();    // this level's mission
  GameManager& manager() { return *GameManager::instance; }
  // The placed player or car; null until the mission has placed it.
  fl::GameObject* player() { return t->findWithTag("Player"); }
  // Advances until the mission has placed the player (Mission1: 20 s).
  fl::GameObject& waitForPlayer();
  // Puts the body at a point and runs frames until a physics step has seen it.
  void put(fl::GameObject& body, fl::Vec3 at);

  const int level;
  TestEngine t;
};

// How many levels the real gameplay scene holds (its LevelManager's list),
// read once per test program.
int levelCount();

}  // namespace gameplay_test
