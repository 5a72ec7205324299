#pragma once

#include "common/Event.h"
#include "common/Vec3.h"
#include "game/configs/MovementConfig.h"
#include "game/snake/movement/ISnakeMovement.h"

namespace game::snake::movement {

// One bite of a swallowed enemy: the head runs flat (x and z only) at the swallow speed
// towards the enemy node that ends the bite, and OnComplete is raised once the head is
// EAT_OFFSET beyond that node along +z. The target is a fixed world position, taken when the
// bite starts, so the enemy crawling on does not drag it along.
class EatEnemySnakeMovement final : public ISnakeMovement {
 public:
  // How far past the target, along +z, the head must be for the bite to end (units).
  static constexpr float EAT_OFFSET = 0.2f;

  EatEnemySnakeMovement() = default;

  // Raised from every step in which the target counts as reached, while installed. The
  // handler may remove this movement from the front end and install the next bite.
  common::Event<> OnComplete;

  const configs::MovementConfig& Config() const override { return _config; }
  void SetConfig(const configs::MovementConfig& config) override { _config = config; }
  common::Vec3 Position() const override { return _position; }
  void SetPosition(const common::Vec3& position) override { _position = position; }
  const common::Vec3& TargetPosition() const { return _targetPosition; }
  void SetTargetPosition(const common::Vec3& targetPosition) { _targetPosition = targetPosition; }
  // Starts a new bite with this movement, as a fresh one would: no previous direction.
  void Restart(const configs::MovementConfig& config, const common::Vec3& position,
               const common::Vec3& targetPosition);

  // `input` is ignored: the chase steers itself, towards the target seen from above (its
  // height plays no part). The step in which the target is reached keeps the previous
  // step's direction (zero on a bite's first step).
  void GetMovementVector(float timeStep, const common::Vec3& input, common::Vec3& movement) override;
  void Dispose() override {}

 private:
  common::Vec3 ChaseDirection() const;

  common::Vec3 _previousDirection;
  configs::MovementConfig _config{};
  common::Vec3 _position;
  common::Vec3 _targetPosition;
};

}  // namespace game::snake::movement
