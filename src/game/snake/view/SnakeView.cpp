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
  auto builder = std::make_shared<SnakeMeshBuilder>(_config.VerticesInNode(), _config.TextureRation(),
                                                    _config.Diameter(), _config.DiameterMultiplier(), Snake());
  _body = std::make_shared<SnakeBodyMesh>(std::move(builder), "SnakeBody");
  _head->Initialize(_config.LookLerpSpeed());
  _headTargetScale = _head->GetTransform().LossyScale();
  _meshFilter->SetMesh(_body->BodyMesh());
}

void SnakeView::UpdateView(std::span<const model::SnakeNode> nodes, const Vec3& upVector) {
  _body->Follow(nodes, Snake().GetTransform().WorldToLocal());
  if (nodes.empty()) throw std::out_of_range("The snake has no head node to aim the head with");
  UpdateHead(nodes.front(), upVector);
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
  // Built now, from the body as it is before the cut: nothing else keeps that shape.
  _body->BuildInto(nodes.subspan(static_cast<std::size_t>(startSlicedNodeIndex)),
                   Snake().GetTransform().WorldToLocal(), *mesh);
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
