#include "app/window/Window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <iostream>

#include "app/window/GameWindow.h"
#include "app/window/tools/DriveScript.h"
#include "app/window/tools/Screenshot.h"
#include "platform/engine/Engine.h"

namespace fl::window {

namespace {

// Frames follow the wall clock, but a stall (a breakpoint, a dragged
// window) must not turn into one huge step of the game.
constexpr double kMaxFrameSeconds = 0.1;
// Where swaps do not wait for the display, frames are paced to this.
constexpr double kPacedFrameSeconds = 1.0 / 60.0;

double seconds() { return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency()); }

}  // namespace

int runWindow(Engine& engine, const WindowOptions& options) { return runWindow(engine, options, std::cerr); }

int runWindow(Engine& engine, const WindowOptions& options, std::ostream& err) {
  std::optional<DriveScript> script;
  if (!options.driveScript.empty()) {
    std::string why;
    script = DriveScript::load(options.driveScript, why);
    if (!script) {
      err << "fireline: " << why << '\n';
      return window_exit::BadOptions;
    }
    if (script->needsDriver() && !options.driveCommand) {
      err << "fireline: the drive script has driver commands, but no driver is connected to the window\n";
      return window_exit::BadOptions;
    }
  }
  if (options.fixedDt && !(*options.fixedDt > 0 && *options.fixedDt <= 1)) {
    err << "fireline: the fixed frame time must be above 0 and at most 1 second\n";
    return window_exit::BadOptions;
  }
  std::unique_ptr<GameWindow> window;
  try {
    window = std::make_unique<GameWindow>(engine, options);
  } catch (const WindowError& e) {
    err << "fireline: " << e.what() << '\n';
    return window_exit::NoWindow;
  }
  const bool wantShot = !options.screenshotPath.empty();
  const bool swapsWait = options.vsync && SDL_GL_GetSwapInterval() != 0;
  const bool paced = options.fixedDt ? options.paceFixedFrames : !swapsWait;
  const double pacedFrame = options.fixedDt ? *options.fixedDt : kPacedFrameSeconds;
  double last = seconds();
  std::optional<int> ended;  // the exit code, once the window has ended
  // One frame of the window. The frames a driver command asks for (nested)
  // take no script line and call no hook: the command is still running.
  auto frame = [&](bool nested) {
    if (ended) return false;
    if (!window->pollEvents()) {
      ended = window_exit::Clean;
      return false;
    }
    const double now = engine.time().unscaledTime;
    if (!nested) {
      if (script) {
        script->feed(now, [&](const std::string& line) { options.driveCommand(line); });
        if (script->quitAsked()) ended = window_exit::Clean;
      }
      if (!ended && options.perFrameHook) options.perFrameHook(engine, now);
      if (!ended && options.betweenFrames && !options.betweenFrames()) ended = window_exit::Clean;
      if (ended) return false;
    }
    const double wall = seconds();
    const double dt = options.fixedDt ? *options.fixedDt : std::clamp(wall - last, 0.0, kMaxFrameSeconds);
    last = wall;
    engine.runFrame(dt);
    window->afterFrame();
    if (!nested && options.afterFrame) options.afterFrame(engine);
    window->render();
    if (wantShot && engine.time().unscaledTime + 1e-9 >= options.screenshotAfterSeconds) {
      std::string why;
      if (!writePng(window->capture(), options.screenshotPath, why)) {
        err << "fireline: the screenshot failed: " << why << '\n';
        ended = window_exit::ScreenshotFailed;
      } else {
        ended = window_exit::Clean;
      }
      return false;
    }
    window->present();
    if (engine.services().quitRequested()) {
      ended = window_exit::Clean;
      return false;
    }
    if (paced) {
      const double spent = seconds() - wall;
      if (spent < pacedFrame) SDL_Delay(static_cast<Uint32>((pacedFrame - spent) * 1000));
    }
    return true;
  };
  if (options.onOpen) {
    WindowControls controls;
    controls.frame = [&] { return frame(true); };
    controls.screenshot = [&](const std::filesystem::path& file, std::string& why) {
      // The back buffer is undefined after a swap: draw the state again.
      window->render();
      return writePng(window->capture(), file, why);
    };
    options.onOpen(controls);
  }
  while (frame(false)) {
  }
  return ended.value_or(window_exit::Clean);
}

}  // namespace fl::window
