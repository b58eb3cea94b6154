/*
 * Starts the played mission and moves it towards its end. _Start picks one set-up method by the
 * mission field; that method shows and hides scene objects, partly through timers, and has the
 * level manager place the player. MissionDone takes the report that a stage is finished, from the
 * tutorial for example. Missions 3 and 4 share nextStage, which uses currentEnemyCount as the
 * index into their list, so their set-up has to run before the first report.
 */
#include "gameplay/MissionAI.h"

#include "gameplay/GameManager.h"
#include "gameplay/LevelManager.h"
#include "gameplay/SaturatingCount.h"
#include "platform/engine/ClassBuilder.h"
#include "platform/kits/vehicle/CarCamera.h"

FL_ENUM_NAMES(Mission, "Mission1", "Mission2", "Mission3", "Mission4", "Mission5", "Mission6", "Mission7", "Mission8",
              "Mission9", "Mission10");

fl::Ref<MissionAI> MissionAI::instance;

void MissionAI::awake() { instance = this; }

void MissionAI::LateActiveObject(fl::Ref<fl::GameObject> gb, float delay) {
  // The reference is captured by value because the timer fires after this call has returned and
  // its parameters are gone.
  after(delay, [gb] { gb->setActive(true); });
}

void MissionAI::LateDeActiveObject(fl::Ref<fl::GameObject> gb, float delay) {
  after(delay, [gb] { gb->setActive(false); });
}

LevelManager& MissionAI::levelManager() {
  LevelManager* lm = findObjectOfType<LevelManager>();
  if (!lm) throw fl::MissingReference("no active LevelManager in the scene");
  return *lm;
}

void MissionAI::_Start() {
  switch (mission) {
    case Mission::Mission1: return startMission1();
    case Mission::Mission2: return startMission2();
    case Mission::Mission3: return startMission3();
    case Mission::Mission4: return startMission4();
    default: return;
  }
}

// The panels go dark at once and the briefing leaves at 12 s. At 20 s the panels, the player
// object and the level manager's placement come due and the start animation goes off; the enemies
// follow at 21 s, one second into play.
void MissionAI::startMission1() {
  cfPanel->setActive(false);
  gpPanel->setActive(false);
  LateDeActiveObject(msnBriefingPn, kBriefingHidden);
  LateActiveObject(cfPanel, kPlayBegins);
  LateActiveObject(gpPanel, kPlayBegins);
  LateActiveObject(player, kPlayBegins);
  LateDeActiveObject(startAnimationMsn1, kPlayBegins);
  LateActiveObject(enemiesMsn1, kEnemiesMsn1Shown);
  after(kPlayBegins, [this] { levelManager().ActivePlayer(); });
}

void MissionAI::startMission2() {
  cfPanel->setActive(true);
  gpPanel->setActive(true);
  levelManager().ActivePlayer();
  LateActiveObject(enemiesMsn2, kEnemiesDelay);
}

void MissionAI::startMission3() {
  carControlBtn->setActive(true);
  gunControlBtn->setActive(false);
  carCamera->setActive(true);
  // Here the enemy counters count objectives: with three of them the total is 3, and the current
  // one runs 0, 1, 2 and reaches 3 when the mission is won.
  totalEnemyCount = static_cast<int>(objectives.size());
  currentEnemyCount = 0;
  for (auto& o : objectives) o->setActive(false);
  fl::at(objectives, 0, "objectives")->setActive(true);
  LevelManager& lm = levelManager();
  lm.ActivePlayerCar();
  lm.ActivePlayer();
  auto& camera = carCamera->requireComponent<fl::kits::CarCamera>();
  // The tag is looked up after both placements, since they bring the player into the scene, and
  // the target is set before TakeTarget is called.
  camera.targetCar = findWithTag("Player");
  camera.TakeTarget();
}

