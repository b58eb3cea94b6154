#include "app/WindowMode.h"

#include <iostream>

#include "app/cli/GameRun.h"
#include "app/driver/DriverSession.h"
#include "app/window/Window.h"

namespace fl::app {

int runWindowMode(Engine& engine, const Options& options) {
  window::WindowOptions w;
  w.screenshotPath = options.screenshot;
  w.screenshotAfterSeconds = options.after.value_or(0);
  w.driveScript = options.driveScript;
  w.notice = unsavedNotice(engine);
  // Screenshots and scripted runs want the same frames every time.
  if (!options.screenshot.empty() || !options.driveScript.empty() || options.fpsReport) w.fixedDt = options.frameSeconds;
  // A picture needs no sound (and no sound card).
  w.audio = options.screenshot.empty();
  DriverSession session(engine, options.frameSeconds);
  w.driveCommand = [&session](const std::string& line) { session.handleLine(line); };
  int code = options.fpsReport ? window::runFpsReport(engine, w, {}, std::cout) : window::runWindow(engine, w, std::cerr);
  switch (code) {
    case window::window_exit::Clean: return exit_code::Clean;
    case window::window_exit::BadOptions: return exit_code::BadCommandLine;
    default: return exit_code::BootFailed;
  }
}

}  // namespace fl::app
