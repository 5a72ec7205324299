// The physics world under a long snake: 2,000 trigger boxes moving every frame among 200
// static colliders on a ground mesh, with the game's layer file. Measures the physics stage of
// a frame, 10,000 ray casts and 10,000 box overlaps, and heap allocations per frame after
// warm-up (ours through operator new, Bullet's through its own allocator hook).
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <LinearMath/btAlignedAllocator.h>

#include "AllocationCounter.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/IVolumeListener.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using common::LayerType;
using common::Vec3;
using engine::physics::PhysicsWorld;

std::uint64_t g_bulletAllocations = 0;
void* CountedBulletAlloc(std::size_t size) {
  ++g_bulletAllocations;
  return std::malloc(size);
}
// Installed before any Bullet object exists, so every block is freed by the same pair.
const bool g_bulletHookInstalled = [] {
  btAlignedAllocSetCustom(CountedBulletAlloc, std::free);
  return true;
}();

std::uint64_t AllAllocations() { return bench::AllocationCount() + g_bulletAllocations; }

// The snake's collision relay: counts what its parts touch.
class ContactCounter : public engine::core::Component, public engine::physics::IVolumeListener {
 public:
  void OnVolumeEntered(engine::physics::Collider&) override { ++entered; }
  void OnVolumeLeft(engine::physics::Collider&) override { ++left; }
  long entered = 0;
  long left = 0;
};

constexpr int kParts = 2000;
constexpr int kStatics = 200;
constexpr float kNodeDistance = 0.5f;
constexpr float kSpeed = 0.1f;  // per frame

// A level strip with a snake; Frame() moves the snake on by one frame and runs the world.
class SnakeScene {
 public:
  SnakeScene() {
    PhysicsWorld& physics = world.System<PhysicsWorld>();
    physics.SetLayers(engine::physics::PhysicsLayers::Load(COIL_CONTENT_DIR "/Configs/PhysicsLayers.json"));
    BuildLevel();
    BuildSnake();
  }

  void MoveSnake() {
    headZ += kSpeed;
    for (int i = 0; i < kParts; ++i) {
      const float z = headZ - kNodeDistance * static_cast<float>(i);
      parts[static_cast<std::size_t>(i)]->GetTransform().SetPosition({Sway(z), 0.25f, z});
    }
  }

  static float Sway(float z) { return 1.5f * std::sin(z * 0.05f); }

  engine::core::World world;
  std::vector<engine::core::SceneObject*> parts;
  ContactCounter* counter = nullptr;
  float headZ = 0.0f;

 private:
  void BuildLevel() {
    auto& ground = world.CreateObject("Road");
    ground.SetLayer(static_cast<int>(LayerType::Ground));
    ground.GetTransform().SetPosition({0, 0, -400});
    ground.AddComponent<engine::physics::MeshCollider>(engine::physics::CollisionMesh::Quad(8.0f, 2000.0f));
    // Food and gates are triggers, obstacles solid; spread along the snake's whole length.
    for (int i = 0; i < kStatics; ++i) {
      const float z = -kParts * kNodeDistance + 5.0f * static_cast<float>(i);
      auto& item = world.CreateObject("Static" + std::to_string(i));
      const int kind = i % 3;
      item.SetLayer(static_cast<int>(kind == 0 ? LayerType::Food : kind == 1 ? LayerType::Obstacles : LayerType::InteractiveItems));
      item.GetTransform().SetPosition({Sway(z) + (kind == 2 ? 0.0f : 0.6f), 0.5f, z});
      item.AddComponent<engine::physics::BoxCollider>(kind == 2 ? Vec3{4, 2, 0.2f} : Vec3{0.5f, 0.5f, 0.5f}, kind != 1);
    }
  }

