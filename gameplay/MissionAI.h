// The mission of the level being played: what is shown and hidden when it
// begins, in which order its objectives or enemy groups come, and when the
// level counts as complete. The only behaviour that declares a level won.
#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"

class LevelManager;

// Only Mission1 to Mission4 have behaviour; the others start and end nothing.
enum class Mission { Mission1, Mission2, Mission3, Mission4, Mission5, Mission6, Mission7, Mission8, Mission9, Mission10 };

class MissionAI : public fl::Behaviour {
 public:
  // The most recently created one: only the played level's may become active.
  static fl::Ref<MissionAI> instance;

  Mission mission = Mission::Mission1;
  fl::Ref<fl::GameObject> player;
  fl::Ref<fl::GameObject> cfPanel;
  fl::Ref<fl::GameObject> gpPanel;
  fl::Ref<fl::GameObject> msnBriefingPn;
  fl::Ref<fl::GameObject> startAnimationMsn1;
  fl::Ref<fl::GameObject> completeAnimationMsn1;
  fl::Ref<fl::GameObject> gate;
  fl::Ref<fl::GameObject> enemiesMsn1;
  fl::Ref<fl::GameObject> completeMsn2;
  fl::Ref<fl::GameObject> enemiesMsn2;
  fl::Ref<fl::GameObject> gunControlBtn;
  fl::Ref<fl::GameObject> carControlBtn;
  fl::Ref<fl::GameObject> carCamera;
  std::vector<fl::Ref<fl::GameObject>> objectives;
  std::vector<fl::Ref<fl::GameObject>> enemies;

  int totalEnemyCount = 0;
  int currentEnemyCount = 0;
  int msnDoneCount = 0;

  // Mission1 timings, seconds from the start or from the done report.
  static constexpr float kBriefingHidden = 12, kPlayBegins = 20, kEnemiesMsn1Shown = 21;
  static constexpr float kGateDelay = 8, kGateRise = 5, kGateHeight = 18.55f, kMsn1CompleteAfter = 14;
  // Mission2 and Mission4: enemies appear this long after the start.
  static constexpr float kEnemiesDelay = 1;

  void awake() override;

  void _Start();
  void MissionDone();
  // One-shot timers on the scaled clock; they cannot be cancelled.
  void LateActiveObject(fl::Ref<fl::GameObject> gb, float delay);
  void LateDeActiveObject(fl::Ref<fl::GameObject> gb, float delay);

 private:
  LevelManager& levelManager();
  void startMission1();
  void startMission2();
  void startMission3();
  void startMission4();
  void mission1Done();
  void mission2Done();
  void nextStage(std::vector<fl::Ref<fl::GameObject>>& stages);
  fl::Routine completeAfter(float seconds);
};
