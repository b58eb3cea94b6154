// What happened, told as it happens: the autopilot reads the game's state
// after every frame (never writes it) and reports each change a player
// would notice: a new scene, a kill, coins, a pickup, a finished mission
// stage or tutorial prompt, the end of the level, a level unlocked.
#pragma once

#include <string>
#include <vector>

#include "app/autopilot/EventLog.h"
#include "app/autopilot/LevelScan.h"
#include "gameplay/Tutorial.h"
#include "platform/engine/Engine.h"
#include "platform/kits/shooter/ShooterPlayer.h"

namespace fl::app::autopilot {

enum class Outcome { None, Won, Lost };

class GameWatch {
 public:
  GameWatch(Engine& engine, EventLog& log);

  // After each frame. `scan` is the pilot's latest look at the level (null
  // outside play); `fresh` says it was taken before this frame.
  void frame(const LevelScan* scan, bool fresh);

  const std::string& scene() const { return scene_; }
  bool sceneChanged() const { return sceneChanged_; }
  int level() const { return level_; }  // the level being played, 0 outside play
  Outcome outcome() const { return outcome_; }
  int unlocked() const { return unlocked_; }

 private:
  void enterScene();
  void watchPlay(const LevelScan* scan, bool fresh);
  void watchPickups(const LevelScan* scan, bool fresh);
  void watchStages();

  Engine& engine_;
  EventLog& log_;
  std::string scene_;
  bool sceneChanged_ = false;
  uint64_t switches_ = ~0ull;
  int level_ = 0;
  int coins_ = 0;
  int unlocked_ = 0;
  int kills_ = 0;
  int soldiers_ = 0;  // in the played level
  int stage_ = 0;
  int tutorial_ = 0;
  float health_ = 0;
  Outcome outcome_ = Outcome::None;
  std::vector<Ref<GameObject>> coinPickups_, medkits_;
  Ref<kits::ShooterPlayer> player_;
  Ref<Tutorial> tutorialRef_;
};

}  // namespace fl::app::autopilot
