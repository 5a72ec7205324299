// The body mesh of a 500-node snake with 16 points per ring, built and uploaded as the view
// does in every frame that draws it (the reads below force the build), against a plain copy
// of the same number of bytes; and what a frame that nobody draws costs the view.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "AllocationCounter.h"
#include "engine/animation/AnimationController.h"
#include "engine/core/World.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/MeshHolder.h"
#include "game/snake/view/SnakeHead.h"
#include "game/snake/view/SnakeView.h"

namespace {

using common::Vec3;
using game::snake::model::SnakeNode;

constexpr int kNodes = 500;
constexpr int kPointsPerRing = 16;

game::configs::SnakeConfig BenchConfig() {
  game::configs::SnakeConfig::Values v;
  v.defaultLength = 250.0f;
  v.nodeDistance = 0.5f;
  v.diameter = 2.0f;
  v.verticesInNode = kPointsPerRing;
  v.textureSize = {2.0f, 1.0f};
  v.lookDirectionLerpSpeed = 10.0f;
  return game::configs::SnakeConfig(v);
}

// A winding body, so every ring has its own rotation; another phase winds it elsewhere.
std::vector<SnakeNode> WindingBody(float phase = 0.0f) {
  std::vector<SnakeNode> nodes;
  Vec3 previous{0, 0, 0};
  for (int i = 0; i < kNodes; ++i) {
    const float z = -0.5f * static_cast<float>(i);
    const Vec3 position{2.0f * std::sin(z * 0.2f + phase), 0.0f, z};
    SnakeNode node(position);
    node.NodeLength = -z;
    node.Direction = i == 0 ? Vec3::Forward() : common::Normalize(previous - position);
    node.EffectNodeScale = 1.0f + 0.3f * std::sin(z);
    nodes.push_back(node);
    previous = position;
  }
  return nodes;
}

struct Snake {
  engine::core::World world;
  engine::core::SceneObject& root = world.CreateObject("Snake");
  engine::core::SceneObject& head = world.CreateObject("Head", &root);
  std::unique_ptr<game::snake::view::SnakeView> view;

  Snake() {
    root.AddComponent<engine::render::MeshHolder>();
    root.AddComponent<engine::render::MeshDrawer>();
    auto& h = head.AddComponent<game::snake::view::SnakeHead>();
    h._animator = &head.AddComponent<engine::animation::AnimationController>();
    h._animationsEvents = &head.AddComponent<game::snake::view::SnakeHeadAnimationEvents>();
    view = std::make_unique<game::snake::view::SnakeView>(root);
    view->Initialize(BenchConfig());
  }
};

// Seconds per call of `work`, averaged over `rounds` calls.
template <class Work>
double SecondsPerCall(Work&& work, int rounds) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
}

