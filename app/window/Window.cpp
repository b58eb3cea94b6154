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
#ifndef __EMSCRIPTEN__
  // The page's frames follow the display; elsewhere unsynced swaps are paced by hand.
  const bool swapsWait = options_.vsync && SDL_GL_GetSwapInterval() != 0;
  paced_ = options_.fixedDt ? options_.paceFixedFrames : !swapsWait;
#endif
  pacedFrame_ = options_.fixedDt ? *options_.fixedDt : kPacedFrameSeconds;
  last_ = seconds();
  if (options_.onOpen) {
    WindowControls controls;
    controls.frame = [this] { return frame(true); };
    controls.screenshot = [this](const std::filesystem::path& file, std::string& why) {
      // The back buffer is undefined after a swap: draw the state again.
      window_->render();
      return writePng(window_->capture(), file, why);
    };
    options_.onOpen(controls);
  }
  return !ended_;
}

bool WindowRun::end(int code) {
  ended_ = code;
  return false;
}

// The frames a driver command asks for (nested) take no script line and
// call no hook: the command is still running.
bool WindowRun::frame(bool nested) {
  if (ended_) return false;
  if (!window_->pollEvents()) return end(window_exit::Clean);
  const double now = engine_.time().unscaledTime;
  if (!nested) {
    if (script_) {
      script_->feed(now, [&](const std::string& line) { options_.driveCommand(line); });
      if (script_->quitAsked()) return end(window_exit::Clean);
    }
    if (options_.perFrameHook) options_.perFrameHook(engine_, now);
    if (options_.betweenFrames && !options_.betweenFrames()) return end(window_exit::Clean);
  }
  const double wall = seconds();
  const double dt = options_.fixedDt ? *options_.fixedDt : std::clamp(wall - last_, 0.0, kMaxFrameSeconds);
  last_ = wall;
  engine_.runFrame(dt);
  window_->afterFrame();
  if (!nested && options_.afterFrame) options_.afterFrame(engine_);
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
  if (paced_) {
    const double spent = seconds() - wall;
    if (spent < pacedFrame_) SDL_Delay(static_cast<Uint32>((pacedFrame_ - spent) * 1000));
  }
  return true;
}

int runWindow(Engine& engine, const WindowOptions& options, std::ostream& err) {
  WindowRun run(engine, options, err);
  if (run.start())
    while (run.frame()) {
    }
  return run.code();
}

}  // namespace fl::window
