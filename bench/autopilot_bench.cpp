// Wall time of the autopilot playing the game: the real executable runs
// `--headless --autoplay N` in a fresh data folder (start-up, the splash,
// the menus, every frame of play and the final save included), with the
// main menu's connectivity probe on a closed port so that it fails at once.
// A run that does not win every level is reported as an error, not a time.
#include <sys/wait.h>

#include <fstream>

#include "bench/BenchSupport.h"
#include "tests/support/BuildPaths.h"

namespace {

using namespace fl::bench;

const std::string kBinary = fl::test::firelineBinary().string();

std::string lastLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line, last;
  while (std::getline(in, line)) last = line;
  return last;
}

void autoplay(benchmark::State& state, int levels) {
  if (!fs::exists(kBinary)) {
    state.SkipWithError(("build the fireline target first: " + kBinary + " is missing").c_str());
    return;
  }
  uint64_t seed = 1;
  std::string last;
  for (auto _ : state) {
    TempDir data;
    const fs::path out = data.path() / "out.txt";
    const std::string cmd = kBinary + " --headless --autoplay " + std::to_string(levels) + " --seed " +
                            std::to_string(seed++) + " --data-dir " + data.path().string() +
                            " --setting crosspromo.probeUrl=http://127.0.0.1:9/ > " + out.string() + " 2>/dev/null";
    const auto start = Latencies::Clock::now();
    const int status = std::system(cmd.c_str());
    state.SetIterationTime(std::chrono::duration<double>(Latencies::Clock::now() - start).count());
    last = lastLine(out);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError(("the autopilot did not win: " + last).c_str());
      return;
    }
  }
  state.SetLabel(last.substr(last.find("] ") + 2));
}

void BM_AutopilotFirstThreeLevels(benchmark::State& state) { autoplay(state, 3); }
BENCHMARK(BM_AutopilotFirstThreeLevels)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_AutopilotAllTenLevels(benchmark::State& state) { autoplay(state, 10); }
BENCHMARK(BM_AutopilotAllTenLevels)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