// Seconds for a plain copy of `bytes`, measured now: the yardstick of the x_memcpy counters,
// taken in the same run so that the machine's load weighs on both alike.
double CopySeconds(std::size_t bytes) {
  std::vector<unsigned char> source(bytes, 1);
  std::vector<unsigned char> target(bytes);
  return SecondsPerCall(
      [&] {
        std::memcpy(target.data(), source.data(), bytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
      },
      2000);
}

std::size_t OutputBytes(const engine::render::Mesh& mesh) {
  return mesh.Positions().size_bytes() + mesh.UVs(0).size_bytes() + mesh.Triangles().size_bytes() +
         mesh.Normals().size_bytes();
}

// The body as the desktop game draws it: a steering body (every ring moves every frame) with
// the normals the renderer reads every frame. x_memcpy is its time over a plain copy of the
// bytes the mesh holds (positions, normals, uvs, indices), measured in the same run.
void BM_UpdateViewBody(benchmark::State& state) {
  Snake snake;
  const std::vector<SnakeNode> shapes[] = {WindingBody(0.0f), WindingBody(0.3f)};
  std::size_t frame = 0;
  const auto update = [&] {
    snake.view->UpdateView(shapes[++frame % 2], Vec3::Up());
    // The renderer reads the normals every frame; the view only asks for them.
    benchmark::DoNotOptimize(snake.view->BodyMesh()->Normals().data());
  };
  for (int i = 0; i < 3; ++i) update();  // warm-up
  const bench::AllocationScope allocations;
  for (auto _ : state) update();
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
  const std::size_t bytes = OutputBytes(*snake.view->BodyMesh());
  state.counters["output_bytes"] = static_cast<double>(bytes);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  const double copySeconds = CopySeconds(bytes);
  state.counters["copy_us"] = copySeconds * 1e6;
  state.counters["x_memcpy"] = SecondsPerCall(update, 500) / copySeconds;
}

// The view as the headless runner runs it: a steering body (every ring moves) that nobody
// looks at, so the tube is never built; what is left is taking the chain.
void BM_UpdateViewHeadless(benchmark::State& state) {
  Snake snake;
  const std::vector<SnakeNode> shapes[] = {WindingBody(0.0f), WindingBody(0.3f)};
  for (int i = 0; i < 3; ++i) snake.view->UpdateView(shapes[i % 2], Vec3::Up());  // warm-up
  const bench::AllocationScope allocations;
  std::size_t frame = 0;
  for (auto _ : state) {
    snake.view->UpdateView(shapes[++frame % 2], Vec3::Up());
    benchmark::ClobberMemory();
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
  state.counters["builds_per_frame"] =
      static_cast<double>(snake.view->BodyMeshBuilds()) / static_cast<double>(state.iterations());
}

// A body that keeps its shape (a snake waiting at the start), read every frame: built once.
void BM_UpdateViewStill(benchmark::State& state) {
  Snake snake;
  const std::vector<SnakeNode> nodes = WindingBody();
  snake.view->UpdateView(nodes, Vec3::Up());
  benchmark::DoNotOptimize(snake.view->BodyMesh()->Positions().data());  // the one build
  const bench::AllocationScope allocations;
  for (auto _ : state) {
    snake.view->UpdateView(nodes, Vec3::Up());
    benchmark::DoNotOptimize(snake.view->BodyMesh()->Positions().data());
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}

// A steering body whose positions are read every frame (a reader of its bounds or vertices
// that wants no normals): the tube is built every frame.
void BM_UpdateViewMovingRead(benchmark::State& state) {
  Snake snake;
  const std::vector<SnakeNode> shapes[] = {WindingBody(0.0f), WindingBody(0.3f)};
  for (int i = 0; i < 3; ++i) {  // warm-up
    snake.view->UpdateView(shapes[i % 2], Vec3::Up());
    benchmark::DoNotOptimize(snake.view->BodyMesh()->Positions().data());
  }
  const bench::AllocationScope allocations;
  std::size_t frame = 0;
  for (auto _ : state) {
    snake.view->UpdateView(shapes[++frame % 2], Vec3::Up());
    benchmark::DoNotOptimize(snake.view->BodyMesh()->Positions().data());
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}

void BM_BuildMeshOnly(benchmark::State& state) {
  engine::core::World world;
  auto& root = world.CreateObject("Snake");
  game::snake::view::SnakeMeshBuilder builder(kPointsPerRing, 2.0f, 2.0f, 1.0f, root);
  const std::vector<SnakeNode> nodes = WindingBody();
  builder.BuildMesh(nodes);
  for (auto _ : state) benchmark::DoNotOptimize(builder.BuildMesh(nodes).vertices.data());
}

// What the goal is about: building the tube and handing it to the mesh (positions, uvs,
// triangles), without the normals and bounds the mesh then derives.
void BM_BuildAndUpload(benchmark::State& state) {
  engine::core::World world;
  auto& root = world.CreateObject("Snake");
  game::snake::view::SnakeMeshBuilder builder(kPointsPerRing, 2.0f, 2.0f, 1.0f, root);
  const std::vector<SnakeNode> nodes = WindingBody();
  engine::render::Mesh mesh;
  const engine::render::VertexAttributeDescriptor layout[] = {
      {},
      {engine::render::VertexAttribute::TexCoord0, engine::render::VertexAttributeFormat::Float32, 2, 0}};
  unsigned uploadedTriangles = 0;
  unsigned uploadedUVs = 0;
  // As SnakeView::UpdateMesh hands the body over: the positions written straight into the
  // mesh, the texture coordinates and the triangle list only when they changed.
  const auto upload = [&] {
    mesh.SetVertexBufferParams(builder.VertexCount(nodes.size()), layout);
    const auto built = builder.BuildMesh(nodes, mesh.EditPositions());
    if (built.uvVersion != uploadedUVs || mesh.UVs(0).size() != built.uv.size()) {
      mesh.SetUVs(0, built.uv);
      uploadedUVs = built.uvVersion;
    }
    if (built.trianglesVersion != uploadedTriangles || mesh.Triangles().size() != built.triangles.size()) {
      mesh.SetTriangles(built.triangles, 0);
      uploadedTriangles = built.trianglesVersion;
    }
  };
  upload();
  const bench::AllocationScope allocations;
  for (auto _ : state) {
    upload();
    benchmark::DoNotOptimize(mesh.Positions().data());
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());

  // The same run copies as many bytes as the build hands to the mesh, for the ratio.
  const std::size_t bytes = mesh.Positions().size_bytes() + mesh.UVs(0).size_bytes() + mesh.Triangles().size_bytes();
  const double copySeconds = CopySeconds(bytes);
  state.counters["copy_us"] = copySeconds * 1e6;
  state.counters["x_memcpy"] = SecondsPerCall(upload, 500) / copySeconds;
}

void BM_NormalsOnly(benchmark::State& state) {
  Snake snake;
  snake.view->UpdateView(WindingBody(), Vec3::Up());
  auto& mesh = *snake.view->BodyMesh();
  for (auto _ : state) {
    mesh.RecalculateNormals();
    benchmark::DoNotOptimize(mesh.Normals().data());  // worked out when read, as the renderer does
  }
}

void BM_PlainCopyOfTheSameBytes(benchmark::State& state) {
  Snake snake;
  snake.view->UpdateView(WindingBody(), Vec3::Up());
  const std::size_t bytes = OutputBytes(*snake.view->BodyMesh());
  std::vector<unsigned char> source(bytes, 1);
  std::vector<unsigned char> target(bytes);
  for (auto _ : state) {
    std::memcpy(target.data(), source.data(), bytes);
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

}  // namespace

BENCHMARK(BM_UpdateViewBody)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateViewHeadless)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateViewStill)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateViewMovingRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildMeshOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildAndUpload)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NormalsOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainCopyOfTheSameBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
