// A whole level's countdown simulated: the default 120 seconds of Timers,
// counted down once a second of game time until it goes below zero and the
// game manager shows game over, 121 s later. The scene holds only what that
// path touches: the manager and its panels, the counters with their labels,
// the countdown and its clock label, and the ad mediator (disabled, with an
// empty video sequence, so the game-over video request asks no network).
// One iteration is the whole run of 1/60 s frames, timed as wall time.
#include "bench/BenchSupport.h"
#include "gameplay/GameManager.h"
#include "gameplay/Timers.h"
#include "platform/engine/SceneManager.h"

namespace {

using namespace fl::bench;

constexpr double kFrame = 1.0 / 60;

std::string label(const std::string& id) {
  std::string s = R"({"id": ")";
  s += id;
  s += R"(", "name": ")";
  s += id;
  s += R"(", "components": [{"type": "Text"}]})";
  return s;
}

std::string countdownScene() {
  std::string labels;
  std::string statFields;
  const char* rows[][3] = {{"scores", "scores1", "scores2"},
                           {"KilledEnemies", "KilledEnemies1", "KilledEnemies2"},
                           {"LevelScore", "LevelScore1", "LevelScore2"},
                           {"TimeLeft", "TimeLeft1", "TimeLeft2"}};
  for (const auto& row : rows)
    for (const char* field : row) {
      labels += ",";
      labels += label(std::string("l_") + field);
      if (!statFields.empty()) statFields += ",";
      statFields += "\"";
      statFields += field;
      statFields += "\": {\"ref\": \"l_";
      statFields += field;
      statFields += "\"}";
    }
  return R"({"name": "Countdown", "objects": [
    {"name": "Ads", "components": [{"type": "Pine_Harbor.Ads", "enabled": false, "fields": {"show_Video": ["Empty"]}}]},
    {"id": "gm", "name": "GameManager", "components": [
      {"type": "GameManager", "fields": {
        "pnGamePlay": {"ref": "play"}, "pnPause": {"ref": "pause"}, "pnGameOver": {"ref": "over"},
        "pnLevelComplete": {"ref": "done"}, "nextButton": {"ref": "next"}, "pnPleaseWait": {"ref": "wait"},
        "pnMission": {"ref": "mission"}, "Music": {"ref": "music"}, "settingPanel": {"ref": "settings"},
        "customizationPanel": {"ref": "custom"}}},
      {"type": "Statistics", "fields": {)" + statFields + R"(}}]},
    {"name": "Level", "components": [{"type": "Timers", "fields": {"Timess": {"ref": "clock"}}}]},
    {"name": "UI", "children": [
      {"id": "play", "name": "GamePlay", "children": [)" + label("clock") + labels + R"(]},
      {"id": "pause", "name": "Pause", "active": false},
      {"id": "over", "name": "GameOver", "active": false},
      {"id": "done", "name": "LevelComplete", "active": false, "children": [{"id": "next", "name": "Next"}]},
      {"id": "wait", "name": "PleaseWait", "components": [{"type": "Image"}]},
      {"id": "mission", "name": "Mission", "children": [{"name": "Text"}, {"name": "Accept"}]},
      {"id": "music", "name": "Music"},
      {"id": "settings", "name": "Settings", "active": false},
      {"id": "custom", "name": "Customization", "active": false}]}
  ]})";
}

void BM_LevelCountdown121Seconds(benchmark::State& state) {
  TempDir dir;
  auto engine = makeGameEngine(dir.path());
  engine->scenes().addSceneText("Countdown", countdownScene());
  const uint64_t mark = engine->log().next();
  Latencies latencies;
  int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!engine->scenes().loadNow("Countdown")) {
      state.SkipWithError("the countdown scene did not load");
      break;
    }
    const GameManager& manager = *engine->findObjectOfType<GameManager>();
    state.ResumeTiming();
    frames = 0;
    latencies.time([&] {
      while (!manager.isOver && frames < 200 * 60) {
        engine->runFrame(kFrame);
        ++frames;
      }
    });
    if (!manager.isOver) state.SkipWithError("no game over after 200 s");
  }
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["game_seconds"] = static_cast<double>(frames) * kFrame;
  skipOnErrors(state, *engine, mark);
  latencies.report(state);
}
BENCHMARK(BM_LevelCountdown121Seconds)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
