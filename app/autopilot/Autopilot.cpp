#include "app/autopilot/Autopilot.h"

#include <cstdio>

#include "app/autopilot/ControlFeed.h"
#include "app/autopilot/EventLog.h"
#include "app/autopilot/Fingers.h"
#include "app/autopilot/GameWatch.h"
#include "app/autopilot/MenuPilot.h"
#include "core/SceneNames.h"
#include "platform/engine/SceneManager.h"

namespace fl::app::autopilot {

namespace {

// The whole run may take this much game time per level before it is
// called off (a play is given up long before, see PlayRules).
constexpr double kSecondsPerLevel = 3600;

}  // namespace

AutoplayResult runAutoplay(Engine& engine, const PlayRules& rules, double frameSeconds, std::ostream& out) {
  EventLog log(out, engine.time());
  Fingers fingers(engine);
  ControlFeed controls(engine);
  GameWatch watch(engine, log);
  MenuPilot menus(engine, fingers, log);
  GamePilot game(engine, fingers, controls, log, rules);
  AutoplayResult result;
  const double limit = kSecondsPerLevel * rules.levels;

  watch.frame(nullptr, false);  // the first scene
  menus.enter();
  std::string why;
  while (why.empty()) {
    const std::string& scene = watch.scene();
    const bool playing = scene == sceneNames::GamePlay;
    if (playing ? !game.frame(watch.outcome(), why) : !menus.frame(scene, game.won() + 1, why)) break;
    if (game.won() >= rules.levels) break;

    engine.runFrame(frameSeconds);
    ++result.frames;
    const LevelPilot& pilot = game.pilot();
    watch.frame(playing ? pilot.scan() : nullptr, playing && pilot.scanFresh());
    if (watch.sceneChanged()) {
      menus.enter();
      if (watch.scene() == sceneNames::GamePlay) game.enter(watch.level());
    }
    if (engine.services().quitRequested()) why = "the game was quit";
    else if (engine.time().unscaledTime > limit) why = "out of time";
  }

  result.levelsWon = game.won();
  result.replays = game.replays();
  result.won = result.levelsWon >= rules.levels;
  result.reason = why;
  char line[160];
  if (result.won)
    std::snprintf(line, sizeof line, "autopilot: won levels 1 to %d, %d replays, %lld frames", rules.levels,
                  result.replays, result.frames);
  else
    std::snprintf(line, sizeof line, "autopilot: stopped after winning %d of %d levels: ", result.levelsWon,
                  rules.levels);
  log.say(std::string(line) + (result.won ? "" : why));
  return result;
}

}  // namespace fl::app::autopilot
