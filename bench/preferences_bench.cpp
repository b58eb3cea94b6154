// A change of the saved progress as the game makes one: Preferences reads
// its eight keys afresh, the setter writes all eight back and flushes, on
// the real SQLite store in a temp folder. Only the changed key reaches the
// file (unchanged writes record nothing), so one call is one durable commit
// of one row.
#include "bench/BenchSupport.h"
#include "core/Preferences.h"

namespace {

using namespace fl::bench;

void BM_PreferencesChange(benchmark::State& state) {
  TempDir dir;
  auto store = openGameStore(dir.path());
  Preferences::Instance(*store).setLevel(1);  // the eight keys exist, as after a first run
  Latencies latencies;
  int32_t level = 1;
  for (auto _ : state) {
    level = level % 10 + 1;
    latencies.time([&] { Preferences::Instance(*store).setLevel(level); });
  }
  if (store->getInt("level", 0) != level) state.SkipWithError("the level was not kept");
  latencies.report(state);
}
BENCHMARK(BM_PreferencesChange)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
