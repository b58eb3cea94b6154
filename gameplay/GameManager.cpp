/*
 * Carries the gameplay scene from the cover to its exit. GoForMission must run before an ending
 * makes sense, as it sets up the level and then the mission. GameOver and LevelComplete share two
 * flags, so whichever comes first blocks the other's panels; the panel work itself runs in
 * routines. Progress passes to the next scene through the stored preferences, which the win
 * routine and btn_Next change before anything is loaded.
 */
#include "gameplay/GameManager.h"

#include "core/AdRequests.h"
#include "core/Preferences.h"
#include "core/SceneNames.h"
#include "gameplay/MissionAI.h"
#include "platform/engine/ClassBuilder.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Services.h"
#include "platform/engine/Widgets.h"

fl::Ref<GameManager> GameManager::instance;

void GameManager::awake() { instance = this; }

void GameManager::start() {
  // A scene switch keeps the time scale and the audio pause of the level
  // that was left: this scene starts running and audible.
  time().setTimeScale(1);
  // levelCompleteRoutine sets this pause after a win, and btn_Next and btn_Replay leave it set.
  services().audioPaused = false;
  if (!levelManager) levelManager = findObjectOfType<LevelManager>();
  FadeInOut(static_cast<float>(kCoverSeconds));
}

void GameManager::FadeInOut(float duration) {
  fl::GameObject& cover = *pnPleaseWait;
  cover.setActive(true);
  // The cover stays up for the whole duration and is switched off only when the fade completes:
  // from start, 3 s plus 0.5 s.
  after(duration, [this] {
    tweenAlpha(pnPleaseWait->requireComponent<fl::Image>(), 0, kCoverFadeSeconds).onComplete([this] {
      pnPleaseWait->setActive(false);
    });
  });
}

void GameManager::GoForMission() {
  // The level goes first: a stored level outside the list throws here, so the mission does not
  // start and the mission panel stays.
  levelManager->_Start();
  MissionAI::instance->_Start();
  destroy(pnMission->child(1));
  pnMission->setActive(false);
}

void GameManager::GameOver() {
  if (isOver) return;
  // Set before the isCompleted test, so a loss after a win is logged once but opens no panel and
  // requests no ad.
  isOver = true;
  log().info("Game Over");
  if (isCompleted) return;
  startRoutine("GameOver", gameOverRoutine());
  requestVideoAd();
}

void GameManager::LevelComplete() {
  if (isCompleted) return;
  isCompleted = true;
  log().info("Mission Completed");
  // A win after a loss stops here, so it unlocks nothing: the unlock happens inside
  // levelCompleteRoutine.
  if (isOver) return;
  startRoutine("LevelComplete", levelCompleteRoutine());
  requestVideoAd();
}

fl::Routine GameManager::gameOverRoutine() {
  pnGameOver->setActive(true);
  pnGamePlay->setActive(false);
  // Nothing is awaited, so this co_return is what makes the body a coroutine, as the Routine
  // return type needs.
  co_return;
}

fl::Routine GameManager::levelCompleteRoutine() {
  log().info("Level Complete");
  const int levels = numberOfLevels();
  {
    // With 10 levels, winning level 4 while 4 is the highest unlocked stores 5; winning level 2
    // again, or level 10, stores nothing.
    Preferences prefs = Preferences::Instance(store());
    // Only a win of the highest unlocked level opens the next one.
    if (prefs.Level() == prefs.LevelUnlock() && prefs.LevelUnlock() < levels) prefs.setLevelUnlock(prefs.LevelUnlock() + 1);
  }
  pnGamePlay->setActive(false);
  pnLevelComplete->setActive(true);
  // There is no level after the last one, and a stored number above the count hides the button
  // too.
  if (Preferences::Instance(store()).Level() >= levels) nextButton->setActive(false);
  co_await fl::wait(kAudioPauseDelay);
  services().audioPaused = true;
}

void GameManager::btn_pause() {
  // The zero scale lasts until btn_resume, btn_MainMenu or the next start of this scene sets it
  // back to 1.
  time().setTimeScale(0);
  pnGamePlay->setActive(false);
  pnPause->setActive(true);
  requestVideoAd();
}

