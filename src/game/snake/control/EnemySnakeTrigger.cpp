/*
 * Each frame a box query ahead of the pushed position refreshes a kept buffer, one part is chosen
 * from that buffer, and its parent's SnakeController is raised if the part is close and in line.
 * The query has to run first, since FindNearest reads what it left in _enemyParts. IsCanEat tests
 * that single choice and tries no other part in the same frame. The ids in _swallowedSnakes last
 * between frames and rule out repeated reports.
 */
#include "game/snake/control/EnemySnakeTrigger.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/assets/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/snake/control/SnakeController.h"

namespace game::snake::control {

using common::Vec3;
using engine::core::Transform;

namespace {
// Snakes swallowed in one level are few; this many ids never allocate.
constexpr std::size_t kSwallowedReserve = 16;
}  // namespace

void EnemySnakeTrigger::DescribeFields(engine::assets::FieldList<EnemySnakeTrigger>& fields) {
  fields.Field("_detectionDistance", &EnemySnakeTrigger::_detectionDistance)
      .Field("_swallowDistance", &EnemySnakeTrigger::_swallowDistance)
      .Field("_minDotValue", &EnemySnakeTrigger::_minDotValue)
      .LayerMask("_layerMask", &EnemySnakeTrigger::_layerMask);
}

void EnemySnakeTrigger::OnFirstFrame() {
  _physics = &GetWorld().System<engine::physics::PhysicsWorld>();
  _overlapBox = OVERLAP_BOX;
  _swallowedSnakes.clear();
  _swallowedSnakes.reserve(kSwallowedReserve);
  _enemyParts = engine::physics::KeptBoxOverlap(BUFFER_SIZE);
}

void EnemySnakeTrigger::OnFrame() {
  if (_physics == nullptr) return;
  // The offset follows world +z whatever the sensor's rotation, which turns only the box. At the
  // default distance of 1 an unrotated box, 0.4 deep, covers 0.8 to 1.2 units ahead.
  const Vec3 centre = _position + Vec3::Forward() * _detectionDistance;
  const int count = _enemyParts.Overlap(*_physics, centre, _overlapBox * 0.5f, GetTransform().Rotation(), _layerMask,
                                        engine::physics::TriggerRule::Include);
  // Parts left in the buffer by earlier queries are considered only when the present query finds
  // something.
  if (count == 0) return;
  Transform* target = nullptr;
  if (!IsCanEat(target) || target == nullptr) return;
  engine::core::SceneObject* snake = target->Object().Parent();
  if (snake == nullptr) return;
  // The id is recorded before the controller is looked up, so a snake without one, or one met
  // while nobody subscribes, is used up too.
  _swallowedSnakes.push_back(snake->InstanceId());
  SnakeController* controller = snake->GetComponent<SnakeController>();
  if (controller != nullptr && OnTriggered.SubscriberCount() > 0) OnTriggered.Raise(*controller);
}

bool EnemySnakeTrigger::IsCanEat(Transform*& target) const {
  target = FindNearest();
  if (target == nullptr) return false;
  const engine::core::SceneObject* snake = target->Object().Parent();
  if (snake == nullptr || IsSwallowed(snake->InstanceId())) return false;
  const Vec3 part = target->Position();
  const Vec3 towardsPart = common::Normalize(part - _position);
  if (std::abs(part.z - _position.z) > _swallowDistance) return false;
  // With a unit _direction, the default 0.95 admits parts up to about 18 degrees off it.
  return common::Dot(towardsPart, _direction) >= _minDotValue;
}

Transform* EnemySnakeTrigger::FindNearest() const {
  Transform* best = nullptr;
  // Every slot, as the query left them: those past this answer's count hold earlier finds.
  for (const auto& slot : _enemyParts.Found()) {
    engine::physics::Collider* collider = slot.Get();
    if (collider == nullptr) continue;
    Transform& candidate = collider->GetTransform();
    // Among equal z the later slot wins.
    if (best == nullptr || best->Position().z >= candidate.Position().z) best = &candidate;
  }
  return best;
}

bool EnemySnakeTrigger::IsSwallowed(int snakeId) const {
  return std::find(_swallowedSnakes.begin(), _swallowedSnakes.end(), snakeId) != _swallowedSnakes.end();
}

}  // namespace game::snake::control
