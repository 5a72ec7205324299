/*
 * Routes each step of a snake's head to the road movement or to the one installed modifier.
 * Initialize has to run before the first step, since it supplies the head object and the road
 * movement. Whichever movement runs is given the head's present world position first, then fills
 * in the displacement; the head itself is not moved here.
 */
#include "game/snake/movement/SnakeMovement.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace game::snake::movement {

void SnakeMovement::Initialize(engine::core::SceneObject& transform, const configs::MovementConfig& config,
                               float bodyRadius) {
  auto& physics = transform.GetWorld().System<engine::physics::PhysicsWorld>();
  _castMask = physics.Layers().MaskOf({GROUND_LAYER_NAME});
  _config = config;
  _transform = &transform;
  _baseMovement = std::make_unique<BaseSnakeMovement>();
  _baseMovement->SetConfig(_config);
  _baseMovement->Initialize(physics, _castMask, bodyRadius);
}

void SnakeMovement::GetMovementVector(float timeStep, const common::Vec3& input, common::Vec3& movement) {
  const common::Vec3 head = _transform->GetTransform().Position();
  if (_movementModifier) {
    // Held for the step: a ride's completion handler removes the modifier from inside it.
    const std::shared_ptr<ISnakeMovement> modifier = _movementModifier;
    modifier->SetPosition(head);
    modifier->GetMovementVector(timeStep, input, movement);
    return;
  }
  _baseMovement->SetPosition(head);
  _baseMovement->GetMovementVector(timeStep, input, movement);
}

void SnakeMovement::SetMovementModifier(std::shared_ptr<ISnakeMovement> snakeMovement) {
  if (_movementModifier) {
    engine::core::Log::Error("Movement modifier already exist");
    _movementModifier->Dispose();
  }
  _movementModifier = std::move(snakeMovement);
  // A ride copies the record, so a later SetConfig on this front end does not reach it. Passing
  // null simply leaves the road movement in charge.
  if (_movementModifier) _movementModifier->SetConfig(_config);
}

void SnakeMovement::RemoveMovementModifier() { _movementModifier.reset(); }

}  // namespace game::snake::movement