  void BuildSnake() {
    auto& root = world.CreateObject("Snake");
    root.SetLayer(static_cast<int>(LayerType::Snake));
    root.AddComponent<engine::physics::PhysicsBody>();
    counter = &root.AddComponent<ContactCounter>();
    for (int i = 0; i < kParts; ++i) {
      auto& part = world.CreateObject("SnakePart_" + std::to_string(i), &root);
      part.SetLayer(static_cast<int>(LayerType::SnakePart));
      part.AddComponent<engine::physics::BoxCollider>(Vec3{0.5f, 0.5f, kNodeDistance}, true);
      parts.push_back(&part);
    }
    MoveSnake();
  }
};

void WarmUp(SnakeScene& scene, int frames) {
  for (int i = 0; i < frames; ++i) {
    scene.MoveSnake();
    scene.world.Step();
  }
}

void BM_PhysicsStepLongSnake(benchmark::State& state) {
  SnakeScene scene;
  WarmUp(scene, 300);
  const long contactsBefore = scene.counter->entered + scene.counter->left;
  const std::uint64_t start = AllAllocations();
  for (auto _ : state) {
    state.PauseTiming();
    scene.MoveSnake();
    state.ResumeTiming();
    scene.world.Step();  // nothing but physics runs in this world's frame
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(AllAllocations() - start) / frames;
  state.counters["contacts_per_frame"] = static_cast<double>(scene.counter->entered + scene.counter->left - contactsBefore) / frames;
}

void BM_RayCasts10k(benchmark::State& state) {
  SnakeScene scene;
  WarmUp(scene, 60);
  PhysicsWorld& physics = scene.world.System<PhysicsWorld>();
  const common::LayerMask ground = physics.Layers().MaskOf({"Ground"});
  engine::physics::RayHit hit;
  int hits = 0;
  const auto castBatch = [&] {
    for (int i = 0; i < 10000; ++i) {
      // The movement's three probes: down beside the body, ahead, and down for the ground.
      const float z = static_cast<float>(i % 1000) * -0.9f;
      const Vec3 origin{SnakeScene::Sway(z), 1.0f, z};
      switch (i % 3) {
        case 0: hits += physics.CastRay(origin + Vec3{0.3f, 0, 0}, Vec3::Down(), 100.0f, ground, hit, engine::physics::TriggerRule::Include); break;
        case 1: hits += physics.CastRay(origin, Vec3::Forward(), 0.11f, ground, hit); break;
        default: hits += physics.CastRay(origin, Vec3::Down(), 2.0f, ground, hit); break;
      }
    }
  };
  castBatch();  // warm-up: Bullet's traversal stacks reach their size
  const std::uint64_t start = AllAllocations();
  for (auto _ : state) castBatch();
  benchmark::DoNotOptimize(hits);
  const double batches = static_cast<double>(state.iterations());
  state.counters["allocs_per_10k"] = static_cast<double>(AllAllocations() - start) / batches;
  state.counters["ns_per_ray"] =
      benchmark::Counter(batches * 10000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BoxOverlaps10k(benchmark::State& state) {
  SnakeScene scene;
  WarmUp(scene, 60);
  PhysicsWorld& physics = scene.world.System<PhysicsWorld>();
  const common::LayerMask mask = physics.Layers().MaskOf({"SnakePart", "Food", "Obstacles"});
  std::array<engine::core::Handle<engine::physics::Collider>, 10> buffer;
  int found = 0;
  const auto queryBatch = [&] {
    for (int i = 0; i < 10000; ++i) {
      // Sensor-sized boxes just ahead of points along the body.
      const float z = static_cast<float>(i % 1000) * -0.9f;
      found += physics.OverlapBox({SnakeScene::Sway(z), 0.25f, z + 0.6f}, {0.1f, 0.25f, 0.2f}, common::Quat::Identity(),
                                  buffer, mask);
    }
  };
  queryBatch();  // warm-up
  const std::uint64_t start = AllAllocations();
  for (auto _ : state) queryBatch();
  benchmark::DoNotOptimize(found);
  const double batches = static_cast<double>(state.iterations());
  state.counters["allocs_per_10k"] = static_cast<double>(AllAllocations() - start) / batches;
  state.counters["ns_per_query"] =
      benchmark::Counter(batches * 10000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_PhysicsStepLongSnake)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RayCasts10k)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoxOverlaps10k)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
