// Small gameplay scenes for the tests: a game manager with every panel it
// touches, the level set-up scene from fixtures/, and the ad mediator as a
// counter of video requests.
#pragma once

#include <array>
#include <string>

#include "ads/Ads.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelManager.h"
#include "gameplay/MissionAI.h"
#include "gameplay/Statistics.h"
#include "tests/support/TestEngine.h"

namespace gameplay_test {

using fl::test::TestEngine;

struct ManagerPanels {
  fl::GameObject* gamePlay = nullptr;
  fl::GameObject* pause = nullptr;
  fl::GameObject* gameOver = nullptr;
  fl::GameObject* levelComplete = nullptr;
  fl::GameObject* next = nullptr;
  fl::GameObject* pleaseWait = nullptr;
  fl::GameObject* mission = nullptr;
};

// A game manager whose panels are as the real scene starts them (play panel
// and briefing shown, result panels hidden). Created at once; its scene
// start runs in the next frame.
GameManager& addGameManager(TestEngine& t, ManagerPanels& panels, LevelManager* levels);

// A level set-up with n empty level roots (inactive) and no templates.
LevelManager& addLevels(TestEngine& t, int n);

// The real ad mediator, not started, with an all-empty video sequence: every
// video request logs kVideoRequest and asks no network.
Pine_Harbor::Ads& addAdMediator(TestEngine& t);
inline constexpr const char* kVideoRequest = "empty video sequences";

// Loads fixtures/LevelSetup.json: five level roots with spawns, and the
// player, car and minimap templates.
LevelManager& loadLevelSetup(TestEngine& t);

// A mission of the given type on a new object, created at once.
MissionAI& addMission(TestEngine& t, Mission m);

// A Mission4 mission of n stages, begun, whose currentEnemyCount counts the
// steps reported to it (up to n).
MissionAI& addStageCounter(TestEngine& t, int stages);

// The level's counters with their twelve labels, created at once.
struct StatLabels {
  std::array<fl::Text*, 3> scores{}, kills{}, points{}, time{};
};
Statistics& addStatistics(TestEngine& t, StatLabels& labels);

// An object tagged "Player" (the trigger volumes' test for the player).
fl::GameObject& addTaggedPlayer(TestEngine& t, const char* name = "Player");

void storeProgress(TestEngine& t, int level, int levelUnlock);

}  // namespace gameplay_test
