/*
 * Runs the autopilot one frame at a time by choosing between a menu pilot and a game pilot from
 * the current scene. The caller repeats beforeFrame, the engine's frame and afterFrame until
 * beforeFrame is false, then calls finish. A win count that reaches the target sets done_, and any
 * other ending leaves its reason in why_.
 */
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

// Members are built in declaration order: log, fingers and controls come first because the watch
// and the pilots below are handed them, and they are destroyed last.
struct Autoplay::Parts {
  Parts(Engine& engine, const PlayRules& rules, std::ostream& out)
      : log(out, engine.time()),
        fingers(engine),
        controls(engine),
        watch(engine, log),
        menus(engine, fingers, log),
        game(engine, fingers, controls, log, rules) {}
  EventLog log;
  Fingers fingers;
  ControlFeed controls;
  GameWatch watch;
  MenuPilot menus;
  GamePilot game;
};

Autoplay::Autoplay(Engine& engine, const PlayRules& rules, std::ostream& out)
    : engine_(engine), rules_(rules), parts_(std::make_unique<Parts>(engine, rules, out)) {
  // Comes before the first beforeFrame, which picks its pilot by the scene the watch reports.
  parts_->watch.frame(nullptr, false);  // the first scene
  parts_->menus.enter();
}

Autoplay::~Autoplay() = default;

bool Autoplay::beforeFrame() {
  // Once over, the run stays over; a reason set in afterFrame takes effect here.
  if (!why_.empty() || done_) return false;
  const std::string& scene = parts_->watch.scene();
  playing_ = scene == sceneNames::GamePlay;
  // The menus are asked for the level after the last one won: with 2 won, level 3.
  if (playing_ ? !parts_->game.frame(parts_->watch.outcome(), why_)
               : !parts_->menus.frame(scene, parts_->game.won() + 1, why_))
    return false;
  // Checked after the pilot's move, since game.frame is where a win is counted.
  if (parts_->game.won() >= rules_.levels) {
    done_ = true;
    return false;
  }
  return true;
}

void Autoplay::afterFrame() {
  ++frames_;
  const LevelPilot& pilot = parts_->game.pilot();
  // playing_ still holds the scene as it was before the frame, so a scan is passed on only if the
  // game pilot had the turn.
  parts_->watch.frame(playing_ ? pilot.scan() : nullptr, playing_ && pilot.scanFresh());
  if (parts_->watch.sceneChanged()) {
    parts_->menus.enter();
    if (parts_->watch.scene() == sceneNames::GamePlay) parts_->game.enter(parts_->watch.level());
  }
  // For 3 levels the time limit is 3600 * 3 = 10800 seconds.
  if (engine_.services().quitRequested()) why_ = "the game was quit";
  else if (engine_.time().unscaledTime > kSecondsPerLevel * rules_.levels) why_ = "out of time";
}

AutoplayResult Autoplay::finish(const std::string& stoppedBecause) {
  // The caller's reason is used only when the run has none of its own and is short of its target.
  if (why_.empty() && !done_ && parts_->game.won() < rules_.levels) why_ = stoppedBecause;
  AutoplayResult result;
  result.frames = frames_;
  result.levelsWon = parts_->game.won();
  result.replays = parts_->game.replays();
  result.won = result.levelsWon >= rules_.levels;
  result.reason = why_;
  char line[160];
  if (result.won)
    std::snprintf(line, sizeof line, "autopilot: won levels 1 to %d, %d replays, %lld frames", rules_.levels,
                  result.replays, result.frames);
  else
    std::snprintf(line, sizeof line, "autopilot: stopped after winning %d of %d levels: ", result.levelsWon,
                  rules_.levels);
  // The reason is joined outside the fixed buffer, so a long one is not cut.
  parts_->log.say(std::string(line) + (result.won ? "" : why_));
  return result;
}

AutoplayResult runAutoplay(Engine& engine, const PlayRules& rules, double frameSeconds, std::ostream& out) {
  Autoplay play(engine, rules, out);
  while (play.beforeFrame()) {
    engine.runFrame(frameSeconds);
    play.afterFrame();
  }
  return play.finish();
}

}  // namespace fl::app::autopilot
