// The desktop window front end: the game in an SDL2 window drawn with
// OpenGL, played with mouse, keyboard or touch, with sound.
//
//   fl::window::WindowOptions o;
//   o.screenshotPath = "menu.png"; o.screenshotAfterSeconds = 2; o.fixedDt = 1.0 / 60;
//   int code = fl::window::runWindow(engine, o);   // the engine is booted
//
// Times are unscaled game time (the clock the driver's "advance" counts),
// so a paused game (time scale 0) still reaches its screenshot.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/window/tools/DriveScript.h"

namespace fl {
class Engine;
}

namespace fl::window {

struct WindowOptions {
  int width = 1280;  // the window's first size (it can be resized)
  int height = 720;
  // The game's reference screen: widgets, stored layouts and pointer
  // positions are in its pixels, shown over the whole window.
  int referenceWidth = 1280;
  int referenceHeight = 720;
  // The insets (left, bottom, right, top, device pixels) the platform keeps
  // clear of controls, asked every frame; unset: none.
  std::function<std::array<float, 4>()> safeInsets;
  std::string title = "Fireline";
  // Write a PNG of the window after this much game time, then end (exit 0).
  std::filesystem::path screenshotPath;
  double screenshotAfterSeconds = 0;
  // Driver command lines fed while the window runs (see DriveScript.h);
  // lines other than step/advance/quit go to driveCommand.
  std::filesystem::path driveScript;
  std::function<void(const std::string& line)> driveCommand;
  // Called before every frame, with the unscaled game time.
  std::function<void(Engine&, double gameTime)> perFrameHook;
  // Set: what the window's input does to the game directly (touch controls,
  // the pause key, an ad's close button) goes through this driver, as the
  // command lines that do the same, so a recording keeps it.
  std::function<void(const std::string& line)> onAction;
  // Called before every frame of the window's own; false ends the window
  // (cleanly). The frames a caller runs through onOpen's controls skip it.
  std::function<bool()> betweenFrames;
  // Once the window is up, the controls a caller (the driver) may use
  // while the window runs.
  std::function<void(const struct WindowControls&)> onOpen;
  // Told after every frame of the window's own (the autopilot reads it).
  std::function<void(Engine&)> afterFrame;
  // With a fixed frame time: hold each frame to that time as well, so a
  // person watches the game at its speed.
  bool paceFixedFrames = false;
  // Set: every frame lasts this long, whatever the wall clock says
  // (deterministic screenshots). Unset: frames follow the wall clock.
  std::optional<double> fixedDt;
  bool vsync = true;
  bool audio = true;
  // Open the sound device only once the first frame is shown: a browser
  // takes long to start its audio, and plays nothing before a tap anyway.
  bool audioAfterFirstFrame = false;
  // The program that opens addresses (the engine's urlOpener is set to it
  // unless the caller set one).
  std::string urlOpenerProgram = "xdg-open";
  // A short line kept at the bottom of the screen over everything (for
  // example that progress will not be saved); empty: none.
  std::string notice;
};

struct WindowControls {
  // One more frame, drawn and paced as the window's own; false once the
  // window has ended (closed, quit, its screenshot written).
  std::function<bool()> frame;
  // A PNG of what the window shows now; false with the reason.
  std::function<bool(const std::filesystem::path&, std::string& why)> screenshot;
};

// Exit codes of runWindow.
namespace window_exit {
constexpr int Clean = 0;
constexpr int BadOptions = 2;     // unreadable drive script, script without a driver
constexpr int NoWindow = 3;       // SDL or OpenGL could not start, or there is no display to show it
constexpr int ScreenshotFailed = 4;
}  // namespace window_exit

class GameWindow;

// One run of the window, a frame at a time, for hosts that own the main
// loop (the browser calls frame() once per display frame).
class WindowRun {
 public:
  WindowRun(Engine& engine, const WindowOptions& options, std::ostream& err);
  ~WindowRun();
  WindowRun(const WindowRun&) = delete;
  WindowRun& operator=(const WindowRun&) = delete;

  // Opens the window; false (code() says why) when it cannot run.
  bool start();
  // One frame: events, the game, the picture. False once the run is over.
  bool frame(bool nested = false);
  int code() const { return ended_.value_or(window_exit::Clean); }
  GameWindow* window() const { return window_.get(); }

 private:
  bool end(int code);

  Engine& engine_;
  const WindowOptions options_;
  std::ostream& err_;
  std::optional<DriveScript> script_;
  std::unique_ptr<GameWindow> window_;
  double last_ = 0;
  bool paced_ = false;
  double pacedFrame_ = 0;
  std::optional<int> ended_;  // the exit code, once the run has ended
};

// Runs until the window is closed, the game quits, the drive script says
// quit, or the screenshot is written. Errors go to `err`, one line each.
int runWindow(Engine& engine, const WindowOptions& options, std::ostream& err);
int runWindow(Engine& engine, const WindowOptions& options);

// The frame-rate report: `frames` frames (after `warmup`) of the scene
// named (empty: the busiest scene of the build list, by objects drawn), in
// a window of the options' size, as fast as they go. Prints one line.
// With a drive script (the options' file, or driveLines), the script runs
// first (its frames drawn, not counted), so a level can be measured in play.
struct FpsReportOptions {
  std::string scene;
  int frames = 600;
  int warmup = 60;
  std::vector<std::string> driveLines;  // used instead of the options' file when given
  // Also print the CPU time the process (every thread, the software
  // renderer's among them) spent a measured frame: unlike the frame rate,
  // it hardly changes with what else the machine is running.
  bool processCpu = false;
};
int runFpsReport(Engine& engine, const WindowOptions& options, const FpsReportOptions& report, std::ostream& out);

}  // namespace fl::window
