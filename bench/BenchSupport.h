// What the game benchmarks share: a temp data folder with the real SQLite
// store, an engine on the game's own scene folder that stays offline, and
// per-call latencies reported as median and p90 (a mean hides the odd slow
// commit or checkpoint).
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/store/SqliteBackend.h"
#include "platform/store/Store.h"

namespace fl::bench {

namespace fs = std::filesystem;

inline const fs::path kSceneDir = FIRELINE_SOURCE_DIR "/scenes";

// A fresh folder under the system temp folder, removed with the object.
class TempDir {
 public:
  TempDir() {
    static std::atomic<int> counter{0};
    path_ = fs::temp_directory_path() /
            ("fireline-bench-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

inline void storeLogToStderr(store::LogLevel level, std::string_view line) {
  if (level != store::LogLevel::Info) std::fprintf(stderr, "store: %.*s\n", static_cast<int>(line.size()), line.data());
}

// The store the game opens: DIR/fireline.db.
inline std::unique_ptr<store::Store> openGameStore(const fs::path& dataDir) {
  return std::make_unique<store::Store>(store::openSqliteBackend(dataDir / "fireline.db", storeLogToStderr),
                                        storeLogToStderr);
}

// An engine as the game makes it, on the real scene folder and the real
// store, with the network probe of the cross-promotion refused at once.
inline std::unique_ptr<Engine> makeGameEngine(const fs::path& dataDir) {
  EngineConfig config;
  config.store = openGameStore(dataDir);
  config.sceneDir = kSceneDir;
  config.settings.set("crosspromo.probeUrl", "http://127.0.0.1:1/");
  config.settings.set("crosspromo.sheetHost", "http://127.0.0.1:1");
  return std::make_unique<Engine>(std::move(config));
}

// Collects one duration per call and reports median_us and p90_us.
class Latencies {
 public:
  using Clock = std::chrono::steady_clock;
  void add(Clock::duration d) { micros_.push_back(std::chrono::duration<double, std::micro>(d).count()); }
  template <class F>
  void time(F&& f) {
    const auto start = Clock::now();
    f();
    add(Clock::now() - start);
  }
  void report(benchmark::State& state) {
    if (micros_.empty()) return;
    state.counters["median_us"] = median();
    state.counters["p90_us"] = micros_[micros_.size() * 9 / 10];
  }
  // 0 when nothing was timed.
  double median() {
    if (micros_.empty()) return 0;
    std::sort(micros_.begin(), micros_.end());
    return micros_[micros_.size() / 2];
  }

 private:
  std::vector<double> micros_;
};

inline void skipOnErrors(benchmark::State& state, Engine& engine, uint64_t since) {
  for (const LogLine& line : engine.log().since(since))
    if (line.level == LogLevel::Error) {
      state.SkipWithError(("the game logged an error: " + line.text).c_str());
      return;
    }
}

}  // namespace fl::bench
