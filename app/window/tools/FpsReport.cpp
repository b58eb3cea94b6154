// The frame-rate report of Window.h: whole frames (game logic, both passes,
// the swap) of one scene, timed on the wall clock.
#include <SDL2/SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/window/GameWindow.h"
#include "app/window/Window.h"
#include "app/window/tools/DriveScript.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Media.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Widgets.h"

namespace fl::window {

namespace {

// What a scene makes the window draw: renderers weigh more than widgets.
size_t weightOf(Engine& engine) {
  // A scene with 10 active renderers and 5 active widgets weighs 45.
  size_t w = 0;
  for (Renderer* r : engine.findObjectsOfType<Renderer>())
    if (r->isActiveAndEnabled()) w += 4;
  engine.forEachObject([&w](GameObject& o) {
    if (o.activeInHierarchy() && o.getComponent<RectWidget>()) w += 1;
  });
  return w;
}

// Loads each scene in turn and runs one frame before weighing it, so objects created during that
// frame count too. Equal weights keep the earlier scene, and the result is empty when none loads.
// The last scene that loaded is left active, so the caller has to load the winner again.
std::string busiestScene(Engine& engine) {
  std::string best;
  size_t bestWeight = 0;
  for (const std::string& name : engine.scenes().sceneNames()) {
    if (!engine.scenes().loadNow(name)) continue;
    engine.runFrame(1.0 / 60.0);
    const size_t w = weightOf(engine);
    if (best.empty() || w > bestWeight) best = name, bestWeight = w;
  }
  return best;
}

// User plus system time summed over all threads of the process, so it can grow faster than the
// wall clock.
double processCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  const auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(u.ru_utime) + seconds(u.ru_stime);
}

double now() { return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency()); }

}  // namespace

int runFpsReport(Engine& engine, const WindowOptions& options, const FpsReportOptions& report, std::ostream& out) {
  if (report.frames <= 0 || report.warmup < 0) {
    out << "fps-report: frames must be above 0 and warm-up frames at least 0\n";
    return window_exit::BadOptions;
  }
  // Works on a copy with vsync off, because waiting for the display would cap the measured rate at
  // its refresh rate.
  WindowOptions o = options;
  o.vsync = false;
  o.audio = false;
  std::unique_ptr<GameWindow> window;
  try {
    window = std::make_unique<GameWindow>(engine, o);
  } catch (const WindowError& e) {
    out << "fps-report: " << e.what() << '\n';
    return window_exit::NoWindow;
  }
  const bool scripted = !report.driveLines.empty() || !options.driveScript.empty();
  std::string scene = report.scene;
  // A script may choose the scene itself, so the search runs only when neither a scene nor a
  // script is given.
  if (scene.empty() && !scripted) scene = busiestScene(engine);
  if (!scene.empty() && !engine.scenes().loadNow(scene)) {
    out << "fps-report: scene " << scene << " does not load\n";
    return window_exit::BadOptions;
  }
  // The game advances by the same step each frame however long the frame really takes, so a slow
  // machine simulates the same span as a fast one.
  const double dt = options.fixedDt.value_or(1.0 / 60.0);
  if (scripted) {
    std::string why;
    std::optional<DriveScript> script = report.driveLines.empty() ? DriveScript::load(options.driveScript, why)
                                                                   : DriveScript(report.driveLines);
    // Rejecting a script that needs a driver when none is set is what lets the loop below call
    // driveCommand without checking it.
    if (!script || (script->needsDriver() && !options.driveCommand)) {
      out << "fps-report: " << (script ? "the drive script needs the driver" : why) << '\n';
      return window_exit::BadOptions;
    }
    // The script plays to its end, or to its quit, before anything is timed. Its frames are not
    // measured, and a quit ends only this loop.
    while (!script->done() && !script->quitAsked()) {
      script->feed(engine.time().unscaledTime, [&](const std::string& line) { options.driveCommand(line); });
      window->pollEvents();
      engine.runFrame(dt);
      window->afterFrame();
      window->render();
      window->present();
    }
  }
  std::vector<double> frames;
  frames.reserve(static_cast<size_t>(report.frames));
  const int total = report.warmup + report.frames;
  double cpuAtStart = 0;
  for (int i = 0; i < total; ++i) {
    // CPU time starts at the first measured frame, leaving out the warm-up; frames is above 0, so
    // this index is always reached.
    if (i == report.warmup) cpuAtStart = processCpuSeconds();
    const double start = now();
    window->pollEvents();
    engine.runFrame(dt);
    window->afterFrame();
    window->render();
    window->present();
    if (i >= report.warmup) frames.push_back(now() - start);
  }
  double sum = 0;
  for (double f : frames) sum += f;
  std::sort(frames.begin(), frames.end());
  // The list is never empty, as frames was checked above. An even count takes the upper of the two
  // middle values: index 50 of 100.
  const double median = frames[frames.size() / 2];
  // With 20 frames the index is 19, the slowest one; with 100 it is 95, leaving four slower.
  const double p95 = frames[std::min(frames.size() - 1, frames.size() * 95 / 100)];
  char line[512];
  // The rate is the mean, frames over total seconds, while the times beside it are percentiles, so
  // a few long stalls lower the rate but barely move the median. Text beyond the buffer is cut
  // off.
  std::snprintf(line, sizeof line,
                "fps-report: scene %s, %d frames at %dx%d: %.1f fps (median frame %.2f ms, 95th percentile %.2f ms); "
                "%zu renderers drawn, %zu culled, %zu widgets; %s, video driver %s\n",
                engine.scenes().activeScene().c_str(), report.frames, o.width, o.height,
                static_cast<double>(frames.size()) / sum, median * 1000, p95 * 1000, window->world().drawn(),
                window->world().culled(), window->widgetsDrawn(), window->glRenderer().c_str(),
                window->videoDriver().c_str());
  out << line;
  if (report.processCpu) {
    // Divided by measured frames only, matching where cpuAtStart was taken; several busy threads
    // can push it above the frame time.
    std::snprintf(line, sizeof line, "fps-report: process CPU %.2f ms a measured frame, every thread\n",
                  (processCpuSeconds() - cpuAtStart) * 1000 / report.frames);
    out << line;
  }
  return window_exit::Clean;
}

}  // namespace fl::window
