// Engine runtime figures: per-frame dispatch, a log line nobody prints, and
// loading a large scene file against parsing the same text alone.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ClassBuilder.h"
#include "platform/engine/SceneAsset.h"
#include "platform/engine/SceneManager.h"

namespace {

// One counter increment per frame: the cheapest real behaviour.
class Ticker : public fl::Behaviour {
 public:
  int ticks = 0;
  void update() override { ++ticks; }
};

}  // namespace

FL_CLASS(Ticker, "BenchTicker") { c.field("ticks", &Ticker::ticks); }

static void BM_FrameDispatch1000(benchmark::State& state) {
  fl::Engine engine;
  for (int i = 0; i < 1000; ++i) engine.createObject("t" + std::to_string(i)).addComponent<Ticker>();
  engine.runFrame(1.0 / 60);
  for (auto _ : state) engine.runFrame(1.0 / 60);
  // Per behaviour: the whole frame's cost divided by the behaviours.
  state.counters["ns_per_behaviour"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 1000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameDispatch1000)->Unit(benchmark::kMicrosecond);

static void BM_LogLineNoSink(benchmark::State& state) {
  fl::DebugLog log;
  std::string line = "true";
  for (auto _ : state) log.info(line);
}
BENCHMARK(BM_LogLineNoSink);

namespace {
std::string generatedScene(int objects) {
  std::string s = R"({"name": "Big", "objects": [)";
  for (int i = 0; i < objects; ++i) {
    if (i) s += ",";
    s += R"({"id": "o)" + std::to_string(i) + R"(", "name": "Obj)" + std::to_string(i) +
         R"(", "position": [1, 2, 3], "components": [{"type": "BenchTicker", "fields": {"ticks": )" +
         std::to_string(i) + "}}]}";
  }
  return s + "]}";
}
}  // namespace

static void BM_ParseJsonOnly20k(benchmark::State& state) {
  std::string text = generatedScene(20000);
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::ordered_json::parse(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseJsonOnly20k)->Unit(benchmark::kMillisecond);

static void BM_LoadScene20k(benchmark::State& state) {
  std::string text = generatedScene(20000);
  fl::Engine engine;
  engine.scenes().addSceneText("Big", text);
  for (auto _ : state) {
    if (!engine.scenes().loadNow("Big")) state.SkipWithError("load failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LoadScene20k)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
