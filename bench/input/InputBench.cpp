// The input stage of a frame fed by a scripted drag: the cost of polling the timeline and the
// heap allocations per frame after warm-up (the goal is none).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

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

// Reading a recorded timeline of 140,000 events (moves, and a short drag every seventh frame):
// the goal is well under a second, in time linear in the number of events.
void BM_LoadLongTimeline(benchmark::State& state) {
  std::string text = R"({"events": [{"frame": 1, "press": [540, 1500]})";
  for (int frame = 2; frame <= 140000; ++frame) {
    const std::string x = std::to_string(frame % 1080);
    text += frame % 7 == 0 ? ", {\"frame\": " + std::to_string(frame) + ", \"drag\": {\"to\": [" + x + ", 1500], \"frames\": 3}}"
                           : ", {\"frame\": " + std::to_string(frame) + ", \"move\": [" + x + ", 1500]}";
  }
  text += "]}";
  std::size_t events = 0;
  for (auto _ : state) {
    std::string error;
    const auto source = engine::input::ScriptedInputSource::Parse(text, "long.json", error);
    events = source != nullptr ? source->Events().size() : 0;
    benchmark::DoNotOptimize(events);
  }
  state.counters["events"] = static_cast<double>(events);
}

}  // namespace

BENCHMARK(BM_ScriptedDragFrames)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_LoadLongTimeline)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
