// How much faster than real time the headless runner plays the bundled levels: each level is
// booted as the first level of the bundled content and played to its end with the scripted
// run that wins it (the timelines of the scenario tests), then on for the result screen's
// first seconds. Every play starts from an empty data folder, so each one plays the same
// level. The counters time the frames only, not the boot or the teardown. The counter
// sim_seconds_per_wall_second is the game time played per second of wall clock;
// allocs_per_frame counts the heap allocations (operator new on the game's thread and
// Bullet's allocator) of every frame after the level's first, in which the level is built.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AllocationCounter.h"
#include "app/sim/SimRunner.h"
#include "engine/core/World.h"
#include "engine/settings/TemporaryDataDirectory.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kFrameBudget = 3600;
// Frames played on after the level's end: the result screen is up and its button waits.
constexpr int kResultScreenFrames = 120;

json ReadJson(const fs::path& file) { return json::parse(std::ifstream(file), nullptr, true, true); }

// The bundled content with one level as the only base level (or as the debug level).
void PrepareContent(const fs::path& content, const std::string& level, bool debugLevel) {
  fs::copy(app::sim::SimRunner::BundledContentDirectory(), content, fs::copy_options::recursive);
  const fs::path configFile = content / "Configs/GameConfig.json";
  json config = ReadJson(configFile);
  if (debugLevel) {
    config["DebugLevel"] = level;
  } else {
    config["BaseLevels"] = {level};
  }
  config["isDebugMode"] = debugLevel;
  std::ofstream(configFile, std::ios::trunc) << config.dump(2);
}

// No data folder: each runner makes an empty one of its own, so the level won by the play
// before is not stored as played and every play starts at the same level.
app::sim::SimOptions OptionsFor(const engine::settings::TemporaryDataDirectory& scratch, const std::string& level) {
  app::sim::SimOptions options;
  options.contentDirectory = scratch.Path() / "content";
  options.inputFile = fs::path(COIL_LEVEL_INPUTS_DIR) / (fs::path(level).filename().string() + ".json");
  return options;
}

// Frames until the level ends and its result screen has been up a while, found by a first
// untimed play.
int FramesThroughTheEnd(const app::sim::SimOptions& options) {
  app::sim::SimRunner runner(options);
  if (!runner.Boot()) return -1;
  int frames = 0;
  while (frames < kFrameBudget && runner.LevelsCompleted().empty()) {
    runner.StepFrame();
    ++frames;
  }
  return frames + kResultScreenFrames;
}

void BM_PlayBundledLevel(benchmark::State& state, const std::string& level, bool debugLevel) {
  const engine::settings::TemporaryDataDirectory scratch;
  PrepareContent(scratch.Path() / "content", level, debugLevel);
  const app::sim::SimOptions options = OptionsFor(scratch, level);
  const int frames = FramesThroughTheEnd(options);
  if (frames <= 0) {
    state.SkipWithError(("cannot boot " + level).c_str());
    return;
  }

  double simulated = 0.0;
  double wall = 0.0;
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    app::sim::SimRunner runner(options);
    runner.Boot();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    runner.StepFrame();
    const bench::AllocationScope afterFirstFrame;
    bench::TraceAllocations(true);
    for (int frame = 1; frame < frames; ++frame) {
      bench::TraceMark("FRAME", frame);
      runner.StepFrame();
    }
    bench::TraceAllocations(false);
    allocations += afterFirstFrame.Count();
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    simulated += static_cast<double>(options.fixedStep) * frames;
  }
  state.counters["frames"] = frames;
  state.counters["us_per_frame"] = wall * 1e6 / (static_cast<double>(state.iterations()) * frames);
  state.counters["sim_seconds_per_wall_second"] = simulated / wall;
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / (static_cast<double>(state.iterations()) * std::max(frames - 1, 1));
}

// Every level the game configuration lists, each a benchmark of its own.
void RegisterLevels() {
  const json config = ReadJson(app::sim::SimRunner::BundledContentDirectory() / "Configs/GameConfig.json");
  std::vector<std::pair<std::string, bool>> levels;
  for (const char* list : {"BaseLevels", "LoopLevels"})
    for (const auto& level : config.at(list)) levels.emplace_back(level.get<std::string>(), false);
  levels.emplace_back(config.at("DebugLevel").get<std::string>(), true);
  for (const auto& [level, debug] : levels)
    benchmark::RegisterBenchmark(("BM_PlayBundledLevel/" + fs::path(level).filename().string()).c_str(),
                                 [level = level, debug = debug](benchmark::State& state) {
                                   BM_PlayBundledLevel(state, level, debug);
                                 })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RegisterLevels();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
