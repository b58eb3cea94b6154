// The store's costs: reads from memory, an unchanged write, and committing
// 8 changed int keys to the SQLite file durably (flush) and crash-safe only
// (end of frame). Commit latencies are reported per call as median_us and
// p90_us, since a mean hides the occasional WAL checkpoint.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/SqliteBackend.h"
#include "platform/store/Store.h"
#include "tests/support/BuildPaths.h"

namespace {

using namespace fl::store;
namespace fs = std::filesystem;

constexpr int kKeysPerKind = 300;  // about what a game's save holds

std::string intKey(int i) { return "stat int " + std::to_string(i); }

void fill(Store& s) {
  for (int i = 0; i < kKeysPerKind; ++i) {
    s.setInt(intKey(i), i);
    s.setFloat("stat float " + std::to_string(i), static_cast<float>(i) * 0.5f);
    s.setString("stat string " + std::to_string(i), "value " + std::to_string(i));
  }
}

std::vector<std::string> readKeys() {
  std::vector<std::string> keys;
  for (int i = 0; i < 256; ++i) keys.push_back(intKey(i));
  return keys;
}

void BM_ReadIntSameKey(benchmark::State& state) {
  Store s(makeMemoryBackend());
  fill(s);
  for (auto _ : state) benchmark::DoNotOptimize(s.getInt("stat int 120"));
}
BENCHMARK(BM_ReadIntSameKey);

void BM_ReadIntManyKeys(benchmark::State& state) {
  Store s(makeMemoryBackend());
  fill(s);
  const std::vector<std::string> keys = readKeys();
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(s.getInt(std::string_view(keys[i++ & 255])));
}
BENCHMARK(BM_ReadIntManyKeys);

void BM_ReadFloat(benchmark::State& state) {
  Store s(makeMemoryBackend());
  fill(s);
  for (auto _ : state) benchmark::DoNotOptimize(s.getFloat("stat float 120"));
}
BENCHMARK(BM_ReadFloat);

void BM_PeekString(benchmark::State& state) {
  Store s(makeMemoryBackend());
  fill(s);
  for (auto _ : state) benchmark::DoNotOptimize(s.peekString("stat string 120"));
}
BENCHMARK(BM_PeekString);

void BM_ReadAbsentKey(benchmark::State& state) {
  Store s(makeMemoryBackend());
  fill(s);
  for (auto _ : state) benchmark::DoNotOptimize(s.getInt("no such key", -1));
}
BENCHMARK(BM_ReadAbsentKey);

void BM_WriteUnchangedInt(benchmark::State& state) {
  Store s(makeMemoryBackend());
  fill(s);
  s.endFrame();
  for (auto _ : state) s.setInt("stat int 120", 120);
  if (s.pendingChanges() != 0) state.SkipWithError("an unchanged write made a change");
}
BENCHMARK(BM_WriteUnchangedInt);

fs::path freshBenchFile(const char* name) {
  const fs::path dir = fl::test::binaryDir() / "bench-data";
  fs::create_directories(dir);
  const fs::path file = dir / name;
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
  return file;
}

void logToStderr(LogLevel, std::string_view line) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void commitEightInts(benchmark::State& state, const char* fileName, bool durable) {
  Store s(openSqliteBackend(freshBenchFile(fileName), logToStderr), logToStderr);
  fill(s);
  if (!s.flush()) {
    state.SkipWithError("cannot write the bench file");
    return;
  }
  // Eight keys spread over the table, as a level's end touches.
  std::vector<std::string> keys;
  for (int i = 0; i < 8; ++i) keys.push_back(intKey(i * 37));
  std::vector<double> micros;
  int32_t round = kKeysPerKind;
  for (auto _ : state) {
    ++round;
    for (int i = 0; i < 8; ++i) s.setInt(keys[i], round + i);
    const auto start = std::chrono::steady_clock::now();
    const bool ok = durable ? s.flush() : s.endFrame();
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    if (!ok) {
      state.SkipWithError("write failed");
      break;
    }
  }
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p90_us"] = micros[micros.size() * 9 / 10];
}

void BM_FlushEightInts(benchmark::State& state) { commitEightInts(state, "flush.db", true); }
BENCHMARK(BM_FlushEightInts)->UseRealTime();

void BM_EndFrameEightInts(benchmark::State& state) { commitEightInts(state, "frame.db", false); }
BENCHMARK(BM_EndFrameEightInts)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
