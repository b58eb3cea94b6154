// fireline: the game's executable. Parses the command line, opens the saved
// progress, boots the first scene and hands the run to the chosen front end.
#include <csignal>
#include <functional>
#include <cstdlib>
#include <iostream>
#include <string_view>
#include <vector>

#include "app/autopilot/Autopilot.h"
#include "app/cli/DataFolder.h"
#include "app/cli/GameRun.h"
#include "app/cli/HeadlessRun.h"
#include "app/cli/Options.h"
#include "app/driver/DriverLoop.h"
#include "app/driver/SocketDriver.h"
#include "platform/engine/SceneManager.h"
#include "app/replay/Recorder.h"
#include "app/replay/Replayer.h"
#ifdef FIRELINE_HAS_WINDOW
#include "app/windowmode/WindowMode.h"
#endif

namespace {

using namespace fl::app;
using fl::Engine;
using fl::EngineConfig;

// Returns the code it was given, so a caller can report and leave in one statement.
int fail(int code, const std::string& message) {
  std::cerr << "fireline: " << message << '\n';
  return code;
}

// The recording's header for a run that starts now: the store as the run
// finds it, before the first scene.
RecordingHeader headerFor(const Options& options, Engine& engine) {
  // The seed and store here must be what the run really starts from, or a replay would part from
  // it. Without a seed option, the default of EngineConfig is written out, so the header names a
  // seed in any case.
  RecordingHeader h;
  h.game = gameVersion();
  h.seed = options.seed.value_or(EngineConfig{}.seed);
  h.frameTime = options.frameSeconds;
  h.settings = options.settings;
  h.store = engine.store().entries();
  return h;
}

// A replay runs with what the recording holds, whatever the command line says.
Options replayOptions(Options options, const RecordingHeader& h) {
  options.seed = h.seed;
  options.settings = h.settings;
  options.frameSeconds = h.frameTime;
  return options;
}

// Runs the whole recording before judging it. A difference gives an exit code of its own, so a
// script can tell it from a failed boot.
int replayHeadless(Replayer& replayer, Engine& engine) {
  replayer.runAll();
  if (replayer.differs()) return fail(exit_code::ReplayDiffers, "the replay differs at " + replayer.difference());
  std::cout << "replay: " << engine.time().frame << " frames, " << replayer.checksMatched()
            << " checks of the state match the recording; scene \"" << engine.scenes().activeScene()
            << "\" at the end\n";
  return exit_code::Clean;
}

// Works in a fixed order: settle the options and folders, build the game, fill the store, attach
// the recorder and the socket, boot, run one front end, then close the recording and save.
// Whatever must see the engine before its first scene has to stay above boot.
int run(const Options& commandLine, const char* argv0) {
#ifndef FIRELINE_HAS_WINDOW
  if (commandLine.mode == Mode::Window)
    return fail(exit_code::BootFailed, "this build has no window front end; use --headless or --drive");
#endif
  std::optional<Recording> recording;
  if (!commandLine.replay.empty()) {
    try {
      // Read before the game is built, because the seed, settings and frame time in its header
      // replace those of the command line.
      recording = readRecording(commandLine.replay);
    } catch (const RecordingError& e) {
      return fail(exit_code::BadRecording, e.what());
    }
  }
  Options options = recording ? replayOptions(commandLine, recording->header) : commandLine;
  std::filesystem::path dataDir = options.dataDir;
  // A replay starts from the recorded store and keeps nothing.
  if (dataDir.empty() && !recording) {
    // The environment is consulted only when no folder was given and no replay runs, so a replay
    // needs neither HOME nor a data folder.
    auto fallback = defaultDataDir([](const char* name) { return std::getenv(name); });
    if (!fallback) return fail(exit_code::BadCommandLine, "no data folder: set HOME or XDG_DATA_HOME, or give --data-dir");
    dataDir = *fallback;
  }
  // Drops even a folder given by --data-dir, so a replay does not run on the player's own
  // progress.
  if (recording) dataDir.clear();
  if (options.sceneDir.empty()) {
    // The message below names the first two candidates, so the list must hold at least two.
    const auto candidates = sceneDirCandidates(runningExecutable(argv0), FIRELINE_SOURCE_DIR);
    auto found = findSceneDir(candidates);
    if (!found)
      return fail(exit_code::BootFailed, "no scene files: no build.json in " + candidates[0].string() + " or " +
                                             candidates[1].string() + " (give --scene-dir)");
    options.sceneDir = *found;
  }
  // A reader that goes away must not kill the run before the store is saved.
  if (options.mode == Mode::Drive || !options.driveListen.empty()) std::signal(SIGPIPE, SIG_IGN);

  // Declared ahead of the recorder, the socket and the replayer, so it is destroyed after them;
  // the recorder's destructor still calls the engine.
  GameRun game(options, dataDir);
  Engine& engine = game.engine();
  std::string reason;
  std::unique_ptr<Recorder> recorder;
  // Comes before the recorder starts: when a replay is itself recorded, the new header then holds
  // the replayed store.
  if (recording) startStore(engine, recording->header);
  if (!options.record.empty()) {
    recorder = Recorder::start(engine, options.record, headerFor(options, engine), reason);
    if (!recorder) return fail(exit_code::BadRecording, reason);
  }
  std::unique_ptr<SocketDriver> socket;
  if (!options.driveListen.empty()) {
    socket = SocketDriver::open(engine, options.driveListen, options.driveListenAny, options.frameSeconds, {}, std::cerr,
                                reason);
    if (!socket) return fail(exit_code::BadCommandLine, reason);
    // The callback refers to the local recorder, which outlives the socket because it is declared
    // first.
    if (recorder) socket->session().onActed([&](const Json& c) { recorder->acted(c); });
  }
  if (!game.boot(reason)) return fail(exit_code::BootFailed, reason);
  std::unique_ptr<Replayer> replayer;
  // The recording is moved from here, so its header and frames must not be read below, though the
  // optional still tests true.
  if (recording) replayer = std::make_unique<Replayer>(engine, std::move(*recording));

  bool won = true;
  int code = exit_code::Clean;
  if (options.mode == Mode::Drive) {
    if (socket) {
      socket->serveUntilQuit();
    } else {
      // Without a socket, the same kind of session is driven by lines from standard input.
      DriverSession session(engine, options.frameSeconds);
      if (recorder) session.onActed([&](const Json& c) { recorder->acted(c); });
      runDriverLoop(session, std::cin, std::cout);
    }
  } else if (options.mode == Mode::Window) {
#ifdef FIRELINE_HAS_WINDOW
    code = runWindowMode(engine, options, WindowRunParts{socket.get(), recorder.get(), replayer.get()});
#endif
  } else if (replayer) {
    // A replay is tested before autoplay, so with both given in a headless run the replay is what
    // runs.
    code = replayHeadless(*replayer, engine);
  } else if (options.autoplayLevels) {
    autopilot::PlayRules rules;
    rules.levels = *options.autoplayLevels;
    won = autopilot::runAutoplay(engine, rules, options.frameSeconds, std::cout).won;
  } else {
    std::function<bool()> between;
    // False asks the headless run to stop, here once a client has sent quit. Without a socket the
    // function stays empty.
    if (socket) between = [&] {
      socket->betweenFrames();
      return !socket->quitAsked();
    };
    runHeadless(engine, options, std::cout, between);
  }
  if (recorder && !recorder->finish(reason)) {
    game.finish(reason);
    return fail(exit_code::BadRecording, reason);
  }
  // The game is still finished after a failed replay or window run, but that run's code is
  // returned whether or not the save succeeds.
  if (code != exit_code::Clean) {
    game.finish(reason);
    return code;
  }
  // A failed save outranks a lost autoplay: NotWon is returned only when the save went through.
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
    // An exception that escapes at any point of the run, even long after the boot, ends with the
    // BootFailed code.
    return run(cl.options, argv[0]);
  } catch (const std::exception& e) {
    return fail(exit_code::BootFailed, std::string("internal error: ") + e.what());
  }
}
