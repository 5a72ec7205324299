// One frame of the bundled game scene while the player drags: the bootstrapper's registry
// step and the steering input on top of the rest of the scene. Reports the heap allocations
// per frame after warm-up, which should be none.
#include <benchmark/benchmark.h>

#include <memory>

#include "AllocationCounter.h"
#include "app/sim/SimRunner.h"
#include "engine/core/World.h"
#include "engine/input/IInputSource.h"
#include "engine/input/InputFrame.h"
#include "engine/input/InputSystem.h"

namespace {

// Holds the pointer down and sweeps it across the screen, one step every frame.
class SweepingPointer : public engine::input::IInputSource {
 public:
  void Attach(engine::core::World&, engine::input::InputFrame&) override {}
  void Poll(engine::input::InputFrame& frame) override {
    _x = _x >= 1000.0f ? 100.0f : _x + 7.0f;
    if (frame.PointerHeld()) {
      frame.MovePointer({_x, 1500.0f});
    } else {
      frame.PressPointer({_x, 1500.0f});
    }
  }

 private:
  float _x = 100.0f;
};

void BM_GameSceneFrameWhileDragging(benchmark::State& state) {
  app::sim::SimOptions options;
  app::sim::SimRunner runner(options);
  if (!runner.Boot()) {
    state.SkipWithError(runner.LoadError().c_str());
    return;
  }
  runner.World().System<engine::input::InputSystem>().SetSource(std::make_shared<SweepingPointer>());
  for (int i = 0; i < 30; ++i) runner.World().Step();  // warm-up: the level starts, buffers grow

  const bench::AllocationScope allocations;
  for (auto _ : state) runner.World().Step();
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_GameSceneFrameWhileDragging)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
