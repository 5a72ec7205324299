// The game's presentation after each frame of level 2's winning run (gates with labels, food
// bursts, the drawn camera): the time and the heap allocations of its own update only, not of
// the game's frame. After the warm-up it may not allocate.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "AllocationCounter.h"
#include "app/sim/SimRunner.h"
#include "engine/core/World.h"
#include "engine/render/FontAtlas.h"
#include "engine/settings/TemporaryDataDirectory.h"
#include "game/presentation/GamePresentation.h"

namespace {

void BM_PresentationFrame(benchmark::State& state) {
  const engine::settings::TemporaryDataDirectory data;
  app::sim::SimOptions options;
  options.dataDirectory = data.Path();
  options.startLevelIndex = 1;
  options.inputFile = std::filesystem::path(COIL_LEVEL_INPUTS_DIR) / "Level2.json";
  app::sim::SimRunner runner(options);
  if (!runner.Boot()) {
    state.SkipWithError(runner.LoadError().c_str());
    return;
  }
  std::string error;
  auto font = engine::render::FontAtlas::Bake("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 64.0f,
                                              U"\u2194\u25C9", error);
  game::presentation::GamePresentation presentation(runner.ContentDirectory(), font);
  engine::core::World& world = runner.World();
  const auto frame = [&] {
    runner.StepFrame();
    presentation.Update(world, world.DeltaTime());
  };
  for (int i = 0; i < 60; ++i) frame();  // warm-up: the level, the player, the labels found

  std::uint64_t allocations = 0;
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!runner.Summary().levelsCompleted.empty() || frames > 600) {
      state.ResumeTiming();
      continue;  // past the end of the run: nothing left to present
    }
    runner.StepFrame();
    state.ResumeTiming();
    const bench::AllocationScope scope;
    presentation.Update(world, world.DeltaTime());
    allocations += scope.Count();
    ++frames;
  }
  state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocations) / frames : 0.0;
  state.counters["frames"] = frames;
}

}  // namespace

BENCHMARK(BM_PresentationFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);
