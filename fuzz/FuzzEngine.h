// A fresh engine for one fuzz input: memory store, fixed seed, and settings
// that keep every run offline and the same from run to run, so a finding
// replays exactly and no input waits on the network.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "fuzz/FuzzCheck.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"  // EngineConfig owns a Store: destroying one needs the full type

namespace fl::fuzz {

inline std::unique_ptr<Engine> makeEngine(const std::filesystem::path& sceneDir) {
  EngineConfig config;
  config.sceneDir = sceneDir;
  // Port 1 on loopback refuses at once: the blocking probe and every
  // download fail without a wait.
  config.settings.set("crosspromo.probeUrl", "http://127.0.0.1:1/");
  config.settings.set("crosspromo.sheetHost", "http://127.0.0.1:1");
  config.settings.set("web.connectTimeout", "0.2");
  config.settings.set("web.totalTimeout", "0.2");
  config.settings.set("dailyRewards.today", "19000");
  return std::make_unique<Engine>(std::move(config));
}

// With FL_FUZZ_LOG=1 in the environment the run's log goes to stderr:
// for looking at what one input did (triage, seed checks).
inline void printLogIfAsked(Engine& engine) {
  if (!std::getenv("FL_FUZZ_LOG")) return;
  for (const LogLine& line : engine.log().since(0))
    std::fprintf(stderr, "[%s] %s\n", logLevelName(line.level), line.text.c_str());
}

}  // namespace fl::fuzz
