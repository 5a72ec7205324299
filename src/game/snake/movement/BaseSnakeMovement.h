#pragma once

#include "common/LayerType.h"
#include "common/Vec3.h"
#include "engine/physics/KeptRayCast.h"
#include "game/snake/movement/ISnakeMovement.h"

namespace engine::physics {
class PhysicsWorld;
}

namespace game::snake::movement {

// The road movement: forward along world +z at the configured speed while the forward input
// is on, sideways by the input's fraction of the road width, never sideways past the edge of
// the ground, turned along ramps and walls it runs into, held at a fixed height above the
// ground at constant speed, and falling with gravity where there is no ground.
//
// A step casts up to three rays against the ground layers (the road-edge probe only for a
// step with a sideways part) and allocates nothing. The fall speed is the only state carried
// from one step to the next.
class BaseSnakeMovement final : public ISnakeMovement {
 public:
  // Length of the road-edge probe (world units).
  static constexpr float ROAD_PROBE_LENGTH = 100.0f;
  // How far past the step's own length the wall and ramp probe reaches, as a factor.
  static constexpr float FORWARD_PROBE_FACTOR = 1.1f;

  BaseSnakeMovement() = default;

  // `physics` is the scene's physics world, which outlives every snake in it; `layerMask`
  // the layers that count as ground; `bodyRadius` half the body's diameter.
  void Initialize(engine::physics::PhysicsWorld& physics, common::LayerMask layerMask, float bodyRadius);

  const configs::MovementConfig& Config() const override { return _config; }
  void SetConfig(const configs::MovementConfig& config) override;
  common::Vec3 Position() const override { return _position; }
  void SetPosition(const common::Vec3& position) override { _position = position; }

  void GetMovementVector(float timeStep, const common::Vec3& input, common::Vec3& movement) override;
  void Dispose() override {}

  // Current downward speed (world units per second); 0 while on the ground.
  float FallSpeed() const { return _fallSpeed; }

 private:
  common::Vec3 GetCurrentMovement(const common::Vec3& input, float maxDistance) const;
  common::Vec3 CheckRoadBounds(common::Vec3 movement) const;
  common::Vec3 CheckForwardMovement(const common::Vec3& movement, float maxDistance) const;
  void CheckGround(const common::Vec3& movement, float timeStep, common::Vec3& resultMovement);

  // What a step depends on besides the record, the layers and the world.
  struct StepQuestion {
    common::Vec3 position;
    common::Vec3 input;
    float timeStep = 0.0f;
    float fallSpeed = 0.0f;
  };
  // The last step that only the ground probe decided (a head waiting with no input), and
  // what it gave: asked again while the probe's answer stands, it gives the same.
  struct GroundOnlyStep {
    StepQuestion question;
    common::Vec3 movement;
    float fallSpeedAfter = 0.0f;
  };

  configs::MovementConfig _config{};
  common::Vec3 _position;
  common::LayerMask _layerMask = 0;
  float _bodyRadius = 0.0f;
  float _fallSpeed = 0.0f;
  engine::physics::PhysicsWorld* _physics = nullptr;
  // A snake standing still asks the same of the ground every step.
  engine::physics::KeptRayCast _groundRay;
  bool _groundOnlyStepKnown = false;
  GroundOnlyStep _groundOnlyStep;
};

}  // namespace game::snake::movement
