// Peak memory of a whole headless run of the game: the release executable
// runs as a child process in a fresh data folder, and its peak resident set
// comes from the kernel's accounting of that child when it ends (wait4, the
// per-child form of getrusage(RUSAGE_CHILDREN)). Two runs: ten minutes of
// game time from the splash on (menus idle after the first seconds), and the
// autopilot playing every level.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include "bench/BenchSupport.h"
#include "tests/support/BuildPaths.h"

namespace {

using namespace fl::bench;

const std::string kBinary = fl::test::firelineBinary().string();

struct ChildRun {
  int exitCode = -1;
  double peakMegabytes = 0;
  double seconds = 0;
};

ChildRun runChild(std::vector<std::string> args) {
  TempDir data;
  args.insert(args.begin(), kBinary);
  for (const char* a : {"--data-dir", data.path().c_str(), "--setting", "crosspromo.probeUrl=http://127.0.0.1:1/",
                        "--setting", "crosspromo.sheetHost=http://127.0.0.1:1"})
    args.emplace_back(a);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const auto start = Latencies::Clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int devNull = ::open("/dev/null", O_WRONLY);
    ::dup2(devNull, STDOUT_FILENO);
    ::dup2(devNull, STDERR_FILENO);
    ::execv(kBinary.c_str(), argv.data());
    ::_exit(127);
  }
  ChildRun run;
  int status = 0;
  rusage usage{};
  if (pid > 0 && ::wait4(pid, &status, 0, &usage) == pid) {
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
  }
  run.seconds = std::chrono::duration<double>(Latencies::Clock::now() - start).count();
  return run;
}

void peakMemory(benchmark::State& state, const std::vector<std::string>& args) {
  ChildRun run;
  for (auto _ : state) run = runChild(args);
  // A run that did not end cleanly still shows its peak, labelled with its exit code.
  if (run.exitCode != 0) state.SetLabel("fireline exited with " + std::to_string(run.exitCode));
  state.counters["peak_rss_MB"] = run.peakMegabytes;
  state.counters["run_s"] = run.seconds;
}

void BM_PeakMemoryHeadless600s(benchmark::State& state) { peakMemory(state, {"--headless", "--seconds", "600"}); }
BENCHMARK(BM_PeakMemoryHeadless600s)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

void BM_PeakMemoryAutopilotTenLevels(benchmark::State& state) { peakMemory(state, {"--headless", "--autoplay", "10"}); }
BENCHMARK(BM_PeakMemoryAutopilotTenLevels)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
