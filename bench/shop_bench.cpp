// A purchase in the weapon shop of the real main menu, on the real store in
// a temp folder: the MP5's buy button is pressed (DeductionMoney.DeductCoin
// with its price, then the menu's refresh) and the frame that follows
// writes the new balance and the owned gun crash-safe. Between purchases,
// untimed, the gun is sold back so the next press buys again.
#include "bench/BenchSupport.h"
#include "core/StoreKeys.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Widgets.h"

namespace {

using namespace fl::bench;

constexpr double kFrame = 1.0 / 60;

fl::Button& buttonAt(fl::Engine& e, std::string_view path) {
  fl::GameObject* o = e.findByPath(path);
  if (!o) throw std::runtime_error("no object at " + std::string(path));
  return o->requireComponent<fl::Button>();
}

void BM_PurchaseThroughTheMenu(benchmark::State& state) {
  TempDir dir;
  auto engine = makeGameEngine(dir.path());
  if (!engine->scenes().loadBuildList() || !engine->scenes().loadNow("Splash") || !engine->scenes().loadNow("MainMenu")) {
    state.SkipWithError("the main menu did not load");
    return;
  }
  engine->store().setInt(keys::Score, INT32_MAX);
  engine->runFrame(kFrame);
  const uint64_t mark = engine->log().next();
  buttonAt(*engine, "Canvas/MainMenuPanel/Guns").press();
  buttonAt(*engine, "Canvas/GunPanel/Selector/Mp5Select").press();
  engine->runFrame(kFrame);  // the shop takes the panel state of the last frame
  fl::Button& buy = buttonAt(*engine, "Canvas/GunPanel/Mp5InfoPanel/Mp5Buy");

  Latencies latencies;
  for (auto _ : state) {
    engine->store().setInt(keys::Mp5, 0);
    buy.gameObject().setActive(true);
    engine->runFrame(kFrame);
    const int32_t before = engine->store().getInt(keys::Score);
    latencies.time([&] {
      buy.press();
      engine->runFrame(kFrame);
    });
    if (engine->store().getInt(keys::Score) != before - 2000 || engine->store().getInt(keys::Mp5) != keys::Owned) {
      state.SkipWithError("the press did not buy the MP5");
      break;
    }
  }
  skipOnErrors(state, *engine, mark);
  latencies.report(state);
}
BENCHMARK(BM_PurchaseThroughTheMenu)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
