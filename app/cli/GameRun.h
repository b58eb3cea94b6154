// One run of the game as a player starts it: the store in the data folder,
// the engine with the run's settings, the log sinks the command line asks
// for, and the first scene.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/cli/Options.h"
#include "platform/engine/Engine.h"
#include "platform/store/Backend.h"
#include "platform/store/StoreLog.h"

namespace fl::app {

struct StoreLogRelay;

// "Progress will not be saved: <why>" when the store could not use its file
// this session; empty while progress is saved. Printed to stderr at the
// start and shown by the window.
std::string unsavedNotice(Engine& engine);

class GameRun {
 public:
  // Opens DIR/fireline.db, or with an empty DIR a store in memory only (a
  // file that cannot be used is moved aside or
  // kept in memory, with a log line; see SqliteBackend.h) and makes the
  // engine. Store lines logged before the engine exists are replayed into
  // its log, so the sinks see them.
  // `wrapBackend`, when given, wraps the store's backend (the browser
  // mirrors its writes into the page's storage).
  using BackendWrap = std::function<std::unique_ptr<store::Backend>(std::unique_ptr<store::Backend>, store::LogFn)>;
  GameRun(const Options& options, const std::filesystem::path& dataDir, const BackendWrap& wrapBackend = {});
  ~GameRun();
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  Engine& engine() { return *engine_; }

  // Reads the build list and loads the first scene, running no frame.
  // False with a one-line reason when the game cannot start.
  bool boot(std::string& reason);

  // The durable flush that ends a run. False with a one-line reason.
  bool finish(std::string& reason);

 private:
  std::shared_ptr<StoreLogRelay> relay_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace fl::app
