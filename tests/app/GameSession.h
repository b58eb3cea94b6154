// One run of the real game for a test: the scene files of the source tree,
// a data folder of its own (a SQLite store, as a player's), a fixed seed,
// and the main menu's connectivity probe pointed at a closed port so that
// it fails at once. The first scene is loaded; no frame has run.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <utility>
#include <vector>
#include <memory>
#include <string>

#include "app/cli/GameRun.h"

namespace fl::test {

class GameSession {
 public:
  using Settings = std::vector<std::pair<std::string, std::string>>;

  // A fresh data folder, or `dataDir` to continue from an earlier run;
  // `settings` are given as --setting options are.
  explicit GameSession(uint64_t seed = 7, std::filesystem::path dataDir = {}, const Settings& settings = {}) {
    if (dataDir.empty()) {
      static int counter = 0;
      dataDir = std::filesystem::temp_directory_path() /
                ("fireline-session-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
      std::filesystem::remove_all(dataDir);
      owned_ = true;
    }
    dataDir_ = dataDir;
    std::filesystem::create_directories(dataDir_);
    app::Options options;
    options.sceneDir = std::filesystem::path(FIRELINE_SOURCE_DIR) / "scenes";
    options.seed = seed;
    options.settings = {{"crosspromo.probeUrl", "http://127.0.0.1:9/"}};
    options.settings.insert(options.settings.end(), settings.begin(), settings.end());
    run_ = std::make_unique<app::GameRun>(options, dataDir_);
    std::string reason;
    booted_ = run_->boot(reason);
    EXPECT_TRUE(booted_) << reason;
  }
  ~GameSession() {
    run_.reset();
    if (owned_) std::filesystem::remove_all(dataDir_);
  }
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  Engine& engine() { return run_->engine(); }
  const std::filesystem::path& dataDir() const { return dataDir_; }
  bool booted() const { return booted_; }
  // Ends the run as the executable does (the final flush) and keeps the folder.
  bool finish() {
    std::string reason;
    return run_->finish(reason);
  }

 private:
  std::filesystem::path dataDir_;
  bool owned_ = false;
  bool booted_ = false;
  std::unique_ptr<app::GameRun> run_;
};

}  // namespace fl::test
