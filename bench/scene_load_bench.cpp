// Loading the "GamePlay" scene from the game's scene folder: the whole
// switch (read the file and its includes, check, build every object, run
// the creation callbacks, drop the previous copy), the read-and-check
// alone, which a background load does off the main thread (with each of
// the two readers), and the building alone from a scene already read. The anchors parse the same
// files (each once) with nlohmann-json and with simdjson. A generated
// scene of 200,000 objects shows the loader's time and memory at size.
#include <malloc.h>
#include <simdjson.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "bench/BenchSupport.h"
#include "platform/engine/SceneAsset.h"
#include "platform/engine/SceneManager.h"

namespace {

using namespace fl::bench;

std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void collectIncludes(const nlohmann::json& j, std::set<std::string>& files) {
  if (j.is_object()) {
    if (auto it = j.find("include"); it != j.end() && it->is_string()) {
      const std::string rel = it->get<std::string>();
      if (files.insert(rel).second) collectIncludes(nlohmann::json::parse(readText(kSceneDir / rel)), files);
    }
    for (const auto& [k, v] : j.items()) collectIncludes(v, files);
  } else if (j.is_array()) {
    for (const auto& e : j) collectIncludes(e, files);
  }
}

// GamePlay.json and every file its includes reach, each once.
const std::vector<std::string>& gamePlayFiles() {
  static const std::vector<std::string> texts = [] {
    std::set<std::string> files{"GamePlay.json"};
    collectIncludes(nlohmann::json::parse(readText(kSceneDir / "GamePlay.json")), files);
    std::vector<std::string> out;
    for (const std::string& f : files) out.push_back(readText(kSceneDir / f));
    return out;
  }();
  return texts;
}

void reportFiles(benchmark::State& state) {
  size_t bytes = 0;
  for (const std::string& t : gamePlayFiles()) bytes += t.size();
  state.counters["files"] = static_cast<double>(gamePlayFiles().size());
  state.counters["bytes"] = static_cast<double>(bytes);
}

// 2,000 groups of 100 (a group and 99 crates with a renderer each).
std::string generatedScene() {
  std::string s = R"({"name": "Generated", "objects": [)";
  for (int g = 0; g < 2000; ++g) {
    if (g) s += ',';
    s += R"({"name": "Group )" + std::to_string(g) + R"(", "position": [)" + std::to_string(g % 50) + ", 0, " +
         std::to_string(g / 50) + R"(], "children": [)";
    for (int c = 0; c < 99; ++c) {
      if (c) s += ',';
      s += R"({"name": "Crate )" + std::to_string(c) + R"(", "position": [)" + std::to_string(c % 10) + ".5, 0, " +
           std::to_string(c / 10) + R"(.25], "components": [{"type": "Renderer", "fields": {"mesh": "Box", "size": [1, 1, 1]}}]})";
    }
    s += "]}";
  }
  return s + "]}";
}

size_t heapInUse() { return mallinfo2().uordblks; }

size_t residentBytes() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<size_t>(resident) * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

size_t peakResidentBytes() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return static_cast<size_t>(u.ru_maxrss) * 1024;
}

// Time of loadNow into an empty engine, and the heap that stays in use once
// the scene is up (the loaded scene's objects and whatever the loader kept),
// against the scene text's size; and how far the process's peak resident
// size rose over the first load (the most the load held at once: the
// text's documents, the read scene and the objects), which the benchmark
// runs first so that no earlier one has raised the peak.
void BM_LoadGeneratedScene(benchmark::State& state) {
  const std::string text = generatedScene();
  Latencies latencies;
  double added = 0, peak = 0;
  for (auto _ : state) {
    TempDir dir;
    auto engine = makeGameEngine(dir.path());
    engine->scenes().addSceneText("Generated", text);
    const size_t before = heapInUse(), residentBefore = residentBytes();
    bool ok = false;
    latencies.time([&] { ok = engine->scenes().loadNow("Generated"); });
    if (peak == 0) peak = static_cast<double>(peakResidentBytes()) - static_cast<double>(residentBefore);
    if (!ok) {
      state.SkipWithError("the generated scene did not load");
      break;
    }
    added = static_cast<double>(heapInUse() - before);
  }
  state.counters["text_MB"] = static_cast<double>(text.size()) / 1e6;
  state.counters["added_MB"] = added / 1e6;
  state.counters["added_per_text"] = added / static_cast<double>(text.size());
  state.counters["peak_added_MB"] = peak / 1e6;
  latencies.report(state);
}
BENCHMARK(BM_LoadGeneratedScene)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The game's engine with its build list read; none (the benchmark skipped)
// when there is no list.
std::unique_ptr<fl::Engine> gameEngine(benchmark::State& state, const TempDir& dir) {
  auto engine = makeGameEngine(dir.path());
  if (engine->scenes().loadBuildList()) return engine;
  state.SkipWithError("no build list");
  return nullptr;
}

