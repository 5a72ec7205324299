// Refilling a snake-sized tube mesh the way the body is rebuilt every frame: layout,
// positions, uvs, triangles, normals and bounds. After the first fill nothing may allocate.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "AllocationCounter.h"
#include "engine/render/Mesh.h"

namespace {

using common::Vec2;
using common::Vec3;
using engine::render::Mesh;
using engine::render::VertexAttribute;
using engine::render::VertexAttributeDescriptor;
using engine::render::VertexAttributeFormat;

void BM_RefillTubeMesh(benchmark::State& state) {
  const auto rings = static_cast<int>(state.range(0));
  constexpr int kPointsInRing = 13;  // 12 around plus the seam
  std::vector<Vec3> positions;
  std::vector<Vec2> uvs;
  std::vector<int> triangles;
  for (int r = 0; r < rings; ++r) {
    for (int k = 0; k < kPointsInRing; ++k) {
      const float angle = 6.2831855f / 12.0f * static_cast<float>(k);
      positions.push_back({std::sin(angle), std::cos(angle) + 1.0f, -0.3f * static_cast<float>(r)});
      uvs.push_back({static_cast<float>(k) / 12.0f, 1.0f - 0.1f * static_cast<float>(r)});
    }
  }
  const int v = static_cast<int>(positions.size());
  for (int q = 0; q < v - kPointsInRing - 1; ++q)
    triangles.insert(triangles.end(), {q, q + 1, q + kPointsInRing, q + 1, q + kPointsInRing + 1, q + kPointsInRing});

  const VertexAttributeDescriptor layout[] = {{VertexAttribute::Position, VertexAttributeFormat::Float32, 3, 0}};
  Mesh mesh("Body");
  const auto refill = [&] {
    mesh.SetVertexBufferParams(v, layout);
    mesh.SetVertexBufferData(positions, 0, 0, v, 0);
    mesh.SetUVs(0, uvs);
    mesh.SetTriangles(triangles, 0);
    mesh.RecalculateNormals();
    mesh.RecalculateBounds();
    benchmark::DoNotOptimize(mesh.Normals().data());  // normals are worked out when read, as a renderer does
  };
  refill();  // warm-up: the buffers reach their size

  const bench::AllocationScope allocations;
  for (auto _ : state) {
    refill();
    benchmark::DoNotOptimize(mesh.GetBounds());
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
  state.counters["vertices"] = v;
}

}  // namespace

BENCHMARK(BM_RefillTubeMesh)->Arg(60)->Arg(300)->Unit(benchmark::kMicrosecond);
