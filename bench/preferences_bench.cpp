// A change of the saved progress as the game makes one: Preferences reads
// its eight keys afresh, the setter writes all eight back and flushes, on
// the real SQLite store in a temp folder. Only the changed key reaches the
// file (unchanged writes record nothing), so one call is one durable commit
// of one row.
//
// The argument is the number of changes made, untimed, before timing
// starts: 0 is a session's first changes, whose commits each grow the WAL
// file; after 1100 the WAL has passed its 1000-page checkpoint and commits
// overwrite pages already in the file, so the sync has no file size to
// write with them.
#include "bench/BenchSupport.h"
#include "core/Preferences.h"

namespace {

using namespace fl::bench;

void BM_PreferencesChange(benchmark::State& state) {
  TempDir dir;
  auto store = openGameStore(dir.path());
  Preferences::Instance(*store).setLevel(1);  // the eight keys exist, as after a first run
  int32_t level = 1;
  for (int64_t i = 0; i < state.range(0); ++i) Preferences::Instance(*store).setLevel(level = level % 10 + 1);
  Latencies latencies;
  for (auto _ : state) {
    level = level % 10 + 1;
    latencies.time([&] { Preferences::Instance(*store).setLevel(level); });
  }
  if (store->getInt("level", 0) != level) state.SkipWithError("the level was not kept");
  latencies.report(state);
}
BENCHMARK(BM_PreferencesChange)->Arg(0)->Arg(1100)->Iterations(800)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
