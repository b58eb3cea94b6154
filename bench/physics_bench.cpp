// Physics costs on a level-sized layout: a 200 x 200 floor with walls,
// buildings, crates and low ledges, 200 trigger volumes (pickups, zones,
// a few large areas) and 200 capsule bodies spread over it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace {

using namespace fl;
using namespace fl::physics;

// Half the floor's width. Spread also scales its own floor from this value, so changing it changes
// the density there too.
constexpr float kHalfLevel = 100;
constexpr float kDt = 0.02f;  // one fixed step

// Moves every body one step along its heading, turning back 1 m before the
// edge of a square floor of half-width `half`.
void walkBodies(PhysicsWorld& world, const std::vector<ShapeId>& bodies, std::vector<Vec3>& velocities, float half) {
  for (size_t i = 0; i < bodies.size(); ++i) {
    // The position is set even when it lies past the turning line; only the heading flips. At 6
    // units per second a step is 0.12, so a body going from 98.95 to 99.07 is placed there and the
    // next step brings it back to 98.95. The axes are tested apart, so a corner can reverse both.
    Vec3 p = *world.position(bodies[i]) + velocities[i] * kDt;
    if (std::fabs(p.x) > half - 1) velocities[i].x = -velocities[i].x;
    if (std::fabs(p.z) > half - 1) velocities[i].z = -velocities[i].z;
    world.setPosition(bodies[i], p);
  }
}

// A fixed seed gives every benchmark the same layout with a given standard library. All draws come
// from the one generator in order, so adding, removing or moving a draw changes everything placed
// after it.
struct Level {
  PhysicsWorld world;
  std::vector<ShapeId> bodies;
  std::vector<Vec3> velocities;  // walking, units per second
  std::mt19937 rng{2024};

  float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
  // The margin bounds the centre, not the shape: 10 gives centres from -90 to 90. The constructor
  // passes margins no smaller than the largest half-extent it draws, such as 15 for walls up to
  // 12, so shapes stay within the floor.
  Vec3 groundPoint(float margin) {
    return {uniform(-kHalfLevel + margin, kHalfLevel - margin), 0, uniform(-kHalfLevel + margin, kHalfLevel - margin)};
  }

  Level() {
    // Centre -0.5 with half-height 0.5 puts the top face at y = 0, the level that everything else
    // is stood on.
    world.createStaticBox({.center = {0, -0.5f, 0}, .halfExtents = {kHalfLevel, 0.5f, kHalfLevel}});
    // Four border walls, two per pass. A centre at 100.5 with half-thickness 0.5 puts the inner
    // face exactly at the floor's edge, 100.
    for (float side : {-1.0f, 1.0f}) {
      world.createStaticBox({.center = {side * (kHalfLevel + 0.5f), 5, 0}, .halfExtents = {0.5f, 5, kHalfLevel}});
      world.createStaticBox({.center = {0, 5, side * (kHalfLevel + 0.5f)}, .halfExtents = {kHalfLevel, 5, 0.5f}});
    }
    for (int i = 0; i < 60; ++i) {  // buildings
      Vec3 half{uniform(2, 8), uniform(2, 8), uniform(2, 8)};
      // Raising the centre by half.y rests the box on the floor: a half-height of 3 spans y from 0
      // to 6.
      world.createStaticBox({.center = groundPoint(10) + Vec3{0, half.y, 0}, .halfExtents = half});
    }
    for (int i = 0; i < 40; ++i) {  // thin walls
      // Even walls run along x and odd ones along z, 20 of each, all 3 high and 0.3 thick.
      bool alongX = i % 2 == 0;
      Vec3 half = alongX ? Vec3{uniform(3, 12), 1.5f, 0.15f} : Vec3{0.15f, 1.5f, uniform(3, 12)};
      world.createStaticBox({.center = groundPoint(15) + Vec3{0, 1.5f, 0}, .halfExtents = half});
    }
    for (int i = 0; i < 50; ++i) {  // crates and low ledges
      // Here h is the full height, hence the halves below; a ledge of 0.1 reaches from y = 0 to
      // 0.1.
      float h = uniform(0.1f, 1.2f);
      world.createStaticBox({.center = groundPoint(5) + Vec3{0, h / 2, 0}, .halfExtents = {uniform(0.5f, 3), h / 2, uniform(0.5f, 3)}});
    }
    for (int i = 0; i < 140; ++i) {  // pickups
      world.createTrigger({.shape = TriggerShape::Sphere, .center = groundPoint(2) + Vec3{0, 1, 0}, .radius = 0.75f});
    }
    for (int i = 0; i < 50; ++i) {  // doors, checkpoints, tutorial zones
      Vec3 half{uniform(1, 4), 2, uniform(1, 4)};
      world.createTrigger({.center = groundPoint(5) + Vec3{0, 2, 0}, .halfExtents = half});
    }
    for (int i = 0; i < 10; ++i) {  // mission areas
      Vec3 half{uniform(8, 15), 5, uniform(8, 15)};
      world.createTrigger({.center = groundPoint(15) + Vec3{0, 5, 0}, .halfExtents = half});
    }
    for (int i = 0; i < 200; ++i) {
      bodies.push_back(world.createBody({.position = groundPoint(2) + Vec3{0, 0.92f, 0}, .radius = 0.4f, .height = 1.8f}));
      float heading = uniform(0, 2 * kPi);
      // The heading is a unit vector, so the factor is the speed, 1 to 6. With y at 0, walking
      // keeps the body's height.
      velocities.push_back(Vec3{std::cos(heading), 0, std::sin(heading)} * uniform(1, 6));
    }
  }

