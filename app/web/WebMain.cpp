// fireline in the browser: the page gives the command line (shell.js makes
// it from the address's query: ?autoplay=3&seed=4 is --headless --autoplay 3
// --seed 4; none is --window). The saved progress is read from the browser's
// storage first; then the game boots and the page calls one frame per
// display frame. Nothing here blocks: the page has one thread.
#include <emscripten/emscripten.h>

#include <array>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/autopilot/Autopilot.h"
#include "app/cli/GameRun.h"
#include "app/cli/HeadlessRun.h"
#include "app/cli/Options.h"
#include "app/driver/DriverSession.h"
#include "app/window/GameWindow.h"
#include "app/window/Window.h"
#include "platform/web/PageStorage.h"

namespace {

using namespace fl::app;

constexpr const char* kDataDir = "/data";

EM_JS(void, fl_page_event, (const char* kind, const char* text), {
  if (Module.onGameEvent) Module.onGameEvent(UTF8ToString(kind), UTF8ToString(text));
});

void tellPage(const char* kind, const std::string& text) { fl_page_event(kind, text.c_str()); }

// The page's safe-area insets (left, bottom, right, top; device pixels).
EM_JS(void, fl_page_safe_insets, (float* out), {
  const v = window.fireline ? window.fireline.safeInsets() : [0, 0, 0, 0];
  for (let i = 0; i < 4; i++) HEAPF32[(out >> 2) + i] = v[i];
});

// What runs once the storage answered; lives until the page goes.
struct WebGame {
  Options options;
  std::unique_ptr<GameRun> game;
  std::unique_ptr<DriverSession> driver;
  std::unique_ptr<fl::window::WindowRun> window;
};
WebGame* current = nullptr;

// The game's end in the page: the last save, and the exit code for the page.
void finish(int code) {
  std::string reason;
  if (current->game && !current->game->finish(reason)) {
    std::cerr << "fireline: the final save failed: " << reason << '\n';
    if (code == exit_code::Clean) code = exit_code::FlushFailed;
  }
  std::cout.flush();
  tellPage("exit", std::to_string(code));
}

void frame(void*) {
  static bool drawn = false;
  if (current->window->frame()) {
    if (!drawn) tellPage("first-frame", "");
    drawn = true;
    return;
  }
  emscripten_cancel_main_loop();
  const int code = current->window->code();
  finish(code == fl::window::window_exit::Clean ? exit_code::Clean : exit_code::BootFailed);
}

void start(const std::string& storageProblem) {
  WebGame& g = *current;
  const bool kept = storageProblem.empty();
  if (!kept) tellPage("storage", storageProblem);
  GameRun::BackendWrap wrap;
  if (kept) wrap = [](auto backend, fl::store::LogFn log) { return fl::web::mirrorToPage(std::move(backend), log); };
  g.game = std::make_unique<GameRun>(g.options, kDataDir, wrap);
  std::string reason;
  if (!g.game->boot(reason)) {
    std::cerr << "fireline: " << reason << '\n';
    tellPage("error", reason);
    return finish(exit_code::BootFailed);
  }
  tellPage("booted", "");
  fl::Engine& engine = g.game->engine();
  g.driver = std::make_unique<DriverSession>(engine, g.options.frameSeconds);
  if (g.options.mode != Mode::Window) {
    bool won = true;
    if (g.options.autoplayLevels) {
      autopilot::PlayRules rules;
      rules.levels = *g.options.autoplayLevels;
      won = autopilot::runAutoplay(engine, rules, g.options.frameSeconds, std::cout).won;
    } else {
      runHeadless(engine, g.options, std::cout);
    }
    return finish(won ? exit_code::Clean : exit_code::NotWon);
  }
  fl::window::WindowOptions w;
  w.urlOpenerProgram = "a new tab";
  w.audioAfterFirstFrame = true;
  w.safeInsets = [] {
    std::array<float, 4> insets{};
    fl_page_safe_insets(insets.data());
    return insets;
  };
  w.driveScript = g.options.driveScript;
  w.driveCommand = [](const std::string& line) { current->driver->handleLine(line); };
  w.screenshotPath = g.options.screenshot;
  w.screenshotAfterSeconds = g.options.after.value_or(0);
  if (!w.screenshotPath.empty() || !w.driveScript.empty()) w.fixedDt = g.options.frameSeconds;
  g.window = std::make_unique<fl::window::WindowRun>(engine, w, std::cerr);
  if (!g.window->start()) {
    tellPage("error", "the game's picture cannot start (WebGL 2)");
    return finish(exit_code::BootFailed);
  }
  tellPage("running", "");
  // Frames follow the display (requestAnimationFrame); the call returns.
  emscripten_set_main_loop_arg(frame, nullptr, 0, 0);
}

}  // namespace

// The driver, for the page's tests: one JSON command line in, the answer out.
// The answer stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* fl_drive(const char* line) {
  static std::string answer;
  answer = current && current->driver ? current->driver->handleLine(line) : std::string();
  return answer.c_str();
}

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty()) args.push_back("--window");
  ParsedCommandLine cl = parseCommandLine(args);
  if (!cl.ok()) {
    std::cerr << "fireline: " << cl.error << '\n';
    tellPage("error", cl.error);
    return exit_code::BadCommandLine;
  }
  current = new WebGame{std::move(cl.options), nullptr, nullptr, nullptr};
  if (current->options.sceneDir.empty() || !std::filesystem::exists(current->options.sceneDir))
    current->options.sceneDir = "/scenes";
  fl::web::openPageStorage(kDataDir, [](const std::string& problem) {
    try {
      start(problem);
    } catch (const std::exception& e) {
      std::cerr << "fireline: internal error: " << e.what() << '\n';
      tellPage("error", std::string("internal error: ") + e.what());
    }
  });
  return 0;
}

// Where a point of the game's screen (pixels from the bottom-left) is on the
// page, in CSS pixels from the canvas's top-left: where a finger must go.
extern "C" EMSCRIPTEN_KEEPALIVE double fl_screen_to_page(float x, float y, int axis) {
  if (!current || !current->window || !current->window->window()) return -1;
  const fl::Vec2 p = current->window->window()->screenMap().toWindow({x, y});
  return axis == 0 ? p.x : p.y;
}
