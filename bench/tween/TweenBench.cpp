// Frames of a world whose objects are driven by endless tween schedules (the moving-obstacle
// pattern: wait, move, callback, wait, move back) or by an animation controller with a
// looping clip and an event: the cost per frame and the heap allocations per frame after
// warm-up, which must be zero.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AllocationCounter.h"
#include "engine/animation/AnimationController.h"
#include "engine/animation/AnimationControllerAsset.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

namespace {

using engine::core::SceneObject;
using engine::core::World;

// Builds count independent objects, each with its own looping sequence, then times World::Step
// alone. One pass of a sequence lasts 1.2 s of world time: 0.1 wait, 0.5 move, an instant call,
// 0.1 wait and 0.5 turn.
void BM_TweenSchedules(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  World world;
  auto& tweens = world.System<engine::tween::TweenSystem>();
  int calls = 0;
  for (int i = 0; i < count; ++i) {
    SceneObject& part = world.CreateObject("Part" + std::to_string(i));
    engine::tween::Sequence schedule = tweens.NewSequence();
    schedule.AppendWait(0.1f)
        .Append(tweens.MoveLocal(part.GetTransform(), {1, 0, 0}, 0.5f).SetStart({0, 0, 0}))
        .AppendCall([&calls] { ++calls; })
        .AppendWait(0.1f)
        .Append(tweens.RotateLocal(part.GetTransform(), {0, 0, 90}, 0.5f, engine::tween::RotateMode::AddEuler))
        .SetEase(common::Curve::EaseInOut(0, 0, 1, 1))
        .SetLoops(-1);
  }
  for (int i = 0; i < 120; ++i) world.Step();  // warm-up: every schedule has looped

  // Counting starts only here, so the objects, names and schedules built above and the buffers
  // grown during warm-up stay out of the result.
  const bench::AllocationScope allocations;
  for (auto _ : state) world.Step();
  const double frames = static_cast<double>(state.iterations());
  // The right side of an assignment is evaluated first, so Count() is read before the counters map
  // allocates an entry for the new key.
  state.counters["allocs_per_frame"] = static_cast<double>(allocations.Count()) / frames;
  // An inverted rate is time divided by the given amount, here frames times sequences: 1000
  // sequences at 50 microseconds a frame come out as 50 ns each.
  state.counters["ns_per_sequence"] =
      benchmark::Counter(frames * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // Makes the final count observable, so the compiler cannot drop the increments made by the
  // callbacks.
  benchmark::DoNotOptimize(calls);
}

// Receives the clip's event: the animation calls a method by name, and this component supplies
// that name on the animated object.
class EventCounter : public engine::core::Component {
 public:
  int ticks = 0;

 protected:
  void OnCreated() override { ExposeMethod("Tick", [this] { ++ticks; }); }
};

void BM_AnimationControllers(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  // Two names here must match the code below: the track path "Jaw" is the child object's name, and
  // the event method "Tick" is the one EventCounter exposes. The event falls on the middle key, at
  // 0.25 s of a 0.5 s loop.
  const auto json = nlohmann::json::parse(R"({
    "clips": [ { "name": "Chew", "length": 0.5, "loop": true,
                 "tracks": [ { "path": "Jaw", "property": "localRotation",
                               "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 0.25, "value": [30, 0, 0] },
                                         { "time": 0.5, "value": [0, 0, 0] } ] } ],
                 "events": [ { "time": 0.25, "method": "Tick" } ] } ],
    "states": [ { "name": "Chew", "clip": "Chew" } ] })");
  std::vector<engine::assets::AssetError> errors;
  const auto asset = engine::animation::AnimationControllerAsset::FromJson(json, "Bench", errors);
  World world;
  for (int i = 0; i < count; ++i) {
    SceneObject& head = world.CreateObject("Head" + std::to_string(i));
    world.CreateObject("Jaw", &head);
    head.AddComponent<EventCounter>();
    head.AddComponent<engine::animation::AnimationController>().SetController(asset);
  }
  // The same warm-up as in the tween benchmark, kept outside the timed loop and the allocation
  // count.
  for (int i = 0; i < 120; ++i) world.Step();

  const bench::AllocationScope allocations;
  for (auto _ : state) world.Step();
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(allocations.Count()) / frames;
  state.counters["ns_per_controller"] =
      benchmark::Counter(frames * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

// The argument reaches the function as state.range(0). The unit changes only the time columns, not
// the custom counters.
BENCHMARK(BM_TweenSchedules)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnimationControllers)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
