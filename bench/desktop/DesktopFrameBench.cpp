// Whole frames of the desktop game on the first level: the world's frame, the scene drawn by
// the renderer and the heads-up display by ImGui, into an offscreen target of a 540 x 960
// window (SDL's offscreen driver, no swap, no vsync). With Mesa's software rasteriser this is
// a figure to watch, not a goal. Also reports heap allocations per frame after warm-up and the
// bytes of mesh data sent to GL per frame (only the arrays that changed are sent). The count
// includes the software rasteriser's own: it compiles a shader variant the first time a new
// combination of state is drawn (a flash, a particle burst), through the process's operator
// new. COIL_ALLOCATION_BACKTRACES=1 prints every counted allocation's call stack to tell them
// apart (bench/allocation_sites.py groups them).
#include <benchmark/benchmark.h>

#include "render/GlApi.h"

#include <cstdint>
#include <cstdlib>

#include "AllocationCounter.h"
#include "app/desktop/DesktopGame.h"
#include "render/GpuMesh.h"

namespace {

void BM_FirstLevelFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  app::desktop::DesktopOptions options;
  options.offscreen = true;
  options.fixedStep = 1.0f / 60.0f;
  options.startLevelIndex = 0;
  options.inputFile = COIL_BENCH_SOURCE_DIR "/HoldPointer.json";
  app::desktop::DesktopGame game(options);
  if (game.Start() != app::desktop::DesktopGame::kExitOk) {
    state.SkipWithError(game.Error().c_str());
    return;
  }
  for (int i = 0; i < 30; ++i) game.Frame();  // warm-up: uploads, textures, fonts
  glFinish();

  const bench::AllocationScope allocations;
  const std::uint64_t uploadedBefore = render::GpuMesh::TotalBytesUploaded();
  bench::TraceAllocations(true);
  for (auto _ : state) {
    game.Frame();
    glFinish();  // count the drawing, not just its submission
  }
  bench::TraceAllocations(false);
  const double frames = static_cast<double>(state.iterations());
  state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["allocs_per_frame"] = static_cast<double>(allocations.Count()) / frames;
  state.counters["upload_bytes_per_frame"] =
      static_cast<double>(render::GpuMesh::TotalBytesUploaded() - uploadedBefore) / frames;
}

}  // namespace

BENCHMARK(BM_FirstLevelFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK_MAIN();
