// The busiest frame the game has, headless: the real GamePlay scene on the
// real store with the highest level started, all eleven touch controls
// customized (so the layout appliers log eleven lines a frame), the
// countdown and the other counters running, and 50 enemy soldiers active.
// The level's own active soldiers are topped up to 50 with copies of
// parts/enemies/Soldier.json added to the scene text (each included with its
// own id prefix) in a ring 8 to 20 m around the level's player spawn, so they
// see the player and shoot; their hits do no damage, so the level stays in
// play however long the benchmark runs.
//
// BM_BusiestFrame times whole frames (kits, physics, triggers, the game).
// BM_BusiestFramePlayed feeds a player's look and walk every frame, and
// BM_BusiestFrameRecorded also writes a recording of it (a digest of the
// state every 60 frames). BM_RecordingCost gives what recording costs a
// frame against played frames of the same run, and BM_StateDigest the
// digest alone.
// BM_GameBehaviourUpdates times only the game's own per-frame work: the
// update() of every active behaviour whose class is the game's (not in the
// engine's or the kits' namespace fl::), called in scene order as the frame
// does, with the same try/catch around each. BM_UpdatesByClass reports the
// same per class, for the game's classes and the kits' alike.
#include <cxxabi.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/cli/Options.h"
#include "app/replay/Recorder.h"
#include "bench/BenchSupport.h"
#include "core/StoreKeys.h"
#include "gameplay/LevelManager.h"
#include "gameplay/Timers.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Widgets.h"
#include "platform/kits/shooter/ShooterPlayer.h"
#include "platform/kits/shooter/SoldierDamage.h"

namespace {

using namespace fl::bench;
using Json = nlohmann::ordered_json;

constexpr double kFrame = 1.0 / 60;
constexpr int kEnemies = 50;

std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string demangled(const std::type_index& t) {
  int status = 0;
  char* name = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && name ? name : t.name();
  std::free(name);
  return out;
}

bool isGameClass(const fl::Component& c) { return !demangled(c.classInfo().type).starts_with("fl::"); }

class BusiestLevel {
 public:
  BusiestLevel() {
    const std::string gamePlay = readText(kSceneDir / "GamePlay.json");
    // First pass: the level as the game has it, to count its soldiers.
    start(gamePlay);
    if (!error.empty()) return;
    levelSoldiers = activeSoldiers();
    const int extra = std::max(0, kEnemies - levelSoldiers);
    if (extra > 0) start(withExtraSoldiers(gamePlay, extra));
    addedSoldiers = extra;
    if (error.empty() && activeSoldiers() != std::max(kEnemies, levelSoldiers))
      error = "expected " + std::to_string(kEnemies) + " active soldiers, found " + std::to_string(activeSoldiers());
  }

  void frame() {
    keepInPlay();
    engine->runFrame(kFrame);
  }
  // Keeps the level from ending: the player at full health, the countdown
  // topped up before it runs out.
  void keepInPlay() {
    if (player) player->hitPoints = player->maxHitPoints;
    if (timers && timers->timess < 30) timers->timess = 200;
  }

  std::string error;
  int level = 0;
  int levelSoldiers = 0;
  int addedSoldiers = 0;
  std::unique_ptr<TempDir> dir;
  std::unique_ptr<fl::Engine> engine;

