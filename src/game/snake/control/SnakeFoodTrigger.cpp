/*
 * Asks the physics world each frame whether a box ahead of the last position set holds anything on
 * the chosen layers, and raises the answer either way.
 */
#include "game/snake/control/SnakeFoodTrigger.h"

#include "engine/assets/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace game::snake::control {

void SnakeFoodTrigger::DescribeFields(engine::assets::FieldList<SnakeFoodTrigger>& fields) {
  fields.LayerMask("_layerMask", &SnakeFoodTrigger::_layerMask)
      .Field("_detectionDistance", &SnakeFoodTrigger::_detectionDistance)
      .Field("_overlapBox", &SnakeFoodTrigger::_overlapBox);
}

void SnakeFoodTrigger::OnCreated() { _physics = &GetWorld().System<engine::physics::PhysicsWorld>(); }

void SnakeFoodTrigger::OnFrame() {
  const common::Vec3 centre = _position + common::Vec3::Forward() * _detectionDistance;
  // The size is halved into half extents, so the default 2 x 1 x 2 box goes in as 1 x 0.5 x 1.
  const int count = _food.Overlap(*_physics, centre, _overlapBox * 0.5f, GetTransform().Rotation(), _layerMask,
                                  engine::physics::TriggerRule::Include);
  OnFoodInsideArea.Raise(count != 0);
}

}  // namespace game::snake::control
