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

// Where in a recording's text an input line gives `axis` the value written
// as `value` first (at the value's first character), and that line's frame;
// npos when none does.
struct AxisInput {
  size_t at = std::string::npos;
  uint64_t frame = 0;
};
inline AxisInput findAxisInput(const std::string& text, const std::string& axis, const std::string& value) {
  // An axis's number is how many names were numbered before it.
  const size_t named = text.find("{\"axis\":\"" + axis + "\"}\n");
  if (named == std::string::npos) return {};
  size_t number = 0;
  for (size_t p = text.find("{\"axis\":"); p < named; p = text.find("{\"axis\":", p + 1)) ++number;
  const std::string look = "\"axes\":[" + std::to_string(number) + "," + value;
  for (size_t p = text.find(look); p != std::string::npos; p = text.find(look, p + 1)) {
    const char next = text[p + look.size()];
    if (next != ',' && next != ']') continue;  // 1.5 is not 1.25
    const size_t lineStart = text.rfind('\n', p) + 1;
    return {p + look.size() - value.size(), std::stoull(text.substr(lineStart + std::string("{\"f\":").size()))};
  }
  return {};
}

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
