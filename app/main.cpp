// fireline: the game's executable. Parses the command line, opens the saved
// progress, boots the first scene and hands the run to the chosen front end.
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string_view>
#include <vector>

#include "app/autopilot/Autopilot.h"
#include "app/cli/GameRun.h"
#include "app/cli/HeadlessRun.h"
#include "app/cli/Options.h"
#include "app/driver/DriverLoop.h"
#ifdef FIRELINE_HAS_WINDOW
#include "app/windowmode/WindowMode.h"
#endif

namespace {

using namespace fl::app;

int fail(int code, const std::string& message) {
  std::cerr << "fireline: " << message << '\n';
  return code;
}

int run(const Options& options) {
#ifndef FIRELINE_HAS_WINDOW
  if (options.mode == Mode::Window)
    return fail(exit_code::BootFailed, "this build has no window front end; use --headless or --drive");
#endif
  std::filesystem::path dataDir = options.dataDir;
  if (dataDir.empty()) {
    auto fallback = defaultDataDir([](const char* name) { return std::getenv(name); });
    if (!fallback) return fail(exit_code::BadCommandLine, "no data folder: set HOME or XDG_DATA_HOME, or give --data-dir");
    dataDir = *fallback;
  }
  // A reader that goes away must not kill the run before the store is saved.
  if (options.mode == Mode::Drive) std::signal(SIGPIPE, SIG_IGN);

  GameRun game(options, dataDir);
  bool won = true;
  std::string reason;
  if (!game.boot(reason)) return fail(exit_code::BootFailed, reason);
  if (options.mode == Mode::Drive) {
    DriverSession session(game.engine(), options.frameSeconds);
    runDriverLoop(session, std::cin, std::cout);
  } else if (options.mode == Mode::Window) {
#ifdef FIRELINE_HAS_WINDOW
    int code = runWindowMode(game.engine(), options);
    if (code != exit_code::Clean) {
      game.finish(reason);
      return code;
    }
#endif
  } else if (options.autoplayLevels) {
    autopilot::PlayRules rules;
    rules.levels = *options.autoplayLevels;
    won = autopilot::runAutoplay(game.engine(), rules, options.frameSeconds, std::cout).won;
  } else {
    runHeadless(game.engine(), options, std::cout);
  }
  if (!game.finish(reason)) return fail(exit_code::FlushFailed, "the final save failed: " + reason);
  return won ? exit_code::Clean : exit_code::NotWon;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const ParsedCommandLine cl = parseCommandLine(args);
  if (!cl.ok()) return fail(exit_code::BadCommandLine, cl.error + " (see fireline --help)");
  if (cl.action == Action::Help) {
    std::cout << helpText();
    return exit_code::Clean;
  }
  if (cl.action == Action::Version) {
    std::cout << versionText();
    return exit_code::Clean;
  }
  try {
    return run(cl.options);
  } catch (const std::exception& e) {
    return fail(exit_code::BootFailed, std::string("internal error: ") + e.what());
  }
}
