// One frame of a world with 10,000 objects carrying one component each: the cost of the
// per-frame callback dispatch and the heap allocations per frame after warm-up.
#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCounter.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace {

class Spinner : public engine::core::Component {
 public:
  float angle = 0.0f;

 protected:
  void OnFrame() override { angle += GetWorld().DeltaTime(); }
};

void BM_FrameWithComponents(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  engine::core::World world;
  for (int i = 0; i < count; ++i) world.CreateObject("Object" + std::to_string(i)).AddComponent<Spinner>();
  for (int i = 0; i < 10; ++i) world.Step();  // warm-up: first-frame callbacks, buffers

  const bench::AllocationScope allocations;
  for (auto _ : state) world.Step();
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(allocations.Count()) / frames;
  state.counters["ns_per_callback"] =
      benchmark::Counter(frames * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_FrameWithComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