  void teleportAll() { walkBodies(world, bodies, velocities, kHalfLevel); }
};

void BM_TriggerStepStanding(benchmark::State& state) {
  Level level;
  // An untimed first step, so work done just once for newly made shapes stays out of the figure.
  level.world.step();
  for (auto _ : state) {
    level.world.step();
    benchmark::DoNotOptimize(level.world.events().data());
  }
}
BENCHMARK(BM_TriggerStepStanding)->Unit(benchmark::kMicrosecond);

// Includes the 200 teleports that move the bodies between steps.
void BM_TriggerStepWalking(benchmark::State& state) {
  Level level;
  level.world.step();
  size_t events = 0;
  for (auto _ : state) {
    level.teleportAll();
    level.world.step();
    // Read after each step and before the next one, to give an average per step.
    events += level.world.events().size();
  }
  state.counters["events/step"] = benchmark::Counter(static_cast<double>(events) / state.iterations());
}
BENCHMARK(BM_TriggerStepWalking)->Unit(benchmark::kMicrosecond);

// Trigger detection at constant density: n bodies walking among n volumes
// on a floor whose area grows with n (200 of each on 200 x 200 m). Bodies
// are made in random places, so creation order says nothing of position.
struct Spread {
  PhysicsWorld world;
  std::vector<ShapeId> bodies;
  std::vector<Vec3> velocities;
  float half;

  // Area grows with the square of the half-width, hence the root: n = 200 gives 100, n = 2000
  // about 316. Both leave 200 square metres of floor per body.
  explicit Spread(int n) : half(kHalfLevel * std::sqrt(static_cast<float>(n) / 200)) {
    std::mt19937 rng{7};
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto point = [&] { return Vec3{uniform(-half, half), 0, uniform(-half, half)}; };
    // One volume in four is a box and the rest are small spheres: 50 and 150 for n = 200. No
    // static boxes are made, so the world holds nothing but triggers and bodies.
    for (int i = 0; i < n; ++i) {
      if (i % 4 == 0) {
        world.createTrigger({.center = point() + Vec3{0, 2, 0}, .halfExtents = {uniform(1, 4), 2, uniform(1, 4)}});
      } else {
        world.createTrigger({.shape = TriggerShape::Sphere, .center = point() + Vec3{0, 1, 0}, .radius = 0.75f});
      }
    }
    for (int i = 0; i < n; ++i) {
      bodies.push_back(world.createBody({.position = point() + Vec3{0, 0.92f, 0}, .radius = 0.4f, .height = 1.8f}));
      float heading = uniform(0, 2 * kPi);
      velocities.push_back(Vec3{std::cos(heading), 0, std::sin(heading)} * uniform(1, 6));
    }
    // The first step is taken here, so both scaling benchmarks start timing after it.
    world.step();
  }

  void walk() { walkBodies(world, bodies, velocities, half); }
};

