// The scheduler's frame phase: 1,000 behaviours each keeping a routine
// waiting, a repeating delayed call and a tween always in flight (each one
// restarts when it ends), so every frame walks 3,000 live items.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ClassBuilder.h"

namespace {

class Busy : public fl::Behaviour {
 public:
  int calls = 0;
  void start() override {
    startRoutine("loop", loop());
    invokeRepeating("Tick", 0.05, 0.05);
    grow();
  }
  void Tick() { ++calls; }

 private:
  fl::Routine loop() {
    for (;;) co_await fl::wait(0.1);
  }
  void grow() {
    tweenScale(self(), self().localScale(), 0.25).ease(fl::Ease::Linear).onComplete([this] { grow(); });
  }
};

}  // namespace

FL_CLASS(Busy, "BenchBusy") { c.op("Tick", &Busy::Tick); }

static void BM_SchedulerFrame1000(benchmark::State& state) {
  fl::Engine engine;
  for (int i = 0; i < 1000; ++i) engine.createObject("b" + std::to_string(i)).addComponent<Busy>();
  for (int i = 0; i < 60; ++i) engine.runFrame(1.0 / 60);
  for (auto _ : state) engine.runFrame(1.0 / 60);
  state.counters["ns_per_behaviour"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 1000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SchedulerFrame1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
