/*
 * Compares the store and the game's shared objects with the values remembered from the frame
 * before, and logs the differences. A scene change is handled first because it sets new starting
 * values; the play's own watchers run next, and the plain coin and unlock comparisons come last.
 * They share coins_: whichever watcher explains a change of balance brings it up to date, so the
 * final comparison speaks only of the rest.
 */
#include "app/autopilot/GameWatch.h"

#include <algorithm>
#include <cmath>

#include "app/autopilot/PlayerBody.h"
#include "app/autopilot/TutorialCoach.h"
#include "core/SceneNames.h"
#include "core/StoreKeys.h"
#include "gameplay/Tutorial.h"
#include "gameplay/GameManager.h"
#include "gameplay/MissionAI.h"
#include "gameplay/Statistics.h"
#include "gameplay/Timers.h"
#include "platform/engine/SceneManager.h"
#include "platform/store/Store.h"

namespace fl::app::autopilot {

namespace {

// Stages a mission has and has done, read from the played level's mission.
std::pair<int, int> stagesOf(const MissionAI& m) {
  // Counters are cut to the stage total, so a game counter that runs past it gives 2 of 2 and not
  // 3 of 2. Mission 1 has a single stage, done once its animation object is active; a mission
  // outside the four has none, and watchStages() then logs nothing.
  switch (m.mission) {
    case Mission::Mission1:
      return {m.completeAnimationMsn1.valid() && m.completeAnimationMsn1->activeSelf() ? 1 : 0, 1};
    case Mission::Mission2: return {std::min(m.msnDoneCount, 2), 2};
    case Mission::Mission3:
      return {std::clamp(m.currentEnemyCount, 0, static_cast<int>(m.objectives.size())), static_cast<int>(m.objectives.size())};
    case Mission::Mission4:
      return {std::clamp(m.currentEnemyCount, 0, static_cast<int>(m.enemies.size())), static_cast<int>(m.enemies.size())};
    default: return {0, 0};
  }
}

bool gone(const Ref<GameObject>& r) { return !r.valid() || r->destroyed(); }

}  // namespace

GameWatch::GameWatch(Engine& engine, EventLog& log) : engine_(engine), log_(log) {
  unlocked_ = engine_.store().getInt(keys::LevelUnlock, 1);
}

void GameWatch::enterScene() {
  scene_ = engine_.scenes().activeScene();
  switches_ = engine_.scenes().switchCount();
  sceneChanged_ = true;
  log_.say("scene " + scene_);
  level_ = 0;
  outcome_ = Outcome::None;
  coinPickups_.clear();
  medkits_.clear();
  if (scene_ != sceneNames::GamePlay) return;
  level_ = engine_.store().getInt(keys::Level, 1);
  coins_ = engine_.store().getInt(keys::Score, 0);
  kills_ = stage_ = tutorial_ = soldiers_ = 0;
  health_ = 0;
}

void GameWatch::frame(const LevelScan* scan, bool fresh) {
  sceneChanged_ = false;
  // The switch count catches a reload of the same scene, such as a replay, where the name stays as
  // it was. switches_ starts with all bits set, so the first frame enters its scene too.
  if (engine_.scenes().switchCount() != switches_ || engine_.scenes().activeScene() != scene_) enterScene();

  const int coins = engine_.store().getInt(keys::Score, 0);
  // Runs before the balance is compared, since kills and pickups bring coins_ up to date and their
  // coins would otherwise be logged twice.
  if (level_ > 0) watchPlay(scan, fresh);
  // Coins that no kill or pickup explains (a rewarded video, a daily reward).
  if (coins != coins_) {
    const int delta = coins - coins_;
    coins_ = coins;
    const std::string text = "coins " + std::string(delta > 0 ? "+" : "") + std::to_string(delta) + ", balance " + std::to_string(coins);
    level_ > 0 ? log_.level(level_, text) : log_.say(text);
  }
  const int unlocked = engine_.store().getInt(keys::LevelUnlock, 1);
  if (unlocked > unlocked_) log_.say("unlock level " + std::to_string(unlocked));
  unlocked_ = unlocked;
}

void GameWatch::watchPlay(const LevelScan* scan, bool fresh) {
  // Looked up again only with a fresh scan: a search costs a pass over the scene.
  if (fresh) {
    PlayerBody body = PlayerBody::find(engine_);
    player_ = body.shooter;
    if (scan && scan->tutorial.valid()) tutorialRef_ = scan->tutorial;
  }
  // Bodies are cleared away after a while: the level's number is the most seen.
  if (scan) soldiers_ = std::max(soldiers_, scan->soldiersInLevel);
  if (Statistics* s = Statistics::instance.get(); s && s->KillEnemyCount != kills_) {
    kills_ = s->KillEnemyCount;
    coins_ = engine_.store().getInt(keys::Score, 0);
    // Never below the kills: with 5 soldiers seen and 6 kills the line reads 6/6.
    const int total = std::max(soldiers_, kills_);
    log_.level(level_, "kill (" + std::to_string(kills_) + "/" + std::to_string(total) + "), coins " + std::to_string(coins_));
  }
  watchPickups(scan, fresh);
  watchStages();
  if (outcome_ != Outcome::None) return;
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;
  // The first of the two decides, as the game manager has it.
  if (gm->isCompleted && !gm->isOver) {
    outcome_ = Outcome::Won;
    log_.level(level_, "level complete");
  } else if (gm->isOver && !gm->isCompleted) {
    outcome_ = Outcome::Lost;
    std::string why;
    // A player at 1 hit point or less counts as killed, and that is tried before the clock; when
    // neither holds, the line gives no reason.
    if (const kits::ShooterPlayer* p = player_.get(); p && p->hitPoints <= 1) why = " (killed)";
    else if (Timers* t = engine_.findObjectOfType<Timers>(); t && t->timess < 0) why = " (time ran out)";
    log_.level(level_, "game over" + why);
  }
}

void GameWatch::watchPickups(const LevelScan* scan, bool fresh) {
  const kits::ShooterPlayer* player = player_.get();
  const float health = player ? player->hitPoints : health_;
  for (const Ref<GameObject>& c : coinPickups_)
    if (gone(c)) {
      coins_ = engine_.store().getInt(keys::Score, 0);
      log_.level(level_, "pickup coins, balance " + std::to_string(coins_));
    }
  for (const Ref<GameObject>& m : medkits_)
    if (gone(m))
      log_.level(level_, "pickup medkit, health " + std::to_string(static_cast<int>(std::lround(health_))) + " -> " +
                             std::to_string(static_cast<int>(std::lround(health))));
  // Dropped once told, so that between scans a missing pickup is logged a single time.
  std::erase_if(coinPickups_, gone);
  std::erase_if(medkits_, gone);
  // Stored only after the medkit lines, which need the health from the frame before as their
  // left-hand figure.
  health_ = health;
  if (!scan || !fresh) return;
  coinPickups_.clear();
  medkits_.clear();
  // Taken before the frame: a pickup taken in it is gone already.
  for (const Volume& v : scan->coins)
    if (!gone(v.object)) coinPickups_.push_back(v.object);
  for (const Volume& v : scan->medkits)
    if (!gone(v.object)) medkits_.push_back(v.object);
}

void GameWatch::watchStages() {
  if (const Tutorial* t = tutorialRef_.get()) {
    // Catches up step by step: a jump of the count from 1 to 3 logs prompts 2 and 3. Step names
    // are looked up from zero, hence the minus one.
    while (tutorial_ < std::min(t->count, static_cast<int>(Tutorial::kSteps))) {
      ++tutorial_;
      log_.level(level_, "tutorial " + std::to_string(tutorial_) + "/" + std::to_string(Tutorial::kSteps) + " done (" +
                             std::string(tutorialStep(tutorial_ - 1)) + ")");
    }
  }
  MissionAI* m = MissionAI::instance.get();
  if (!m) return;
  auto [done, total] = stagesOf(*m);
  // stage_ only climbs during a play, so a mission counter that falls back and rises again doesn't
  // log the same stage twice.
  while (stage_ < done) {
    ++stage_;
    log_.level(level_, "stage done (" + std::to_string(stage_) + "/" + std::to_string(total) + ")");
  }
}

}  // namespace fl::app::autopilot
