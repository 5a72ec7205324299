/*
 * Each frame a box overlap picks one collider near the sensor; if its object has not been taken
 * before and carries a Food, a distance and angle test decides whether subscribers hear of it. The
 * box is placed by the component's own transform, while the test uses the position and direction
 * pushed in through the setters, so the two have to be kept in step from outside. The ids in
 * _usedFood carry over between frames and stop an item from being raised twice.
 */
#include "game/snake/control/EatSnakeTrigger.h"

#include <algorithm>

#include "engine/assets/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/snake/control/Food.h"

namespace game::snake::control {

namespace {
// Items met in one level; the list only grows, so room for a level's worth is made once.
constexpr std::size_t kExpectedFood = 64;
}  // namespace

EatSnakeTrigger::EatSnakeTrigger() { _usedFood.reserve(kExpectedFood); }

void EatSnakeTrigger::DescribeFields(engine::assets::FieldList<EatSnakeTrigger>& fields) {
  fields.Field("_detectionDistance", &EatSnakeTrigger::_detectionDistance)
      .Field("_minDotValue", &EatSnakeTrigger::_minDotValue)
      .Field("_maxDistance", &EatSnakeTrigger::_maxDistance)
      .Field("_minDistance", &EatSnakeTrigger::_minDistance)
      .LayerMask("layerMask", &EatSnakeTrigger::layerMask);
}

void EatSnakeTrigger::OnCreated() { _physics = &GetWorld().System<engine::physics::PhysicsWorld>(); }

// The box is sized here once; changing _detectionDistance afterwards does not resize it.
void EatSnakeTrigger::OnFirstFrame() { _overlapBox = {0.2f, 1.0f, _detectionDistance}; }

void EatSnakeTrigger::OnFrame() {
  const engine::core::Transform& transform = GetTransform();
  const common::Quat rotation = transform.Rotation();
  const common::Vec3 centre = transform.Position() + rotation * common::Vec3::Forward();
  // The query takes half extents: a _detectionDistance of 4 reaches 2 units either side of the
  // centre, from 1 unit behind the sensor to 3 ahead.
  const int count =
      _food.Overlap(*_physics, centre, _overlapBox * 0.5f, rotation, layerMask, engine::physics::TriggerRule::Include);
  if (count == 0) return;
  engine::physics::Collider* hit = _food.Found()[0].Get();
  if (hit == nullptr) return;
  engine::core::SceneObject& object = hit->Object();
  if (std::find(_usedFood.begin(), _usedFood.end(), object.InstanceId()) != _usedFood.end()) return;
  CheckFood(object);
}

void EatSnakeTrigger::CheckFood(engine::core::SceneObject& object) {
  Food* food = object.GetComponent<Food>();
  if (food == nullptr || !IsCanEat(*food)) return;
  _usedFood.push_back(food->Object().InstanceId());
  OnTriggered.Raise(*food);
}

bool EatSnakeTrigger::IsCanEat(const Food& food) const {
  const common::Vec3 foodPosition = food.GetTransform().Position();
  const common::Vec3 toFood = common::Normalize(foodPosition - _position);
  const float distance = common::Distance(_position, foodPosition);
  // With a unit _direction, a _minDotValue of 0.5 admits items up to 60 degrees off it; both
  // distance limits are inclusive.
  return common::Dot(toFood, _direction) >= _minDotValue && distance >= _minDistance && distance <= _maxDistance;
}

}  // namespace game::snake::control
