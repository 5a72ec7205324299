// A frame of the particle pool with a steady number of live particles: bursts keep it full
// as particles die, every particle moves, and the batch of quads is built for the camera.
// After the warm-up nothing may allocate.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/ParticleSystem.h"

namespace {

using engine::render::ParticleEffect;
using engine::render::ParticleSystem;

void BM_ParticlesFrame(benchmark::State& state) {
  const auto live = static_cast<int>(state.range(0));
  constexpr float kStep = 1.0f / 60.0f;
  ParticleEffect burst;
  burst.count = 40;
  burst.lifetime = {0.8f, 1.2f};
  burst.colors = {{1, 0.5f, 0.1f, 1}, {1, 0.9f, 0.2f, 1}};
  ParticleSystem particles(live);
  const auto frame = [&] {
    while (particles.LiveCount() + burst.count <= particles.Capacity())
      particles.Emit(burst, {0, 1, static_cast<float>(particles.LiveCount() % 50)}, {1, 1, 1, 1});
    particles.Update(kStep);
    const auto batch = particles.BuildBatch({1, 0, 0}, {0, 1, 0});
    benchmark::DoNotOptimize(batch.data());
  };
  for (int i = 0; i < 120; ++i) frame();  // warm-up

  const bench::AllocationScope allocations;
  double drawn = 0;
  for (auto _ : state) {
    frame();
    drawn += particles.LiveCount();
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
  state.counters["live_particles"] = drawn / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_ParticlesFrame)->Arg(2000)->Unit(benchmark::kMicrosecond);
