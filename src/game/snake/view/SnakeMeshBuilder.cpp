#include "game/snake/view/SnakeMeshBuilder.h"

#include <cmath>
#include <stdexcept>

#include "common/Quat.h"

namespace game::snake::view {

using common::Quat;
using common::Vec2;
using common::Vec3;

namespace {
// 2 pi as the single-precision value the texture period is defined with.
constexpr float kTwoPi = 6.2831855f;
}  // namespace

SnakeMeshBuilder::SnakeMeshBuilder(int verticesInNode, float textureRation, float diameter, float diameterMultiplier,
                                   engine::core::SceneObject& snake)
    : _snake(&snake) {
  RefreshWorldToLocal();
  GenerateNodeBaseVertices(verticesInNode);
  _diameterMultiplier = diameterMultiplier;
  _nodeCircleLength = (diameter * kTwoPi) * 0.5f;
  _textureTailPeriod = _nodeCircleLength / textureRation;
}

void SnakeMeshBuilder::RefreshWorldToLocal() {
  if (engine::core::SceneObject* snake = _snake.Get()) _worldToLocalMatrix = snake->GetTransform().WorldToLocal();
}

void SnakeMeshBuilder::GenerateNodeBaseVertices(int verticesInNode) {
  if (verticesInNode <= 0) {
    throw std::out_of_range("A ring needs at least one point: verticesInNode is " + std::to_string(verticesInNode));
  }
  _nodeBaseVertices.clear();
  _nodeBaseVertices.reserve(static_cast<std::size_t>(verticesInNode) + 1);
  for (int k = 0; k < verticesInNode; ++k) {
    const float angle = (kTwoPi / static_cast<float>(verticesInNode)) * static_cast<float>(k);
    _nodeBaseVertices.emplace_back(std::sin(angle), std::cos(angle) + 1.0f, 0.0f);
  }
  // The seam point repeats the first one so the texture's u can run from 0 to 1.
  _nodeBaseVertices.push_back(_nodeBaseVertices.front());
}

SnakeMeshBuilder::Output SnakeMeshBuilder::BuildMesh(std::span<const model::SnakeNode> nodes) {
  RefreshWorldToLocal();
  GenerateVertices(nodes);
  CreateTriangles();
  return {_vertices, _uv0, _triangles};
}

void SnakeMeshBuilder::GenerateVertices(std::span<const model::SnakeNode> nodes) {
  _vertices.clear();
  _uv0.clear();
  const int n = PointsPerRing();
  for (const model::SnakeNode& node : nodes) {
    // A zero direction (coinciding nodes) turns into the identity rotation.
    const Quat ringRotation = Quat::FromToRotation(Vec3::Forward(), node.Direction);
    const Vec3 centre = _worldToLocalMatrix.MultiplyPoint3x4(node.Position);
    const float scale = (node.NodeScale * node.EffectNodeScale) * _diameterMultiplier;
    for (int k = 0; k < n; ++k) {
      _vertices.push_back(centre + ringRotation * (_nodeBaseVertices[static_cast<std::size_t>(k)] * scale));
      _uv0.push_back(GenerateVertexUV(node.NodeLength, k));
    }
  }
}

Vec2 SnakeMeshBuilder::GenerateVertexUV(float nodeLength, int k) const {
  const float u = (1.0f / static_cast<float>(PointsPerRing() - 1)) * static_cast<float>(k);
  const float v = 1.0f - nodeLength / _textureTailPeriod;
  return {u, v};
}

void SnakeMeshBuilder::CreateTriangles() {
  _triangles.clear();
  const int n = PointsPerRing();
  const int vertexCount = static_cast<int>(_vertices.size());
  // Quads between consecutive rings; the quad at each seam point has no area (its seam and
  // first points coincide), which keeps the loop a single run over all vertices.
  for (int q = 0; q < vertexCount - n - 1; ++q) {
    _triangles.insert(_triangles.end(), {q, q + 1, q + n});
    _triangles.insert(_triangles.end(), {q + 1, q + n + 1, q + n});
  }
  // A fan over the real points of the tail ring closes the tube; the head stays open.
  // Without a ring there is nothing to close (the fan would index before the first vertex).
  if (vertexCount < n) return;
  const int cap = vertexCount - n;
  for (int i = cap + 1; i < vertexCount - 2; ++i) _triangles.insert(_triangles.end(), {cap, i, i + 1});
}

}  // namespace game::snake::view
