// How fast the game runs with the autopilot at the controls: each base and loop level of the
// bundled content is played from its start by the perfect autopilot until it is won (or lost),
// with no input file. The timed part is the frames, game and pilot together; the counter
// frames_per_second is what a designer waits on when a level is played by the pilot, and the
// difficulty survey plays thousands of such runs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/sim/SimRunner.h"

namespace {

constexpr int kFrameBudget = 3600;

app::sim::SimOptions OptionsFor(int levelIndex) {
  app::sim::SimOptions options;
  options.autopilot = true;
  options.startLevelIndex = levelIndex;
  return options;
}

void BM_AutopilotPlaysLevel(benchmark::State& state, int levelIndex) {
  const app::sim::SimOptions options = OptionsFor(levelIndex);
  std::int64_t frames = 0;
  double wall = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    app::sim::SimRunner runner(options);
    if (!runner.Boot()) {
      state.SkipWithError(runner.LoadError().c_str());
      return;
    }
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    while (runner.FramesRun() < kFrameBudget && runner.LevelsCompleted().empty()) runner.StepFrame();
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    frames += runner.FramesRun();
    state.PauseTiming();
    if (runner.LevelsCompleted().empty() || !runner.LevelsCompleted().front().won)
      state.SkipWithError("the autopilot did not win the level");
    state.ResumeTiming();
  }
  state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
  state.counters["frames_per_second"] = static_cast<double>(frames) / wall;
  state.counters["us_per_frame"] = wall * 1e6 / static_cast<double>(frames);
}

// One benchmark per level index of one pass over the lists: the base levels, then the loop.
void RegisterLevels() {
  std::ifstream in(app::sim::SimRunner::BundledContentDirectory() / "Configs/GameConfig.json");
  const nlohmann::json config = nlohmann::json::parse(in, nullptr, true, true);
  const auto& base = config.at("BaseLevels");
  const auto& loop = config.at("LoopLevels");
  const std::size_t count = base.size() + loop.size();
  for (std::size_t index = 0; index < count; ++index) {
    const std::string level = index < base.size() ? base[index].get<std::string>()
                                                  : loop[index % loop.size()].get<std::string>();
    const std::string name = "BM_AutopilotPlaysLevel/" + std::filesystem::path(level).filename().string();
    benchmark::RegisterBenchmark(name.c_str(), [index](benchmark::State& state) {
      BM_AutopilotPlaysLevel(state, static_cast<int>(index));
    })->Unit(benchmark::kMillisecond)->Iterations(3);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RegisterLevels();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
