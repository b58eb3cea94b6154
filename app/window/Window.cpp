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

WindowRun::WindowRun(Engine& engine, const WindowOptions& options, std::ostream& err)
    : engine_(engine), options_(options), err_(err) {}

WindowRun::~WindowRun() = default;

bool WindowRun::start() {
  if (!options_.driveScript.empty()) {
    std::string why;
    script_ = DriveScript::load(options_.driveScript, why);
    if (!script_) {
      err_ << "fireline: " << why << '\n';
      return end(window_exit::BadOptions);
    }
    if (script_->needsDriver() && !options_.driveCommand) {
      err_ << "fireline: the drive script has driver commands, but no driver is connected to the window\n";
      return end(window_exit::BadOptions);
    }
  }
  if (options_.fixedDt && !(*options_.fixedDt > 0 && *options_.fixedDt <= 1)) {
    err_ << "fireline: the fixed frame time must be above 0 and at most 1 second\n";
    return end(window_exit::BadOptions);
  }
  try {
    window_ = std::make_unique<GameWindow>(engine_, options_);
  } catch (const WindowError& e) {
    err_ << "fireline: " << e.what() << '\n';
    return end(window_exit::NoWindow);
  }
  last_ = seconds();
  return true;
}

bool WindowRun::end(int code) {
  code_ = code;
  return false;
}

bool WindowRun::frame() {
  if (!window_->pollEvents()) return end(window_exit::Clean);
  const double now = engine_.time().unscaledTime;
  if (script_) {
    script_->feed(now, [&](const std::string& line) { options_.driveCommand(line); });
    if (script_->quitAsked()) return end(window_exit::Clean);
  }
  if (options_.perFrameHook) options_.perFrameHook(engine_, now);

  const double wall = seconds();
  const double dt = options_.fixedDt ? *options_.fixedDt : std::clamp(wall - last_, 0.0, kMaxFrameSeconds);
  last_ = wall;
  engine_.runFrame(dt);
  window_->afterFrame();
  window_->render();
  if (!options_.screenshotPath.empty() && engine_.time().unscaledTime + 1e-9 >= options_.screenshotAfterSeconds) {
    std::string why;
    if (!writePng(window_->capture(), options_.screenshotPath, why)) {
      err_ << "fireline: the screenshot failed: " << why << '\n';
      return end(window_exit::ScreenshotFailed);
    }
    return end(window_exit::Clean);
  }
  window_->present();
  if (engine_.services().quitRequested()) return end(window_exit::Clean);
  return true;
}

int runWindow(Engine& engine, const WindowOptions& options, std::ostream& err) {
  WindowRun run(engine, options, err);
  if (!run.start()) return run.code();
  const bool paced = !options.fixedDt && (!options.vsync || SDL_GL_GetSwapInterval() == 0);
  for (;;) {
    const double began = seconds();
    if (!run.frame()) break;
    if (paced) {
      const double spent = seconds() - began;
      if (spent < kPacedFrameSeconds) SDL_Delay(static_cast<Uint32>((kPacedFrameSeconds - spent) * 1000));
    }
  }
  return run.code();
}

}  // namespace fl::window
