// One body step of a 500-node snake with a food bump and a swallow plateau running along it:
// the cost per frame and per node, and the heap allocations per frame after warm-up. The head
// either weaves forward, bending the whole body, or runs straight up the road, where the body
// walk needs no square roots.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <utility>

#include "AllocationCounter.h"
#include "common/Curve.h"
#include "engine/core/World.h"
#include "game/configs/SnakeConfig.h"
#include "game/infrastructure/ICoroutineRunnerService.h"
#include "game/snake/model/NodesScaleEffect.h"
#include "game/snake/model/SnakeModel.h"
#include "game/snake/model/SwallowScaleEffect.h"

namespace {

using common::Vec3;
using game::snake::model::SnakeModel;

class Runner : public engine::core::Component, public game::infrastructure::ICoroutineRunnerService {
 public:
  void Init() override {}
  engine::routines::RoutineHandle StartCoroutine(engine::routines::Routine routine) override {
    return StartRoutine(std::move(routine));
  }
  void StopCoroutine(engine::routines::RoutineHandle handle) override { StopRoutine(handle); }
};

game::configs::SnakeConfig BenchConfig(int nodes) {
  game::configs::SnakeConfig::Values v;
  v.nodeDistance = 0.3f;
  v.defaultLength = 0.3f * static_cast<float>(nodes) + 0.1f;
  v.diameter = 1.0f;
  v.minSnakeLength = 2.0f;
  v.minSnakeScale = 0.1f;
  v.maxSnakeScale = 3.0f;
  v.maxLength = nodes * 2;
  v.nodesDistanceNormalizationDuration = 0.5f;
  v.bodyNormalizationDuration = 0.5f;
  v.bodyNodeScaleCurve = common::Curve({{0.0f, 0.8f, 0.0f, 0.0f}, {0.2f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.4f, 0.0f, 0.0f}});
  return game::configs::SnakeConfig(std::move(v));
}

void BM_SimulateWithTwoEffects(benchmark::State& state) {
  const auto nodes = static_cast<int>(state.range(0));
  const float weave = state.range(1) != 0 ? 0.05f : 0.0f;
  constexpr float kStep = 1.0f / 60.0f;
  engine::core::World world;
  auto& snake = world.CreateObject("Snake");
  auto& runner = world.CreateObject("Runner").AddComponent<Runner>();
  SnakeModel model(snake.GetTransform(), engine::core::Handle<game::infrastructure::ICoroutineRunnerService>(&runner));
  model.Initialize(BenchConfig(nodes));
  // Slow enough that neither effect completes while the benchmark runs.
  model.AddNodesEffect(std::make_shared<game::snake::model::NodesScaleEffect>(0.0001f, 0.6f, 0.1f));
  model.AddNodesEffect(std::make_shared<game::snake::model::SwallowScaleEffect>(0.0001f, 0.4f, 0.3f));
  model.AddScaleMultiplier(0.3f);  // thickness relaxes toward a new target during warm-up

  Vec3 head = snake.GetTransform().Position();
  float time = 0.0f;
  const auto frame = [&] {
    time += kStep;
    head += Vec3(std::sin(time * 2.0f) * weave, 0.0f, 0.1f);
    model.ApplyMovement(head);
    model.Simulate(kStep);
  };
  for (int i = 0; i < 120; ++i) frame();  // warm-up

  const bench::AllocationScope allocations;
  for (auto _ : state) {
    frame();
    benchmark::DoNotOptimize(model.Nodes().data());
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(allocations.Count()) / frames;
  state.counters["ns_per_node"] =
      benchmark::Counter(frames * nodes, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_SimulateWithTwoEffects)
    ->ArgNames({"nodes", "weaving"})
    ->Args({500, 1})
    ->Args({500, 0})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