 private:
  void start(const std::string& sceneText) {
    engine.reset();
    dir = std::make_unique<TempDir>();
    engine = makeGameEngine(dir->path());
    fl::store::Store& store = engine->store();
    for (size_t i = 0; i < keys::Controls.size(); ++i) {
      const auto& c = keys::Controls[i];
      store.setString(c.flag, keys::Customized);
      store.setFloat(c.x, 120.0f + 90.0f * static_cast<float>(i));
      store.setFloat(c.y, 160.0f + 20.0f * static_cast<float>(i % 3));
      store.setFloat(c.z, 0.0f);
    }
    if (!engine->scenes().loadBuildList() || !engine->scenes().loadNow("Splash")) {
      error = "the splash did not load";
      return;
    }
    engine->scenes().addSceneText("GamePlay", sceneText);
    if (!engine->scenes().loadNow("GamePlay")) {
      const std::vector<std::string> lines = engine->log().texts();
      error = "GamePlay did not load: " + (lines.empty() ? std::string() : lines.back());
      return;
    }
    auto* levels = engine->findObjectOfType<LevelManager>();
    level = static_cast<int>(levels->Levels.size());
    store.setInt(keys::Level, level);
    store.setInt(keys::LevelUnlock, level);
    engine->runFrame(kFrame);
    fl::GameObject* accept = engine->findByPath("UI/MissionPanel/Accept");
    if (!accept || !accept->requireComponent<fl::Button>().press()) {
      error = "the briefing could not be accepted";
      return;
    }
    fl::GameObject* p = engine->findWithTag("Player");
    player = p ? p->getComponent<fl::kits::ShooterPlayer>() : nullptr;
    timers = engine->findObjectOfType<Timers>();
    for (int i = 0; i < 120; ++i) frame();
    if (!player) error = "level " + std::to_string(level) + " has no player on foot";
  }

  int activeSoldiers() {
    int n = 0;
    for (auto* s : engine->findObjectsOfType<fl::kits::SoldierDamage>()) n += s->isActiveAndEnabled();
    return n;
  }

  // GamePlay with `count` soldiers more, around the spawn of the highest level.
  std::string withExtraSoldiers(const std::string& gamePlay, int count) {
    auto* levels = engine->findObjectOfType<LevelManager>();
    const fl::Vec3 spawn = levels->playerSpawns.at(static_cast<size_t>(level - 1))->position();
    Json scene = Json::parse(gamePlay);
    Json group = {{"name", "BenchEnemies"}, {"children", Json::array()}};
    for (int i = 0; i < count; ++i) {
      const double angle = 6.283185307 * i / count;
      const double radius = 8.0 + 12.0 * (i % 4) / 3.0;
      group["children"].push_back({{"include", "parts/enemies/Soldier.json"},
                                   {"as", "bench" + std::to_string(i)},
                                   {"name", "BenchSoldier" + std::to_string(i)},
                                   {"position", {spawn.x + radius * std::cos(angle), spawn.y, spawn.z + radius * std::sin(angle)}},
                                   {"set", {{"EnemySoldier.damagePerHit", 0}}}});
    }
    scene["objects"].push_back(group);
    return scene.dump();
  }

