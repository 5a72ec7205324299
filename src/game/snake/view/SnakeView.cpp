#include "game/snake/view/SnakeView.h"

#include <stdexcept>
#include <string>

#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

namespace game::snake::view {

using common::Vec3;
using engine::render::Mesh;
using engine::render::MeshDrawer;
using engine::render::MeshHolder;

SnakeView::SnakeView(engine::core::SceneObject& snake)
    : _head(snake.GetComponentInChildren<SnakeHead>(true)),
      _meshFilter(snake.GetComponent<MeshHolder>()),
      _snakeMeshRenderer(snake.GetComponent<MeshDrawer>()),
      _snake(&snake) {}

void SnakeView::Initialize(const configs::SnakeConfig& config) {
  _config = config;
  _meshBuilder = std::make_unique<SnakeMeshBuilder>(_config.VerticesInNode(), _config.TextureRation(),
                                                    _config.Diameter(), _config.DiameterMultiplier(), Snake());
  _head->Initialize(_config.LookLerpSpeed());
  _headTargetScale = _head->GetTransform().LossyScale();
  _mesh = std::make_shared<Mesh>("SnakeBody");
  _meshFilter->SetMesh(_mesh);
  _vertexLayout = {{{engine::render::VertexAttribute::Position, engine::render::VertexAttributeFormat::Float32, 3, 0},
                    {engine::render::VertexAttribute::TexCoord0, engine::render::VertexAttributeFormat::Float32, 2, 0}}};
}

void SnakeView::UpdateView(std::span<const model::SnakeNode> nodes, const Vec3& upVector) {
  UpdateMesh(nodes, *_mesh);
  if (nodes.empty()) throw std::out_of_range("The snake has no head node to aim the head with");
  UpdateHead(nodes.front(), upVector);
}

void SnakeView::UpdateMesh(std::span<const model::SnakeNode> nodes, Mesh& mesh) {
  // The builder writes the positions straight into the mesh. The body's positions are still
  // those of the last build unless someone else changed the mesh since, which its version
  // tells; the builder then rewrites only the rings that moved.
  const bool isBody = &mesh == _mesh.get();
  const bool holdsLastBuild = isBody && mesh.Version() == _bodyMeshVersion;
  mesh.SetVertexBufferParams(_meshBuilder->VertexCount(nodes.size()), _vertexLayout);
  const SnakeMeshBuilder::Output built = _meshBuilder->BuildMesh(nodes, mesh.EditPositions(), holdsLastBuild);
  // The body keeps its texture coordinates and its triangle list while the builder's stay
  // the same (the mesh drops the triangles only when the vertex count changes): handing over
  // the same lists again is skipped. A sliced part is a new mesh and takes everything.
  const bool sameUVs = isBody && built.uvVersion == _bodyUvVersion && mesh.UVs(0).size() == built.uv.size();
  if (!sameUVs) {
    mesh.SetUVs(0, built.uv);
    if (isBody) _bodyUvVersion = built.uvVersion;
  }
  const bool sameTriangles = isBody && built.trianglesVersion == _bodyTrianglesVersion &&
                             mesh.Triangles().size() == built.triangles.size();
  if (!sameTriangles) {
    mesh.SetTriangles(built.triangles, 0);
    if (isBody) _bodyTrianglesVersion = built.trianglesVersion;
  }
  mesh.RecalculateNormals();
  mesh.SetBounds(built.bounds);
  if (isBody) _bodyMeshVersion = mesh.Version();
}

void SnakeView::UpdateHead(const model::SnakeNode& headNode, const Vec3& upVector) {
  _head->SetLookDirection(headNode.Direction, upVector);
}

void SnakeView::StartFail() { _head->StartFail(); }

void SnakeView::OpenMouth() { _head->OpenMouth(); }

void SnakeView::CloseMouth() { _head->CloseMouth(); }

void SnakeView::Slice(std::span<const model::SnakeNode> nodes, int startSlicedNodeIndex) {
  const int count = static_cast<int>(nodes.size());
  if (startSlicedNodeIndex == -1 || startSlicedNodeIndex == count) return;
  if (startSlicedNodeIndex < -1 || startSlicedNodeIndex > count) {
    throw std::out_of_range("Slice index " + std::to_string(startSlicedNodeIndex) + " is outside a chain of " +
                            std::to_string(count) + " nodes");
  }
  auto mesh = std::make_shared<Mesh>(std::string(SlicedPartName));
  MeshHolder& holder = CreateSlicedPart();
  holder.SetMesh(mesh);
  UpdateMesh(nodes.subspan(static_cast<std::size_t>(startSlicedNodeIndex)), *mesh);
}

MeshHolder& SnakeView::CreateSlicedPart() {
  engine::core::SceneObject& snake = Snake();
  engine::core::SceneObject& part = snake.GetWorld().CreateObject(std::string(SlicedPartName));
  part.GetTransform().SetPosition(snake.GetTransform().Position());
  part.SetParent(snake.Parent(), true);
  MeshDrawer& drawer = part.AddComponent<MeshDrawer>();
  drawer.SetMaterial(_snakeMeshRenderer->GetMaterial());
  return part.AddComponent<MeshHolder>();
}

void SnakeView::AddHeadScale(const Vec3& scaleVector) {
  auto& tweens = Snake().GetWorld().System<engine::tween::TweenSystem>();
  // An active sequence (still waiting to start, or playing) takes the change as its next
  // step; the tween system refuses appends once it has started and plays the step alone.
  if (!_scaleHeadSequence.IsActive()) {
    _scaleHeadSequence.Kill();
    _scaleHeadSequence = tweens.NewSequence();
  }
  engine::core::Transform& head = _head->GetTransform();
  Vec3 target = head.LossyScale() + scaleVector;
  if (target.x < 0.0f || target.y < 0.0f || target.z < 0.0f) target = Vec3::Zero();
  _headTargetScale = target;
  const engine::tween::Tween scale = tweens.ScaleLocal(head, target, _config.HeadScaleSpeed())
                                         .SetEase(_config.HeadScaleCurve())
                                         .SetId(engine::tween::TweenId::Of(this));
  _scaleHeadSequence.Append(scale);
}

void SnakeView::Dispose() {
  if (engine::core::SceneObject* snake = _snake.Get())
    snake->GetWorld().System<engine::tween::TweenSystem>().KillById(engine::tween::TweenId::Of(this));
}

}  // namespace game::snake::view
