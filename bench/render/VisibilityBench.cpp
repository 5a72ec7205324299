// A frame of a world with many drawn boxes in front of one camera, a few of them moving in
// and out of view: the cost of the visibility test and its allocations per frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/IVisibilityListener.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/MeshHolder.h"
#include "engine/render/Primitives.h"

namespace {

using engine::render::PrimitiveShape;

class SeenCounter : public engine::core::Component, public engine::render::IVisibilityListener {
 public:
  int notices = 0;

 protected:
  void OnShown() override { ++notices; }
  void OnHidden() override { ++notices; }
};

void BM_VisibilityFrame(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  engine::core::World world;
  world.CreateObject("Camera").AddComponent<engine::render::Camera>();
  std::vector<engine::core::SceneObject*> movers;
  for (int i = 0; i < count; ++i) {
    auto& box = world.CreateObject("Box" + std::to_string(i));
    box.GetTransform().SetPosition({static_cast<float>(i % 40) - 20.0f, 0.0f, 5.0f + static_cast<float>(i / 40)});
    box.AddComponent<engine::render::MeshHolder>(engine::render::Primitives::Shared(PrimitiveShape::Box));
    box.AddComponent<engine::render::MeshDrawer>();
    box.AddComponent<SeenCounter>();
    if (i % 50 == 0) movers.push_back(&box);
  }
  for (int i = 0; i < 10; ++i) world.Step();

  const bench::AllocationScope allocations;
  int frame = 0;
  for (auto _ : state) {
    const float x = (++frame % 2 == 0) ? 0.0f : 500.0f;  // in view, then far to the side
    for (auto* mover : movers) mover->GetTransform().SetPosition({x, 0.0f, 10.0f});
    world.Step();
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_VisibilityFrame)->Arg(2000)->Unit(benchmark::kMicrosecond);