void MissionAI::startMission4() {
  cfPanel->setActive(true);
  gpPanel->setActive(true);
  totalEnemyCount = static_cast<int>(enemies.size());
  currentEnemyCount = 0;
  levelManager().ActivePlayer();
  LateActiveObject(fl::at(enemies, 0, "enemies"), kEnemiesDelay);
}

void MissionAI::MissionDone() {
  switch (mission) {
    case Mission::Mission1: return mission1Done();
    case Mission::Mission2: return mission2Done();
    case Mission::Mission3: return nextStage(objectives);
    case Mission::Mission4: return nextStage(enemies);
    default: return;
  }
}

// Counted from the report, the gate starts to rise at 8 s and takes 5 s, so it is up at 13 s, one
// second before the level completes at 14 s.
void MissionAI::mission1Done() {
  log().info("Mission 1 Done");
  cfPanel->setActive(false);
  gpPanel->setActive(false);
  completeAnimationMsn1->setActive(true);
  after(kGateDelay, [this] { tweenLocalY(*gate, kGateHeight, kGateRise).ease(fl::Ease::Linear); });
  startRoutine("completeAfter", completeAfter(kMsn1CompleteAfter));
}

fl::Routine MissionAI::completeAfter(float seconds) {
  co_await fl::wait(seconds);
  GameManager::instance->LevelComplete();
}

void MissionAI::mission2Done() {
  log().info("Mission 2 Done");
  // k is the count before this report: 0 shows the completion object, 1 completes the level, and
  // later reports only raise the count.
  const int k = msnDoneCount;
  msnDoneCount = counting::up(msnDoneCount);
  if (k == 0) completeMsn2->setActive(true);
  else if (k == 1) GameManager::instance->LevelComplete();
}

void MissionAI::nextStage(std::vector<fl::Ref<fl::GameObject>>& stages) {
  // Reports after the last stage change nothing.
  if (currentEnemyCount >= totalEnemyCount) return;
  // With two stages, the first report closes entry 0 and opens entry 1; the second closes entry 1,
  // raises the index to 2 and completes the level.
  fl::at(stages, currentEnemyCount, "stages")->setActive(false);
  currentEnemyCount = counting::up(currentEnemyCount);
  if (currentEnemyCount < totalEnemyCount) fl::at(stages, currentEnemyCount, "stages")->setActive(true);
  else GameManager::instance->LevelComplete();
}

FL_CLASS(MissionAI, "MissionAI") {
  c.classField("instance", &MissionAI::instance)
      .field("mission", &MissionAI::mission)
      .field("player", &MissionAI::player)
      .field("cfPanel", &MissionAI::cfPanel)
      .field("gpPanel", &MissionAI::gpPanel)
      .field("msnBriefingPn", &MissionAI::msnBriefingPn)
      .field("startAnimationMsn1", &MissionAI::startAnimationMsn1)
      .field("completeAnimationMsn1", &MissionAI::completeAnimationMsn1)
      .field("gate", &MissionAI::gate)
      .field("enemiesMsn1", &MissionAI::enemiesMsn1)
      .field("completeMsn2", &MissionAI::completeMsn2)
      .field("enemiesMsn2", &MissionAI::enemiesMsn2)
      .field("gunControlBtn", &MissionAI::gunControlBtn)
      .field("carControlBtn", &MissionAI::carControlBtn)
      .field("carCamera", &MissionAI::carCamera)
      .field("objectives", &MissionAI::objectives)
      .field("enemies", &MissionAI::enemies)
      .field("totalEnemyCount", &MissionAI::totalEnemyCount)
      .field("currentEnemyCount", &MissionAI::currentEnemyCount)
      .field("msnDoneCount", &MissionAI::msnDoneCount);
  c.op("_Start", &MissionAI::_Start)
      .op("MissionDone", &MissionAI::MissionDone)
      .op("LateActiveObject", &MissionAI::LateActiveObject)
      .op("LateDeActiveObject", &MissionAI::LateDeActiveObject);
  c.resetStatics([] { MissionAI::instance.reset(); });
}