void perBody(benchmark::State& state) {
  // The rate is bodies per second, and inverting it gives time per body: 1,000 iterations of 200
  // bodies in 0.02 s come to 100 ns. Equal figures for 200 and 2000 would mean the cost per body
  // does not grow with n.
  state.counters["ns_per_body"] = benchmark::Counter(static_cast<double>(state.iterations()) * state.range(0),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The step alone: the trigger queries of bodies standing still.
void BM_TriggerQueryScaling(benchmark::State& state) {
  Spread spread(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    spread.world.step();
    benchmark::DoNotOptimize(spread.world.events().data());
  }
  perBody(state);
}
BENCHMARK(BM_TriggerQueryScaling)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Walking: every body moved, then the step.
void BM_TriggerWalkScaling(benchmark::State& state) {
  Spread spread(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    spread.walk();
    spread.world.step();
    benchmark::DoNotOptimize(spread.world.events().data());
  }
  perBody(state);
}
BENCHMARK(BM_TriggerWalkScaling)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
  Level level;
  // Rays are made before the loop so that neither the random draws nor the trigonometry is timed.
  std::vector<std::pair<Vec3, Vec3>> rays;
  for (int i = 0; i < 1024; ++i) {
    // Bodies stand at y = 0.92, so the eye is 1.62 above the floor. With 1024 rays and 200 bodies,
    // each body casts five or six, with different headings.
    Vec3 eye = *level.world.position(level.bodies[i % level.bodies.size()]) + Vec3{0, 0.7f, 0};
    float heading = level.uniform(0, 2 * kPi);
    // The slope runs from about 11 degrees down to 6 degrees up, so some rays meet the floor and
    // others pass over low shapes.
    rays.push_back({eye, Vec3{std::cos(heading), level.uniform(-0.2f, 0.1f), std::sin(heading)}});
  }
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    const auto& [origin, dir] = rays[i++ % rays.size()];
    hits += level.world.raycast(origin, dir, 100, kAllLayers, level.bodies[(i - 1) % level.bodies.size()]).has_value();
  }
  state.counters["hit rate"] = benchmark::Counter(static_cast<double>(hits) / state.iterations());
}
BENCHMARK(BM_Raycast);

void BM_LineOfSight(benchmark::State& state) {
  Level level;
  size_t i = 0, clear = 0;
  const size_t n = level.bodies.size();
  for (auto _ : state) {
    // The pair is never one body twice: the indices differ by 6i + 3, which is odd and so no
    // multiple of the 200 bodies. For i = 30 they are 30 and 13. Another body count could break
    // this.
    ShapeId a = level.bodies[i % n], b = level.bodies[(i * 7 + 3) % n];
    ++i;
    clear += level.world.lineOfSight(*level.world.position(a), *level.world.position(b), kAllLayers, a, b);
  }
  state.counters["clear rate"] = benchmark::Counter(static_cast<double>(clear) / state.iterations());
}
BENCHMARK(BM_LineOfSight);

// One call per body per step: walking, with gravity, into whatever is there.
void BM_MoveCharacter(benchmark::State& state) {
  Level level;
  // Downward speed per body, kept between calls because the bodies take turns.
  std::vector<float> fall(level.bodies.size(), 0);
  size_t i = 0;
  for (auto _ : state) {
    size_t b = i++ % level.bodies.size();
    ShapeId body = level.bodies[b];
    // Standing clears the speed; in the air each turn adds 9.8 * 0.02 = 0.196 downward.
    fall[b] = level.world.isGrounded(body) ? 0 : fall[b] - 9.8f * kDt;
    Vec3 v = level.velocities[b];
    // The extra 0.5 keeps a standing body pressed down by 0.01 per call. Multiplying by kDt turns
    // the velocity into one step's displacement. Headings are not changed here, so a blocked body
    // goes on pushing at its obstacle.
    benchmark::DoNotOptimize(level.world.moveCharacter(body, Vec3{v.x, fall[b] - 0.5f, v.z} * kDt));
  }
}
BENCHMARK(BM_MoveCharacter);

void BM_OverlapSphere(benchmark::State& state) {
  Level level;
  size_t i = 0;
  for (auto _ : state) {
    // Nothing moves between calls, so the same 200 centres repeat in turn, and the figure averages
    // over crowded and empty spots.
    Vec3 centre = *level.world.position(level.bodies[i++ % level.bodies.size()]);
    benchmark::DoNotOptimize(level.world.overlapSphere(centre, 5, kAllLayers));
  }
}
BENCHMARK(BM_OverlapSphere);

}  // namespace

BENCHMARK_MAIN();
