// Engine runtime figures: per-frame dispatch at small and large counts
// against a plain virtual call, a stored int read each frame, a log line nobody prints, and
// loading a large scene file against parsing the same text alone.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ClassBuilder.h"
#include "platform/engine/SceneAsset.h"
#include "platform/engine/SceneManager.h"
#include "platform/store/Store.h"

// The anchor: the same increment through a plain C++ virtual call on
// separately allocated objects, in the same process. Outside the anonymous
// namespace and not inlined, so the compiler cannot prove the one override
// and replace the call with the increment.
namespace bench_anchor {
struct PlainBase {
  virtual ~PlainBase() = default;
  virtual void update() = 0;
};
struct PlainTicker : PlainBase {
  int ticks = 0;
  [[gnu::noinline]] void update() override { ++ticks; }
};
}  // namespace bench_anchor

namespace {

// One counter increment per frame: the cheapest real behaviour.
class Ticker : public fl::Behaviour {
 public:
  int ticks = 0;
  void update() override { ++ticks; }
};

// Reads one stored int per frame by the key's name, as a runtime string.
class StringKeyReader : public fl::Behaviour {
 public:
  int sum = 0;
  void update() override { sum += store().getInt(std::string_view("benchLevel"), 1); }
};

// The same read through the key resolved once to a number, as the game's
// named keys are.
constexpr fl::store::Key kBenchLevel{"benchLevel"};
class HandleKeyReader : public fl::Behaviour {
 public:
  int sum = 0;
  void update() override { sum += store().getInt(kBenchLevel, 1); }
};

// Frames of `count` behaviours of class T, each on its own object, reported
// per behaviour. The objects are made in scene order, as a loaded scene's are.
template <class T>
void runDispatch(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  fl::Engine engine;
  engine.store().setInt("benchLevel", 3);
  for (int i = 0; i < count; ++i) engine.createObject("t" + std::to_string(i)).addComponent<T>();
  engine.runFrame(1.0 / 60);
  for (auto _ : state) engine.runFrame(1.0 / 60);
  state.counters["ns_per_behaviour"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

FL_CLASS(Ticker, "BenchTicker") { c.field("ticks", &Ticker::ticks); }
FL_CLASS(StringKeyReader, "BenchStringKeyReader") {}
FL_CLASS(HandleKeyReader, "BenchHandleKeyReader") {}

static void BM_FrameDispatch(benchmark::State& state) { runDispatch<Ticker>(state); }
BENCHMARK(BM_FrameDispatch)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

static void BM_StoredIntByString(benchmark::State& state) { runDispatch<StringKeyReader>(state); }
BENCHMARK(BM_StoredIntByString)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

static void BM_StoredIntByKey(benchmark::State& state) { runDispatch<HandleKeyReader>(state); }
BENCHMARK(BM_StoredIntByKey)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

static void BM_PlainVirtualCall(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<bench_anchor::PlainBase>> objects;
  // Interleaved with other allocations, as engine objects are, so the
  // anchor does not get a tighter heap layout than the engine.
  std::vector<std::unique_ptr<std::string>> spacers;
  for (int i = 0; i < count; ++i) {
    objects.push_back(std::make_unique<bench_anchor::PlainTicker>());
    spacers.push_back(std::make_unique<std::string>(std::string(100, 'x')));
  }
  for (auto _ : state) {
    for (auto& o : objects) o->update();
    benchmark::ClobberMemory();
  }
  state.counters["ns_per_behaviour"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainVirtualCall)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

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