  fl::kits::ShooterPlayer* player = nullptr;
  Timers* timers = nullptr;
};

void describe(benchmark::State& state, BusiestLevel& b) {
  state.counters["level"] = b.level;
  state.counters["level_soldiers"] = b.levelSoldiers;
  state.counters["added_soldiers"] = b.addedSoldiers;
  double objects = 0;
  b.engine->forEachObject([&](fl::GameObject&) { ++objects; });
  state.counters["objects"] = objects;
}

// A player's input for the frame: the look moves every frame, the walk
// key changes every second.
void feedPlayer(fl::Engine& e) {
  const uint64_t f = e.time().frame;
  e.input().setAxis("Mouse X", 0.1f * static_cast<float>(f % 17));
  e.input().setAxis("Mouse Y", -0.05f * static_cast<float>(f % 5));
  if (f % 60 == 0) e.input().pressKey('w');
  if (f % 60 == 30) e.input().releaseKey('w');
}

void timeFrames(benchmark::State& state, bool played, bool record) {
  BusiestLevel b;
  if (!b.error.empty()) {
    state.SkipWithError(b.error.c_str());
    return;
  }
  std::unique_ptr<fl::app::Recorder> recorder;
  if (record) {
    std::string why;
    recorder = fl::app::Recorder::start(*b.engine, b.dir->path() / "run.jsonl",
                                        {fl::app::gameVersion(), 0, kFrame, {}, b.engine->store().entries()}, why);
    if (!recorder) return state.SkipWithError(why.c_str());
  }
  const uint64_t logBefore = b.engine->log().next();
  const uint64_t frameBefore = b.engine->time().frame;
  Latencies latencies;
  double total = 0;
  for (auto _ : state) {
    b.keepInPlay();
    if (played) feedPlayer(*b.engine);
    const auto start = Latencies::Clock::now();
    b.engine->runFrame(kFrame);
    const auto spent = Latencies::Clock::now() - start;
    latencies.add(spent);
    total += std::chrono::duration<double, std::micro>(spent).count();
  }
  const double frames = static_cast<double>(b.engine->time().frame - frameBefore);
  state.counters["log_lines_per_frame"] = static_cast<double>(b.engine->log().next() - logBefore) / frames;
  // The digest every 60 frames shows in the mean, not in the median.
  state.counters["mean_us"] = total / frames;
  describe(state, b);
  latencies.report(state);
  if (recorder) {
    std::string why;
    recorder->finish(why);
    state.counters["bytes_per_frame"] = static_cast<double>(fs::file_size(b.dir->path() / "run.jsonl")) / frames;
  }
}

void BM_BusiestFrame(benchmark::State& state) { timeFrames(state, false, false); }
BENCHMARK(BM_BusiestFrame)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_BusiestFramePlayed(benchmark::State& state) { timeFrames(state, true, false); }
BENCHMARK(BM_BusiestFramePlayed)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_BusiestFrameRecorded(benchmark::State& state) { timeFrames(state, true, true); }
BENCHMARK(BM_BusiestFrameRecorded)->UseRealTime()->Unit(benchmark::kMicrosecond);

// What recording costs a frame, with its anchor in the same run: blocks of
// 600 played frames, every other one recorded (a recorder started and
// finished for it, so its file's opening and end are counted too), timed
// frame by frame. Medians, so the odd frame another process delays counts
// for nothing: the recording's cost is what a recorded frame without a
// check takes over a played one, plus a check frame's extra spread over
// its 60 frames.
void BM_RecordingCost(benchmark::State& state) {
  BusiestLevel b;
  if (!b.error.empty()) return state.SkipWithError(b.error.c_str());
  // Blocks start on a check's frame, so each holds ten checks and ends on one.
  while (b.engine->time().frame % fl::app::kCheckEvery != 0) b.frame();
  constexpr int kBlock = 600;
  Latencies played, recorded, checks, digests;
  size_t block = 0;
  std::unique_ptr<fl::app::Recorder> recorder;
  std::string why;
  for (auto _ : state) {
    const uint64_t frame = b.engine->time().frame;
    if (frame % kBlock == 0) {
      if (recorder && !recorder->finish(why)) return state.SkipWithError(why.c_str());
      recorder.reset();
      if (++block % 2 == 0) {
        recorder = fl::app::Recorder::start(*b.engine, b.dir->path() / "run.jsonl",
                                            {fl::app::gameVersion(), 0, kFrame, {}, b.engine->store().entries()}, why);
        if (!recorder) return state.SkipWithError(why.c_str());
      }
    }
    b.keepInPlay();
    feedPlayer(*b.engine);
    const auto start = Latencies::Clock::now();
    b.engine->runFrame(kFrame);
    const auto spent = Latencies::Clock::now() - start;
    (!recorder ? played : (frame + 1) % fl::app::kCheckEvery == 0 ? checks : recorded).add(spent);
    // The digest alone where a check takes it, after a frame (not in the
    // played frames' times).
    if (!recorder && (frame + 1) % fl::app::kCheckEvery == 0)
      digests.time([&] { benchmark::DoNotOptimize(fl::app::digestState(*b.engine)); });
  }
  if (recorder) recorder->finish(why);
  const double p = played.median(), r = recorded.median(), c = checks.median();
  if (p <= 0 || r <= 0 || c <= 0) return state.SkipWithError("too few frames for a recorded block");
  const double cost = (r - p) + (c - r) / static_cast<double>(fl::app::kCheckEvery);
  state.counters["played_median_us"] = p;
  state.counters["recorded_median_us"] = r;
  state.counters["check_frame_median_us"] = c;
  state.counters["digest_after_frame_median_us"] = digests.median();
  state.counters["recording_us_per_frame"] = cost;
  state.counters["recording_share_pct"] = 100.0 * cost / p;
  describe(state, b);
}
BENCHMARK(BM_RecordingCost)->UseRealTime()->Unit(benchmark::kMicrosecond)->Iterations(60000);

// The state check a recording keeps every 60 frames, alone, on the
// busiest frame's state: per_frame_us is its share of each frame.
void BM_StateDigest(benchmark::State& state) {
  BusiestLevel b;
  if (!b.error.empty()) {
    state.SkipWithError(b.error.c_str());
    return;
  }
  Latencies latencies;
  for (auto _ : state) latencies.time([&] { benchmark::DoNotOptimize(fl::app::digestState(*b.engine)); });
  latencies.report(state);
  // What it walks: every component and every field of each.
  double components = 0, fields = 0;
  b.engine->forEachObject([&](fl::GameObject& o) {
    for (const auto& c : o.components()) ++components, fields += static_cast<double>(c->classInfo().fields.size());
  });
  state.counters["components"] = components;
  state.counters["fields"] = fields;
  describe(state, b);
}
BENCHMARK(BM_StateDigest)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Active, started, enabled behaviours with a per-frame callback, in scene order.
std::vector<fl::Component*> updatingBehaviours(fl::Engine& e, bool gameOnly) {
  std::vector<fl::Component*> out;
  e.forEachObject([&](fl::GameObject& o) {
    if (!o.activeInHierarchy()) return;
    for (const auto& c : o.components())
      if (c->classInfo().callbacks.update && c->started() && c->enabled() && (!gameOnly || isGameClass(*c)))
        out.push_back(c.get());
  });
  return out;
}

void runUpdates(const std::vector<fl::Component*>& list) {
  for (fl::Component* c : list) {
    try {
      c->update();
    } catch (const std::exception&) {
      // The engine logs and goes on; no error is expected here.
    }
  }
}

void BM_GameBehaviourUpdates(benchmark::State& state) {
  BusiestLevel b;
  if (!b.error.empty()) {
    state.SkipWithError(b.error.c_str());
    return;
  }
  const std::vector<fl::Component*> game = updatingBehaviours(*b.engine, true);
  const uint64_t mark = b.engine->log().next();
  Latencies latencies;
  for (auto _ : state) latencies.time([&] { runUpdates(game); });
  skipOnErrors(state, *b.engine, mark);
  state.counters["behaviours"] = static_cast<double>(game.size());
  describe(state, b);
  latencies.report(state);
}
BENCHMARK(BM_GameBehaviourUpdates)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_UpdatesByClass(benchmark::State& state) {
  BusiestLevel b;
  if (!b.error.empty()) {
    state.SkipWithError(b.error.c_str());
    return;
  }
  std::map<std::string, std::vector<fl::Component*>> byClass;
  for (fl::Component* c : updatingBehaviours(*b.engine, false))
    byClass[(isGameClass(*c) ? "game " : "kit ") + c->className()].push_back(c);
  std::map<std::string, double> nanos;
  for (auto _ : state)
    for (const auto& [name, list] : byClass) {
      const auto start = Latencies::Clock::now();
      runUpdates(list);
      nanos[name] += std::chrono::duration<double, std::nano>(Latencies::Clock::now() - start).count();
    }
  // "game Timers x1 ns": the per-frame cost of the class's instances together.
  for (const auto& [name, total] : nanos)
    state.counters[name + " x" + std::to_string(byClass[name].size()) + " ns"] =
        total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UpdatesByClass)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
