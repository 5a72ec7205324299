// The per-frame queries of the sensors around a snake's head: a hub with its rotation and
// mouth sensors and an eating sensor, running along a road with food and rotation elements
// beside it, among the colliders of many other objects. Reports the cost of a frame and the
// heap allocations per frame after warm-up (the query buffers are made once).
#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCounter.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/snake/control/EatSnakeTrigger.h"
#include "game/snake/control/Food.h"
#include "game/snake/control/SnakeFoodTrigger.h"
#include "game/snake/control/SnakeRotationTrigger.h"
#include "game/snake/control/SnakeTriggers.h"

namespace {

using common::Vec3;
using namespace game::snake::control;

constexpr int kFoodLayer = static_cast<int>(common::LayerType::Food);

void AddBox(engine::core::World& world, int layer, const Vec3& position) {
  engine::core::SceneObject& object = world.CreateObject("Box");
  object.SetLayer(layer);
  object.GetTransform().SetPosition(position);
  object.AddComponent<engine::physics::BoxCollider>(Vec3{0.5f, 0.5f, 0.5f}, true);
  if (layer == kFoodLayer) object.AddComponent<Food>();
}

void BM_SensorFrame(benchmark::State& state) {
  const auto others = static_cast<int>(state.range(0));
  engine::core::World world;
  world.Clock().UseFixedStep(1.0f / 60.0f);
  // Food beside the road, so the mouth sensor sees it and the eating sensor tests it every
  // frame without ever spending it; the rest are unrelated colliders along the road.
  for (int i = 0; i < 50; ++i) AddBox(world, kFoodLayer, {1.5f, 0.0f, static_cast<float>(i) * 4.0f});
  for (int i = 0; i < others; ++i)
    AddBox(world, 0, {static_cast<float>(i % 10) - 5.0f, 3.0f, static_cast<float>(i / 10) * 0.5f});

  engine::core::SceneObject& snake = world.CreateObject("Snake");
  auto& rotation = world.CreateObject("Rotation", &snake).AddComponent<SnakeRotationTrigger>();
  rotation.layerMask = common::MaskOfLayer(12);
  auto& mouth = world.CreateObject("Mouth", &snake).AddComponent<SnakeFoodTrigger>();
  mouth._layerMask = common::MaskOfLayer(kFoodLayer);
  mouth._detectionDistance = 1.0f;
  mouth._overlapBox = {4.0f, 1.0f, 2.0f};
  auto& eater = world.CreateObject("Eater", &snake).AddComponent<EatSnakeTrigger>();
  eater.layerMask = common::MaskOfLayer(kFoodLayer);
  eater._detectionDistance = 2.0f;
  eater._minDotValue = 2.0f;  // never passes, so every frame runs the whole test
  eater.GetTransform().SetLocalPosition({1.5f, 0.0f, 0.0f});
  auto& hub = snake.AddComponent<SnakeTriggers>();
  hub._rotationTrigger = &rotation;
  hub._snakeFoodTrigger = &mouth;
  hub.Initialize();
  bool mouthOpen = false;
  hub.OnFoodInsideArea.Subscribe(common::Event<bool>::Handler::FromCallable([&mouthOpen](bool open) { mouthOpen = open; }));

  float z = 0.0f;
  auto frame = [&] {
    z = z > 190.0f ? 0.0f : z + 0.1f;
    snake.GetTransform().SetPosition({0.0f, 0.0f, z});
    hub.UpdatePosition(snake.GetTransform().Position());
    hub.UpdateDirection(Vec3::Forward());
    world.Step();
  };
  for (int i = 0; i < 60; ++i) frame();  // warm-up

  const bench::AllocationScope allocations;
  for (auto _ : state) frame();
  benchmark::DoNotOptimize(mouthOpen);
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_SensorFrame)->Arg(0)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
