#include "app/windowmode/WindowMode.h"

#include <iostream>
#include <memory>
#include <tuple>

#include "app/autopilot/Autopilot.h"
#include "app/driver/DriverSession.h"
#include "app/window/Window.h"

namespace fl::app {

int runWindowMode(Engine& engine, const Options& options) {
  window::WindowOptions w;
  w.screenshotPath = options.screenshot;
  w.screenshotAfterSeconds = options.after.value_or(0);
  w.driveScript = options.driveScript;
  if (options.windowSize) std::tie(w.width, w.height) = *options.windowSize;
  // Screenshots and scripted runs want the same frames every time.
  if (!options.screenshot.empty() || !options.driveScript.empty() || options.fpsReport) w.fixedDt = options.frameSeconds;
  // A picture needs no sound (and no sound card).
  w.audio = options.screenshot.empty();
  DriverSession session(engine, options.frameSeconds);
  w.driveCommand = [&session](const std::string& line) { session.handleLine(line); };
  // The autopilot at the controls, for a person to watch: frames of the
  // autopilot's own length, at the game's speed.
  std::unique_ptr<autopilot::Autoplay> play;
  if (options.autoplayLevels) {
    autopilot::PlayRules rules;
    rules.levels = *options.autoplayLevels;
    play = std::make_unique<autopilot::Autoplay>(engine, rules, std::cout);
    w.fixedDt = options.frameSeconds;
    w.paceFixedFrames = !options.fpsReport && options.screenshot.empty();
    w.beforeFrame = [&play](Engine&) { return play->beforeFrame(); };
    w.afterFrame = [&play](Engine&) { play->afterFrame(); };
  }
  int code = options.fpsReport ? window::runFpsReport(engine, w, {}, std::cout) : window::runWindow(engine, w, std::cerr);
  if (play && code == window::window_exit::Clean && !play->finish().won) return exit_code::NotWon;
  switch (code) {
    case window::window_exit::Clean: return exit_code::Clean;
    case window::window_exit::BadOptions: return exit_code::BadCommandLine;
    default: return exit_code::BootFailed;
  }
}

}  // namespace fl::app
