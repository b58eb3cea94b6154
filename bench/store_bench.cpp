// The store's costs: reads from memory, an unchanged write, and committing
// 8 changed int keys to the SQLite file durably (flush) and crash-safe only
// (end of frame). Commit latencies are reported per call as median_us and
// p90_us, since a mean hides the occasional WAL checkpoint.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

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

// The benchmarks read int keys up to 255 and commit to keys up to 7 * 37 = 259, so this must stay
// above 259 for them to find existing keys.
constexpr int kKeysPerKind = 300;  // about what a game's save holds

std::string intKey(int i) { return "stat int " + std::to_string(i); }

// Int key i holds the value i; the unchanged-write benchmark relies on key 120 holding 120.
void fill(Store& s) {
  for (int i = 0; i < kKeysPerKind; ++i) {
    s.setInt(intKey(i), i);
    s.setFloat("stat float " + std::to_string(i), static_cast<float>(i) * 0.5f);
    s.setString("stat string " + std::to_string(i), "value " + std::to_string(i));
  }
}

// Built before the timed loop, so string formatting is not measured. The count is a power of two
// because the reader wraps its index with & 255: after key 255 comes key 0 again.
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
  // Writes out the changes made by fill first, so that the count checked after the loop can be
  // zero.
  s.endFrame();
  for (auto _ : state) s.setInt("stat int 120", 120);
  if (s.pendingChanges() != 0) state.SkipWithError("an unchanged write made a change");
}
BENCHMARK(BM_WriteUnchangedInt);

fs::path freshBenchFile(const char* name) {
  const fs::path dir = fl::test::binaryDir() / "bench-data";
  fs::create_directories(dir);
  const fs::path file = dir / name;
  // SQLite keeps its log and shared memory in files beside the database. A log left from an
  // earlier run must not meet a new database, so all three go; removing a missing file is no
  // error.
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
  return file;
}

void logToStderr(LogLevel, std::string_view line) {
  // A string_view need not end in a null byte, so the precision limits how much is printed.
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void commitEightInts(benchmark::State& state, const char* fileName, bool durable) {
  Store s(openSqliteBackend(freshBenchFile(fileName), logToStderr), logToStderr);
  fill(s);
  // Commits the 900 filled keys before timing starts, so the first sample covers eight changed
  // keys and not the whole fill.
  if (!s.flush()) {
    state.SkipWithError("cannot write the bench file");
    return;
  }
  // Eight keys spread over the table, as a level's end touches.
  std::vector<std::string> keys;
  for (int i = 0; i < 8; ++i) keys.push_back(intKey(i * 37));
  std::vector<double> micros;
  // Starts above every filled value and grows by one per iteration, so each write is a real
  // change. Key 37 (i = 1) goes from 37 to 302, then to 303; an equal value could leave the commit
  // with nothing to do.
  int32_t round = kKeysPerKind;
  for (auto _ : state) {
    ++round;
    for (int i = 0; i < 8; ++i) s.setInt(keys[i], round + i);
    // The clock starts after the eight setInt calls, so the samples hold the commit alone, while
    // the benchmark's own time per iteration includes the sets.
    const auto start = std::chrono::steady_clock::now();
    const bool ok = durable ? s.flush() : s.endFrame();
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    if (!ok) {
      state.SkipWithError("write failed");
      break;
    }
  }
  // The indexing below needs at least one sample.
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  // With 100 samples this is index 90, and with fewer than ten it is the last, largest one.
  state.counters["p90_us"] = micros[micros.size() * 9 / 10];
}

// Takes a copy, so the caller's samples keep their order. An even count gives the upper of the two
// middle values: 1, 2, 3, 4 gives 3.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The anchor of a durable commit: 4 KiB written over bytes already in a
// file and fdatasync, as a commit into the store's reserved WAL does at
// best. Alternates with the flush above, one of each per iteration, in the
// same folder, so both see the same disk and the same neighbours.
void BM_FlushAgainstRawWrite(benchmark::State& state) {
  Store s(openSqliteBackend(freshBenchFile("against.db"), logToStderr), logToStderr);
  fill(s);
  const fs::path raw = freshBenchFile("raw.bin");
  const int fd = ::open(raw.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  constexpr off_t kFileBytes = 4 * 1024 * 1024, kPage = 4096;
  const std::vector<char> page(kPage, 'x');
  bool ok = s.flush() && fd >= 0;
  // Fills all 1,024 pages and syncs them below, so the timed writes overwrite existing bytes and
  // do not pay for growing the file.
  for (off_t at = 0; ok && at < kFileBytes; at += kPage) ok = ::pwrite(fd, page.data(), kPage, at) == kPage;
  if (!ok || ::fdatasync(fd) != 0) {
    state.SkipWithError("cannot write the bench files");
    if (fd >= 0) ::close(fd);
    return;
  }
  std::vector<std::string> keys;
  for (int i = 0; i < 8; ++i) keys.push_back(intKey(i * 37));
  std::vector<double> flushes, writes;
  int32_t round = kKeysPerKind;
  off_t at = 0;
  using Clock = std::chrono::steady_clock;
  auto micros = [](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); };
  for (auto _ : state) {
    ++round;
    for (int i = 0; i < 8; ++i) s.setInt(keys[i], round + i);
    auto start = Clock::now();
    ok = s.flush();
    flushes.push_back(micros(Clock::now() - start));
    start = Clock::now();
    // After a failed flush the write is skipped; the short sample is still recorded, but the loop
    // ends with an error.
    ok = ok && ::pwrite(fd, page.data(), kPage, at) == kPage && ::fdatasync(fd) == 0;
    writes.push_back(micros(Clock::now() - start));
    // Returns to offset 0 after the last page, so no write extends the file.
    at = (at + kPage) % kFileBytes;
    if (!ok) {
      state.SkipWithError("write failed");
      break;
    }
  }
  ::close(fd);
  const double flush = median(flushes), write = median(writes);
  state.counters["flush_median_us"] = flush;
  state.counters["raw_median_us"] = write;
  state.counters["ratio"] = write > 0 ? flush / write : 0;
}
// A commit mostly waits for the disk, which CPU time does not show, so wall time decides how many
// iterations run.
BENCHMARK(BM_FlushAgainstRawWrite)->UseRealTime();

void BM_FlushEightInts(benchmark::State& state) { commitEightInts(state, "flush.db", true); }
BENCHMARK(BM_FlushEightInts)->UseRealTime();

void BM_EndFrameEightInts(benchmark::State& state) { commitEightInts(state, "frame.db", false); }
BENCHMARK(BM_EndFrameEightInts)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
