// Shared by the tests that record a session and replay it: what they
// compare at the end of a run, and a headless replay as --replay runs it.
// Header-only, for the test programs that link the app's library.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/cli/GameRun.h"
#include "app/driver/DriverSession.h"
#include "app/replay/Replayer.h"

namespace fl::test {

using app::Json;

inline app::Options gameOptions(uint64_t seed) {
  app::Options o;
  o.sceneDir = std::filesystem::path(FIRELINE_SOURCE_DIR) / "scenes";
  o.seed = seed;
  return o;
}

// What the tests compare at the end of a run: coins, kills, the tutorial's
// stage, where the player stands, and the frame.
struct EndState {
  int coins = 0;
  Json kills, stage, player;
  uint64_t frame = 0;
  friend bool operator==(const EndState&, const EndState&) = default;
};

inline EndState endState(Engine& engine) {
  app::DriverSession ask(engine, 1.0 / 60);
  auto value = [&](const std::string& line) { return Json::parse(ask.handleLine(line)).value("value", Json()); };
  EndState s;
  s.coins = engine.store().getInt("score");
  s.kills = value(R"({"cmd":"get","type":"Statistics","field":"KillEnemyCount"})");
  s.stage = value(R"({"cmd":"get","type":"Tutorial","field":"count"})");
  s.player = value(R"({"cmd":"find","tag":"Player"})");
  s.frame = engine.time().frame;
  return s;
}

struct Replayed {
  std::string difference;
  uint64_t checks = 0;
  EndState end;
};

inline Replayed replay(const std::filesystem::path& file) {
  app::Recording r = app::readRecording(file);
  app::Options o = gameOptions(r.header.seed);
  o.frameSeconds = r.header.frameTime;
  app::GameRun game(o, {});
  app::startStore(game.engine(), r.header);
  std::string why;
  EXPECT_TRUE(game.boot(why)) << why;
  app::Replayer replayer(game.engine(), std::move(r));
  replayer.runAll();
  return {replayer.difference(), replayer.checksMatched(), endState(game.engine())};
}

}  // namespace fl::test
