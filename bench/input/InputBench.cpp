// The input stage of a frame fed by a scripted drag: the cost of polling the timeline and the
// heap allocations per frame after warm-up (the goal is none).
#include <benchmark/benchmark.h>

#include <memory>

#include "AllocationCounter.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"

namespace {

void BM_ScriptedDragFrames(benchmark::State& state) {
  constexpr int kFrames = 1 << 20;
  auto script = std::make_shared<engine::input::ScriptedInputSource>();
  script->Press(1, {0, 960}).Drag(2, {1080, 960}, kFrames - 2).Release(kFrames);
  engine::core::World world;
  auto& input = world.System<engine::input::InputSystem>();
  input.SetSource(script);
  for (int i = 0; i < 10; ++i) world.Step();

  const bench::AllocationScope allocations;
  float x = 0;
  for (auto _ : state) {
    if (script->Finished()) input.SetSource(script);  // replay from the start
    world.Step();
    x += input.Current().PointerPosition().x;
  }
  benchmark::DoNotOptimize(x);
  state.counters["allocs_per_frame"] = static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_ScriptedDragFrames)->Unit(benchmark::kNanosecond);
BENCHMARK_MAIN();
