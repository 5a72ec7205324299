#pragma once

#include <memory>

#include "common/LayerType.h"
#include "common/Vec3.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "game/configs/MovementConfig.h"
#include "game/snake/movement/BaseSnakeMovement.h"
#include "game/snake/movement/ISnakeMovement.h"

namespace game::snake::movement {

// The movement front end of one snake: each step goes to the road movement, or, while one is
// installed, to the single movement modifier (a rotation ride, the chase of a swallowed
// enemy), which then takes over completely: no road, wall or ground probe runs and gravity
// does not act. The fall speed of the road movement is kept across a modifier's time.
class SnakeMovement {
 public:
  static constexpr const char* GROUND_LAYER_NAME = "Ground";

  SnakeMovement() = default;

  const configs::MovementConfig& Config() const { return _config; }
  void SetConfig(const configs::MovementConfig& config) { _config = config; }

  // Called once before the first step, with the snake's own object (the head), its movement
  // record and half the body's diameter. The ground mask comes from the scene's layer names.
  void Initialize(engine::core::SceneObject& transform, const configs::MovementConfig& config, float bodyRadius);

  // This step's displacement of the head, from the modifier when one is installed, else from
  // the road movement; the head's current world position is handed to whichever runs.
  void GetMovementVector(float timeStep, const common::Vec3& input, common::Vec3& movement);

  // Installs `snakeMovement` with this front end's record. A modifier already installed is
  // disposed and replaced, and the error "Movement modifier already exist" is logged.
  void SetMovementModifier(std::shared_ptr<ISnakeMovement> snakeMovement);
  // Drops the modifier, without disposing of it or notifying anyone.
  void RemoveMovementModifier();

  const std::shared_ptr<ISnakeMovement>& MovementModifier() const { return _movementModifier; }
  const BaseSnakeMovement& BaseMovement() const { return *_baseMovement; }
  // The road movement's fall speed; 0 before Initialize.
  float FallSpeed() const { return _baseMovement ? _baseMovement->FallSpeed() : 0.0f; }
  common::LayerMask CastMask() const { return _castMask; }

 private:
  common::LayerMask _castMask = 0;
  engine::core::Handle<engine::core::SceneObject> _transform;
  configs::MovementConfig _config{};
  std::unique_ptr<BaseSnakeMovement> _baseMovement;
  std::shared_ptr<ISnakeMovement> _movementModifier;
};

}  // namespace game::snake::movement
