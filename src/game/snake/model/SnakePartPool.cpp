#include "game/snake/model/SnakePartPool.h"

#include <algorithm>
#include <utility>

#include "common/LayerType.h"
#include "common/Quat.h"
#include "engine/core/World.h"

namespace game::snake::model {

using engine::core::SceneObject;
using engine::physics::BoxCollider;

SnakePartPool::SnakePartPool(SceneObject& root, std::string name) : _root(&root), _name(std::move(name)) {}

std::string SnakePartPool::PartName(int index) const { return _name + "_" + std::to_string(index); }

void SnakePartPool::Grow() {
  SceneObject& root = *_root;
  engine::core::World& world = root.GetWorld();
  // Neither list ever holds more than every part, so giving back and taking never allocates.
  _waiting.reserve(static_cast<std::size_t>(_capacity + CAPACITY_STEP));
  _retiring.reserve(static_cast<std::size_t>(_capacity + CAPACITY_STEP));
  const auto firstMade = static_cast<std::ptrdiff_t>(_waiting.size());
  for (int i = 0; i < CAPACITY_STEP; ++i) {
    SceneObject& part = world.CreateObject(_name, &root);
    part.SetActive(false);
    part.SetLayer(static_cast<int>(common::LayerType::SnakePart));
    BoxCollider& collider = part.AddComponent<BoxCollider>();
    _waiting.push_back({&part, &collider});
  }
  // Taken from the back: reversed, the first taken is the first made.
  std::reverse(_waiting.begin() + firstMade, _waiting.end());
  _capacity += CAPACITY_STEP;
}

void SnakePartPool::Reserve(int parts) {
  while (_capacity < parts) Grow();
}

void SnakePartPool::CollectRetired() {
  std::size_t kept = 0;
  for (Part& part : _retiring) {
    SceneObject* object = part.object.Get();
    // Destroyed meanwhile (with its snake), or its collider was: not to be used again.
    if (object == nullptr || !part.collider) continue;
    if (object->IsBeingDestroyed()) {
      _retiring[kept++] = part;
    } else {
      _waiting.push_back(part);
    }
  }
  _retiring.resize(kept);
}

SnakePartPool::Part SnakePartPool::Take(int index, const common::Vec3& position) {
  CollectRetired();
  if (_waiting.empty()) Grow();
  Part part = _waiting.back();
  _waiting.pop_back();
  SceneObject& object = *part.object;
  BoxCollider& collider = *part.collider;

  object.SetName(PartName(index));
  // As a new object: a root at the origin, then parented keeping that placement.
  object.SetParent(nullptr, false);
  object.GetTransform().SetLocalPlacement(common::Vec3::Zero(), common::Quat::Identity(), common::Vec3::One());
  object.SetParent(_root.Get(), true);
  object.SetSiblingIndex(index);
  object.GetTransform().SetPosition(position);
  // As a new collider: the default unit box, then switched on as the trigger the snake model
  // places. Set before it registers, its physics record is made that way at once, instead of
  // being made solid, taken out of its space and made again.
  collider.SetSize(common::Vec3::One());
  collider.SetCentre(common::Vec3::Zero());
  collider.SetTrigger(true);
  collider.SetPlacedByOwner(true);
  object.SetActive(true);
  return part;
}

void SnakePartPool::Return(SceneObject& part) {
  // Looked up before retiring: a retiring part's components are passed by as destroyed ones.
  _retiring.push_back({&part, part.GetComponent<BoxCollider>()});
  part.GetWorld().Retire(part);
}

}  // namespace game::snake::model