void GameManager::btn_resume() {
  time().setTimeScale(1);
  pnGamePlay->setActive(true);
  pnPause->setActive(false);
}

// Only the current level advances here, since the win routine has already stored the unlock. With
// 10 levels, 3 becomes 4 and 10 stays 10.
void GameManager::btn_Next() {
  Preferences prefs = Preferences::Instance(store());
  // Never past the last level, so the loading screen always finds one.
  if (prefs.Level() < numberOfLevels()) prefs.setLevel(prefs.Level() + 1);
  scenes().load(sceneNames::LoadingScene);
}

// The stored level is left alone, which is all that separates a replay from btn_Next.
void GameManager::btn_Replay() { scenes().load(sceneNames::LoadingScene); }

void GameManager::btn_MainMenu() {
  log().info("aa gya");
  // The scale outlives a scene switch, so a menu reached from the pause panel would otherwise
  // inherit 0.
  time().setTimeScale(1);
  startRoutine("MainMenu", menuRoutine());
  // Asked for after the switch was requested, before it takes effect.
  requestVideoAd();
}

fl::Routine GameManager::menuRoutine() {
  log().info("dsfgg");
  scenes().load(sceneNames::MainMenu);
  co_await fl::wait(kMenuSwitchWait);
}

void GameManager::btn_morePine() {}

// The helper is built anew from the two panel references on each call, so these four handlers
// share only the panels themselves.
void GameManager::SettingOn() { settingsPanels().open(); }
void GameManager::SetingBack() { settingsPanels().back(); }
void GameManager::CustomizationOn() { settingsPanels().customize(); }
void GameManager::CustomizationSave() { settingsPanels().save(); }

void GameManager::SoundOn() { Music->setActive(true); }
void GameManager::SoundOff() { Music->setActive(false); }
void GameManager::ExitGame() { services().quit(); }

// Levels count from 1, so the length of the list is also the highest level number.
int GameManager::numberOfLevels() const { return static_cast<int>(levelManager->Levels.size()); }

void GameManager::requestVideoAd() {
  // Without the ad mediator in this run the request is skipped.
  if (AdRequests* ads = AdRequests::live()) ads->showVideo();
}

FL_CLASS(GameManager, "GameManager") {
  c.classField("instance", &GameManager::instance)
      .field("pnGamePlay", &GameManager::pnGamePlay)
      .field("pnPause", &GameManager::pnPause)
      .field("pnGameOver", &GameManager::pnGameOver)
      .field("pnLevelComplete", &GameManager::pnLevelComplete)
      .field("nextButton", &GameManager::nextButton)
      .field("pnPleaseWait", &GameManager::pnPleaseWait)
      .field("pnMission", &GameManager::pnMission)
      .field("levelManager", &GameManager::levelManager)
      .field("Music", &GameManager::Music)
      .field("settingPanel", &GameManager::settingPanel)
      .field("customizationPanel", &GameManager::customizationPanel)
      .field("isOver", &GameManager::isOver)
      .field("isCompleted", &GameManager::isCompleted);
  // Scene bindings call these methods by the quoted names, so the spelling must stay, SetingBack
  // included.
  c.op("GameOver", &GameManager::GameOver)
      .op("LevelComplete", &GameManager::LevelComplete)
      .op("FadeInOut", &GameManager::FadeInOut)
      .op("GoForMission", &GameManager::GoForMission)
      .op("btn_pause", &GameManager::btn_pause)
      .op("btn_resume", &GameManager::btn_resume)
      .op("btn_Next", &GameManager::btn_Next)
      .op("btn_Replay", &GameManager::btn_Replay)
      .op("btn_MainMenu", &GameManager::btn_MainMenu)
      .op("btn_morePine", &GameManager::btn_morePine)
      .op("SettingOn", &GameManager::SettingOn)
      .op("SetingBack", &GameManager::SetingBack)
      .op("CustomizationOn", &GameManager::CustomizationOn)
      .op("CustomizationSave", &GameManager::CustomizationSave)
      .op("SoundOn", &GameManager::SoundOn)
      .op("SoundOff", &GameManager::SoundOff)
      .op("ExitGame", &GameManager::ExitGame);
  c.resetStatics([] { GameManager::instance.reset(); });
}
