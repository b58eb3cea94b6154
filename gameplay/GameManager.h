// The gameplay scene's manager: the please-wait cover, the start of the
// mission, pause and resume, the one end of the level (whichever of game
// over and level complete comes first), unlocking the next level, and the
// buttons that leave the level. It decides nothing about winning or losing:
// the mission reports success, triggers, the countdown and the player's
// death report failure.
#pragma once

#include "core/SettingsPanels.h"
#include "gameplay/LevelManager.h"
#include "platform/engine/Behaviour.h"

class GameManager : public fl::Behaviour {
 public:
  static fl::Ref<GameManager> instance;  // set at creation, before any scene-start work

  fl::Ref<fl::GameObject> pnGamePlay;
  fl::Ref<fl::GameObject> pnPause;
  fl::Ref<fl::GameObject> pnGameOver;
  fl::Ref<fl::GameObject> pnLevelComplete;
  fl::Ref<fl::GameObject> nextButton;
  fl::Ref<fl::GameObject> pnPleaseWait;  // carries the cover's image
  fl::Ref<fl::GameObject> pnMission;
  fl::Ref<LevelManager> levelManager;  // found in the scene when unset
  fl::Ref<fl::GameObject> Music;       // active = music on
  fl::Ref<fl::GameObject> settingPanel;
  fl::Ref<fl::GameObject> customizationPanel;
  bool isOver = false;
  bool isCompleted = false;

  static constexpr double kCoverSeconds = 3.0;
  static constexpr double kCoverFadeSeconds = 0.5;
  static constexpr double kAudioPauseDelay = 2.0;
  static constexpr double kMenuSwitchWait = 0.3;

  void awake() override;
  void start() override;

  // Reported by other behaviours; only the first of the two starts anything.
  void GameOver();
  void LevelComplete();

  void FadeInOut(float duration);
  void GoForMission();

  void btn_pause();
  void btn_resume();
  void btn_Next();
  void btn_Replay();
  void btn_MainMenu();
  void btn_morePine();
  void SettingOn();
  void SetingBack();
  void CustomizationOn();
  void CustomizationSave();
  void SoundOn();
  void SoundOff();
  void ExitGame();

 private:
  SettingsPanels settingsPanels() const { return {settingPanel, customizationPanel}; }
  int numberOfLevels() const;
  void requestVideoAd();
  fl::Routine gameOverRoutine();
  fl::Routine levelCompleteRoutine();
  fl::Routine menuRoutine();
};
