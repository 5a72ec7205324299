/*
 * Drives a snake's visuals from its chain of nodes. Initialize must run before UpdateView, Slice
 * and ReserveCuts, since it creates the body mesh they work through. UpdateView then feeds the
 * chain to that mesh and turns the head, while Slice takes a waiting spare part, or makes one, and
 * builds the tail's shape into its mesh. Head size changes run through one tween sequence tagged
 * with this view, and Dispose uses the tag to stop them.
 */
#include "game/snake/view/SnakeView.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

namespace game::snake::view {

using common::Vec3;
using engine::render::Mesh;
using engine::render::MeshDrawer;
using engine::render::MeshHolder;

namespace {
constexpr std::size_t kSparePartRoom = 64;  // nodes a cut-off tail can have without allocating
}  // namespace

SnakeView::SnakeView(engine::core::SceneObject& snake)
    : _head(snake.GetComponentInChildren<SnakeHead>(true)),
      _meshFilter(snake.GetComponent<MeshHolder>()),
      _snakeMeshRenderer(snake.GetComponent<MeshDrawer>()),
      _snake(&snake) {}

// The order matters: the builder reads the stored config, and MakeSpareParts reserves room through
// _body, so both must be set before it runs.
void SnakeView::Initialize(const configs::SnakeConfig& config) {
  _config = config;
  auto builder = std::make_shared<SnakeMeshBuilder>(_config.VerticesInNode(), _config.TextureRation(),
                                                    _config.Diameter(), _config.DiameterMultiplier(), Snake());
  _body = std::make_shared<SnakeBodyMesh>(std::move(builder), "SnakeBody");
  _head->Initialize(_config.LookLerpSpeed());
  _headTargetScale = _head->GetTransform().LossyScale();
  _meshFilter->SetMesh(_body->BodyMesh());
  MakeSpareParts(SparePartCount, kSparePartRoom);
}

// The slot's handle does not keep the part alive: the part can be destroyed with its parent while
// the slot still refers to it, so a slot counts only if its object is still there and its mesh was
// not taken.
bool SnakeView::SparePart::Waiting() const {
  const engine::core::SceneObject* part = object.Get();
  return part != nullptr && !part->IsBeingDestroyed() && mesh != nullptr;
}

void SnakeView::ReserveCuts(std::size_t cuts, std::size_t tailNodes) {
  MakeSpareParts(cuts, tailNodes);
  // No spare parts here means that the snake has no parent or that no cuts were asked for, so the
  // builder gets no extra room either.
  if (!_spareParts.empty()) _body->ReserveBuilder(tailNodes);
}

void SnakeView::MakeSpareParts(std::size_t count, std::size_t tailNodes) {
  // Kept under the snake's parent, they go with the level; a snake without one gets none.
  if (Snake().Parent() == nullptr) return;
  if (_spareParts.size() < count) _spareParts.resize(count);
  // Visits every slot, not just the first `count`: with two slots, one of them taken, a call for
  // one part still refills the taken slot and gives both room for tailNodes.
  for (SparePart& spare : _spareParts) {
    if (!spare.Waiting()) spare = MakePart();
    _body->Reserve(*spare.mesh, tailNodes);
  }
}

SnakeView::SparePart SnakeView::MakePart() {
  engine::core::SceneObject& snake = Snake();
  engine::core::SceneObject& part = snake.GetWorld().CreateObject(std::string(SparePartName), snake.Parent());
  part.SetActive(false);
  part.AddComponent<MeshDrawer>();
  auto mesh = std::make_shared<Mesh>(std::string(SlicedPartName));
  part.AddComponent<MeshHolder>().SetMesh(mesh);
  // The holder and the slot share this mesh, so what Slice later builds into it shows on the part.
  return {engine::core::Handle<engine::core::SceneObject>(&part), std::move(mesh)};
}

void SnakeView::UpdateView(std::span<const model::SnakeNode> nodes, const Vec3& upVector,
                           std::uint64_t nodesRevision) {
  // Runs ahead of the empty check so that the body drops its old shape even when the call then
  // throws.
  _body->Follow(nodes, Snake().GetTransform().WorldToLocal(), nodesRevision);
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
  // In a chain of 10 nodes, 7 cuts off nodes 7 to 9, 0 takes the whole chain, 10 leaves nothing to
  // cut and 11 throws. Both checks come before a part is placed, so a bad index leaves no stray
  // object in the scene.
  if (startSlicedNodeIndex == -1 || startSlicedNodeIndex == count) return;
  if (startSlicedNodeIndex < -1 || startSlicedNodeIndex > count) {
    throw std::out_of_range("Slice index " + std::to_string(startSlicedNodeIndex) + " is outside a chain of " +
                            std::to_string(count) + " nodes");
  }
  const std::shared_ptr<Mesh> mesh = PlaceSlicedPart();
  // Built now, from the body as it is before the cut: nothing else keeps that shape.
  _body->BuildInto(nodes.subspan(static_cast<std::size_t>(startSlicedNodeIndex)),
                   Snake().GetTransform().WorldToLocal(), *mesh);
}

std::shared_ptr<Mesh> SnakeView::PlaceSlicedPart() {
  const auto spare = std::find_if(_spareParts.begin(), _spareParts.end(), [](const SparePart& p) { return p.Waiting(); });
  SparePart taken = spare != _spareParts.end() ? std::move(*spare) : MakePart();
  // Clears the handle too, so the slot lets go of the part now in the scene and MakeSpareParts can
  // fill it again.
  if (spare != _spareParts.end()) *spare = {};
  // Placed the way a new object would be: from the root, at the snake's position, then under
  // the snake's parent keeping that placement, last among its children.
  engine::core::SceneObject& snake = Snake();
  engine::core::SceneObject& part = *taken.object.Get();
  part.SetParent(nullptr, false);
  part.SetName(std::string(SlicedPartName));
  part.GetTransform().SetPosition(snake.GetTransform().Position());
  part.SetParent(snake.Parent(), true);
  // MakePart sets no material, so the part takes the one the snake wears at the moment of the cut.
  part.GetComponent<MeshDrawer>()->SetMaterial(_snakeMeshRenderer->GetMaterial());
  part.SetActive(true);
  return std::move(taken.mesh);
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
  // One negative axis collapses the whole target: a size of (1, 1, 1) changed by (-2, 0, 0) ends
  // at zero on all three axes, not just on x.
  if (target.x < 0.0f || target.y < 0.0f || target.z < 0.0f) target = Vec3::Zero();
  _headTargetScale = target;
  const engine::tween::Tween scale = tweens.ScaleLocal(head, target, _config.HeadScaleSpeed())
                                         .SetEase(_config.HeadScaleCurve())
                                         .SetId(engine::tween::TweenId::Of(this));
  _scaleHeadSequence.Append(scale);
}

void SnakeView::Dispose() {
  // The snake's object may already be gone, and then there is no world to reach the tween system
  // through.
  if (engine::core::SceneObject* snake = _snake.Get())
    snake->GetWorld().System<engine::tween::TweenSystem>().KillById(engine::tween::TweenId::Of(this));
}

}  // namespace game::snake::view
