#include "app/cli/GameRun.h"

#include <iostream>
#include <utility>
#include <vector>

#include "platform/engine/SceneManager.h"
#include "platform/store/SqliteBackend.h"
#include "platform/store/Store.h"

namespace fl::app {

namespace {

LogLevel engineLevel(store::LogLevel level) {
  switch (level) {
    case store::LogLevel::Info: return LogLevel::Info;
    case store::LogLevel::Warning: return LogLevel::Warning;
    case store::LogLevel::Error: return LogLevel::Error;
  }
  return LogLevel::Error;
}

// The text of the last error line logged from index `since` on.
std::string lastErrorSince(const DebugLog& log, uint64_t since) {
  std::string text;
  for (const LogLine& l : log.since(since))
    if (l.level == LogLevel::Error) text = l.text;
  return text;
}

}  // namespace

// The store is made before the engine whose log it writes to; until the
// engine exists its lines wait here.
struct StoreLogRelay {
  DebugLog* log = nullptr;
  std::vector<std::pair<LogLevel, std::string>> early;

  void write(store::LogLevel level, std::string_view text) {
    if (log) log->write(engineLevel(level), text);
    else early.emplace_back(engineLevel(level), std::string(text));
  }
};

GameRun::GameRun(const Options& options, const std::filesystem::path& dataDir, const BackendWrap& wrapBackend)
    : relay_(std::make_shared<StoreLogRelay>()) {
  store::LogFn storeLog = [relay = relay_](store::LogLevel level, std::string_view text) { relay->write(level, text); };
  EngineConfig config;
  // An empty folder keeps the values in memory only.
  std::unique_ptr<store::Backend> backend =
      dataDir.empty() ? nullptr : store::openSqliteBackend(dataDir / "fireline.db", storeLog);
  if (backend && wrapBackend) backend = wrapBackend(std::move(backend), storeLog);
  config.store = std::make_unique<store::Store>(std::move(backend), storeLog);
  if (options.seed) config.seed = *options.seed;
  config.sceneDir = options.sceneDir;
  for (const auto& [key, value] : options.settings) config.settings.set(key, value);
  engine_ = std::make_unique<Engine>(std::move(config));

  if (options.logLevel)
    engine_->log().addSink(*options.logLevel, [](const LogLine& line) {
      std::cerr << '[' << logLevelName(line.level) << "] " << line.text << '\n';
    });
  relay_->log = &engine_->log();
  for (auto& [level, text] : std::exchange(relay_->early, {})) engine_->log().write(level, text);
  // Without --log-level nothing of the log reaches stderr, yet a player must
  // learn that this session's progress is lost.
  if (const std::string notice = unsavedNotice(*engine_); !options.logLevel && !notice.empty())
    std::cerr << "fireline: " << notice << '\n';
}

std::string unsavedNotice(Engine& engine) {
  const std::string reason = engine.store().unsavedReason();
  return reason.empty() ? std::string() : "Progress will not be saved: " + reason;
}

GameRun::~GameRun() {
  // The engine's last writes (its destructor) still reach a live log.
  engine_.reset();
  relay_->log = nullptr;
}

bool GameRun::boot(std::string& reason) {
  SceneManager& scenes = engine_->scenes();
  const uint64_t mark = engine_->log().next();
  if (!scenes.loadBuildList()) {
    reason = lastErrorSince(engine_->log(), mark);
    if (reason.empty()) reason = "the scene list build.json names no scene";
    return false;
  }
  if (!scenes.loadNow(scenes.firstScene())) {
    reason = "the first scene cannot be loaded: " + lastErrorSince(engine_->log(), mark);
    return false;
  }
  return true;
}

bool GameRun::finish(std::string& reason) {
  // A session that could not save was told so at its start; its end is clean.
  if (!engine_->store().unsavedReason().empty()) return true;
  const uint64_t mark = engine_->log().next();
  if (engine_->store().flush()) return true;
  reason = lastErrorSince(engine_->log(), mark);
  if (reason.empty()) reason = "the store could not be written";
  return false;
}

}  // namespace fl::app
