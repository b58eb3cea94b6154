// Loading the "GamePlay" scene from the game's scene folder: the whole
// switch (read the file and its includes, check, build every object, run
// the creation callbacks, drop the previous copy), and the read-and-check
// alone, which a background load does off the main thread.
#include <fstream>
#include <sstream>

#include "bench/BenchSupport.h"
#include "platform/engine/SceneAsset.h"
#include "platform/engine/SceneManager.h"

namespace {

using namespace fl::bench;

void BM_LoadGamePlayScene(benchmark::State& state) {
  TempDir dir;
  auto engine = makeGameEngine(dir.path());
  if (!engine->scenes().loadBuildList()) {
    state.SkipWithError("no build list");
    return;
  }
  Latencies latencies;
  size_t objects = 0;
  for (auto _ : state) {
    bool ok = false;
    latencies.time([&] { ok = engine->scenes().loadNow("GamePlay"); });
    if (!ok) {
      state.SkipWithError("GamePlay did not load");
      break;
    }
  }
  engine->forEachObject([&](fl::GameObject&) { ++objects; });
  state.counters["objects"] = static_cast<double>(objects);
  latencies.report(state);
}
BENCHMARK(BM_LoadGamePlayScene)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ParseGamePlaySceneOnly(benchmark::State& state) {
  std::ifstream in(kSceneDir / "GamePlay.json", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const std::string json = text.str();
  Latencies latencies;
  for (auto _ : state)
    latencies.time([&] { benchmark::DoNotOptimize(fl::parseScene(json, "GamePlay.json", kSceneDir)); });
  state.counters["bytes"] = static_cast<double>(json.size());
  latencies.report(state);
}
BENCHMARK(BM_ParseGamePlaySceneOnly)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