void BM_LoadGamePlayScene(benchmark::State& state) {
  TempDir dir;
  auto engine = gameEngine(state, dir);
  if (!engine) return;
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

void parseGamePlay(benchmark::State& state, fl::SceneReader reader) {
  const std::string json = readText(kSceneDir / "GamePlay.json");
  Latencies latencies;
  for (auto _ : state)
    latencies.time([&] { benchmark::DoNotOptimize(fl::parseScene(json, "GamePlay.json", kSceneDir, reader)); });
  state.counters["bytes"] = static_cast<double>(json.size());
  latencies.report(state);
}

void BM_ParseGamePlaySceneOnly(benchmark::State& state) { parseGamePlay(state, fl::SceneReader::Fast); }
BENCHMARK(BM_ParseGamePlaySceneOnly)->UseRealTime()->Unit(benchmark::kMillisecond);

// The same with the exact reader alone, which the browser build uses.
void BM_ParseGamePlaySceneExactReader(benchmark::State& state) { parseGamePlay(state, fl::SceneReader::Exact); }
BENCHMARK(BM_ParseGamePlaySceneExactReader)->UseRealTime()->Unit(benchmark::kMillisecond);

// The switch to a scene already read and checked: what a background load
// leaves to the main thread (build the objects, run their creation
// callbacks, drop the previous copy).
void BM_BuildGamePlaySceneOnly(benchmark::State& state) {
  TempDir dir;
  auto engine = gameEngine(state, dir);
  if (!engine) return;
  Latencies latencies;
  for (auto _ : state) {
    auto op = engine->scenes().loadAsync("GamePlay");
    engine->scenes().beginFrame();
    op->allowSceneActivation = true;
    latencies.time([&] { engine->scenes().endOfFrame(); });
    if (!op->isDone()) {
      state.SkipWithError("GamePlay did not switch");
      break;
    }
  }
  latencies.report(state);
}
BENCHMARK(BM_BuildGamePlaySceneOnly)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_NlohmannParseGamePlayFiles(benchmark::State& state) {
  Latencies latencies;
  for (auto _ : state)
    latencies.time([&] {
      for (const std::string& t : gamePlayFiles()) benchmark::DoNotOptimize(nlohmann::ordered_json::parse(t));
    });
  reportFiles(state);
  latencies.report(state);
}
BENCHMARK(BM_NlohmannParseGamePlayFiles)->UseRealTime()->Unit(benchmark::kMillisecond);

// simdjson's parser reuses its buffers from one document to the next, as a
// loader keeping one parser would.
void BM_SimdjsonParseGamePlayFiles(benchmark::State& state) {
  simdjson::dom::parser parser;
  Latencies latencies;
  for (auto _ : state)
    latencies.time([&] {
      for (const std::string& t : gamePlayFiles()) {
        simdjson::dom::element doc;
        if (parser.parse(t).get(doc)) state.SkipWithError("simdjson refused a scene file");
        benchmark::DoNotOptimize(doc);
      }
    });
  reportFiles(state);
  latencies.report(state);
}
BENCHMARK(BM_SimdjsonParseGamePlayFiles)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
