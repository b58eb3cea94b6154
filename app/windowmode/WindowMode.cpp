#include "app/windowmode/WindowMode.h"

#include <iostream>
#include <memory>
#include <tuple>

#include "app/cli/GameRun.h"
#include "app/autopilot/Autopilot.h"
#include "app/driver/DriverSession.h"
#include "app/driver/SocketDriver.h"
#include "app/replay/Recorder.h"
#include "app/replay/Replayer.h"
#include "app/window/Window.h"

namespace fl::app {

int runWindowMode(Engine& engine, const Options& options, const WindowRunParts& parts) {
  window::WindowOptions w;
  w.screenshotPath = options.screenshot;
  w.screenshotAfterSeconds = options.after.value_or(0);
  w.driveScript = options.driveScript;
  w.notice = unsavedNotice(engine);
  if (options.windowSize) std::tie(w.width, w.height) = *options.windowSize;
  // Screenshots, scripted runs and recordings want the same frames every
  // time: a recording keeps one frame time, not the wall clock's jitter.
  if (!options.screenshot.empty() || !options.driveScript.empty() || options.fpsReport || parts.recorder ||
      parts.replayer)
    w.fixedDt = options.frameSeconds;
  // A picture needs no sound (and no sound card).
  w.audio = options.screenshot.empty();
  DriverSession script(engine, options.frameSeconds);
  w.driveCommand = [&script](const std::string& line) { script.handleLine(line); };
  if (parts.recorder) {
    auto keep = [rec = parts.recorder](const Json& c) { rec->acted(c); };
    script.onActed(keep);
    if (parts.socket) parts.socket->session().onActed(keep);
    w.onAction = [&script](const std::string& line) { script.handleLine(line); };
  }
  // The script's commands and the socket's reach the window's frames and pictures.
  w.onOpen = [&](const window::WindowControls& c) {
    const DriverFrontEnd frontEnd{c.frame, c.screenshot};
    script.setFrontEnd(frontEnd);
    if (parts.socket) parts.socket->session().setFrontEnd(frontEnd);
  };
  // The autopilot at the controls, for a person to watch: frames of the
  // autopilot's own length, at the game's speed.
  std::unique_ptr<autopilot::Autoplay> play;
  if (options.autoplayLevels) {
    autopilot::PlayRules rules;
    rules.levels = *options.autoplayLevels;
    play = std::make_unique<autopilot::Autoplay>(engine, rules, std::cout);
    w.fixedDt = options.frameSeconds;
    w.paceFixedFrames = !options.fpsReport && options.screenshot.empty();
    w.afterFrame = [&play](Engine&) { play->afterFrame(); };
  }
  w.betweenFrames = [&] {
    if (parts.replayer && !parts.replayer->framesLeft()) return false;
    if (parts.socket) {
      parts.socket->betweenFrames();
      if (parts.socket->quitAsked()) return false;
    }
    return !play || play->beforeFrame();
  };
  int code = options.fpsReport ? window::runFpsReport(engine, w, {}, std::cout) : window::runWindow(engine, w, std::cerr);
  if (parts.socket) parts.socket->session().setFrontEnd({});
  if (play && code == window::window_exit::Clean && !play->finish().won) return exit_code::NotWon;
  if (parts.replayer) {
    parts.replayer->finish();
    if (parts.replayer->differs()) {
      std::cerr << "fireline: the replay differs at " << parts.replayer->difference() << '\n';
      return exit_code::ReplayDiffers;
    }
  }
  switch (code) {
    case window::window_exit::Clean: return exit_code::Clean;
    case window::window_exit::BadOptions: return exit_code::BadCommandLine;
    default: return exit_code::BootFailed;
  }
}

}  // namespace fl::app
