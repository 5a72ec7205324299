// One road-movement step (three ray casts against the ground layer) on a level-sized scene:
// 300 road pieces with 60 ramps over 3 km, and 2,000 colliders on other layers (food, gates,
// body parts) that the rays must skip. Reports nanoseconds and heap allocations per step.
// A step that steers casts three rays; one that runs straight on (an enemy on a straight
// path, a player holding without dragging) needs no road-edge probe.
//
// The level is built twice: in authoring order, front to back along the road, as levels are
// laid out, and in a scattered order. The gap between the two is what the broadphase tree's
// shape costs the rays.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "common/LayerType.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CollisionMesh.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/configs/MovementConfig.h"
#include "game/snake/movement/BaseSnakeMovement.h"

namespace {

using common::LayerType;
using common::Vec3;

constexpr int kRoadPieces = 300;
constexpr float kPieceLength = 10.0f;
constexpr int kOtherColliders = 2000;

// `scattered` adds the items in a scrambled order instead of front to back.
void BuildLevel(engine::core::World& world, bool scattered) {
  const auto ramp = engine::physics::CollisionMesh::Ramp(8.0f, kPieceLength, 2.0f);
  for (int i = 0; i < kRoadPieces; ++i) {
    auto& piece = world.CreateObject("Road" + std::to_string(i));
    piece.SetLayer(static_cast<int>(LayerType::Ground));
    const float z = static_cast<float>(i) * kPieceLength;
    if (i % 5 == 4) {
      piece.GetTransform().SetPosition({0.0f, 0.0f, z});
      piece.AddComponent<engine::physics::MeshCollider>(ramp);
    } else {
      piece.GetTransform().SetPosition({0.0f, -0.5f, z});
      piece.AddComponent<engine::physics::BoxCollider>(Vec3{8.0f, 1.0f, kPieceLength});
    }
  }
  const LayerType others[] = {LayerType::Food, LayerType::InteractiveItems, LayerType::SnakePart, LayerType::Obstacles};
  for (int k = 0; k < kOtherColliders; ++k) {
    const int i = scattered ? (k * 7919) % kOtherColliders : k;  // 7919 is prime, so every i comes once
    auto& item = world.CreateObject("Item" + std::to_string(i));
    item.SetLayer(static_cast<int>(others[i % 4]));
    item.GetTransform().SetPosition({static_cast<float>(i % 7) - 3.0f, 0.5f, static_cast<float>(i) * 1.5f});
    item.AddComponent<engine::physics::BoxCollider>(Vec3{0.5f, 0.5f, 0.5f}, i % 2 == 0);
  }
}

void BM_BaseMovementStep(benchmark::State& state) {
  engine::core::World world;
  BuildLevel(world, state.range(0) != 0);
  auto& physics = world.System<engine::physics::PhysicsWorld>();
  // A level runs frames before the snake gets far: the contact passes tidy the broadphase.
  for (int i = 0; i < 300; ++i) world.Step();

  game::configs::MovementConfig::Values values;
  values.roadWidth = 4.0f;
  values.raycastHeightOffset = 1.0f;
  values.groundDistance = 0.5f;
  values.gravityAcceleration = 30.0f;
  values.forwardSpeed = 10.0f;
  game::snake::movement::BaseSnakeMovement movement;
  movement.SetConfig(game::configs::MovementConfig(values));
  movement.Initialize(physics, common::MaskOf(LayerType::Ground), 0.5f);

  // Heads spread along the road, stepped in turn, each steering a little.
  std::vector<Vec3> heads;
  for (int i = 0; i < 256; ++i) heads.push_back({static_cast<float>(i % 5) - 2.0f, 0.5f, static_cast<float>(i) * 11.3f});
  const Vec3 input{state.range(1) != 0 ? 0.01f : 0.0f, 0.0f, 1.0f};
  Vec3 result;
  std::size_t next = 0;
  for (int i = 0; i < 512; ++i) {  // warm-up
    movement.SetPosition(heads[next]);
    movement.GetMovementVector(1.0f / 60.0f, input, result);
    next = (next + 1) % heads.size();
  }

  const bench::AllocationScope allocations;
  for (auto _ : state) {
    movement.SetPosition(heads[next]);
    movement.GetMovementVector(1.0f / 60.0f, input, result);
    benchmark::DoNotOptimize(result);
    next = (next + 1) % heads.size();
  }
  const double steps = static_cast<double>(state.iterations());
  state.counters["allocs_per_step"] = static_cast<double>(allocations.Count()) / steps;
}

}  // namespace

BENCHMARK(BM_BaseMovementStep)
    ->ArgNames({"scattered", "steering"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Unit(benchmark::kNanosecond);
BENCHMARK_MAIN();
