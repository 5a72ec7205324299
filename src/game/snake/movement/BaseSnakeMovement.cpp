#include "game/snake/movement/BaseSnakeMovement.h"

#include "common/BitwiseEqual.h"
#include "common/MathRules.h"
#include "engine/physics/PhysicsWorld.h"

namespace game::snake::movement {

using common::Vec3;
using engine::physics::RayHit;
using engine::physics::TriggerRule;

void BaseSnakeMovement::Initialize(engine::physics::PhysicsWorld& physics, common::LayerMask layerMask,
                                   float bodyRadius) {
  _physics = &physics;
  _layerMask = layerMask;
  _bodyRadius = bodyRadius;
  _groundOnlyStepKnown = false;
}

void BaseSnakeMovement::SetConfig(const configs::MovementConfig& config) {
  _config = config;
  _groundOnlyStepKnown = false;
}

void BaseSnakeMovement::GetMovementVector(float timeStep, const Vec3& input, Vec3& movement) {
  const StepQuestion question{_position, input, timeStep, _fallSpeed};
  if (_groundOnlyStepKnown && common::BitwiseEqual(question, _groundOnlyStep.question) &&
      _groundRay.KeptAnswerStands(*_physics)) {
    movement = _groundOnlyStep.movement;
    _fallSpeed = _groundOnlyStep.fallSpeedAfter;
    return;
  }
  const float maxDistance = _config.ForwardSpeed() * timeStep;
  Vec3 step = GetCurrentMovement(input, maxDistance);
  // With no step at all, neither the road-edge nor the wall probe looks at the world: the
  // result is the ground probe's, and the same question gives the same step.
  const bool groundOnly = step.x == 0.0f && step.y == 0.0f && step.z == 0.0f;
  step = CheckRoadBounds(step);
  step = CheckForwardMovement(step, maxDistance);
  CheckGround(step, timeStep, movement);
  _groundOnlyStepKnown = groundOnly;
  if (groundOnly) _groundOnlyStep = {question, movement, _fallSpeed};
}

Vec3 BaseSnakeMovement::GetCurrentMovement(const Vec3& input, float maxDistance) const {
  // input.x is already a per-frame amount (a share of the screen dragged since the last
  // frame), so only the forward part scales with the step's duration.
  return Vec3{input.x * _config.RoadWidth(), 0.0f, 0.0f} + Vec3::Forward() * (input.z * maxDistance);
}

Vec3 BaseSnakeMovement::CheckRoadBounds(Vec3 movement) const {
  // Without a sideways part there is nothing to take back, whatever the probe finds (an
  // enemy on a straight path, a player holding without dragging).
  if (movement.x == 0.0f) return movement;
  const float side = common::Sign(movement.x);
  const Vec3 edge = _position + Vec3{movement.x + side * _bodyRadius, movement.y, movement.z} +
                    Vec3::Up() * _config.RaycastHeightOffset();
  if (!_physics->CastRay(edge, Vec3::Down(), ROAD_PROBE_LENGTH, _layerMask, TriggerRule::Include)) movement.x = 0.0f;
  return movement;
}

Vec3 BaseSnakeMovement::CheckForwardMovement(const Vec3& movement, float maxDistance) const {
  const Vec3 direction = common::Normalize(movement);
  RayHit hit;
  if (!_physics->CastRay(_position, direction, movement.Magnitude() * FORWARD_PROBE_FACTOR, _layerMask, hit)) {
    return movement;
  }
  // Along the surface at this frame's forward speed, however short the step was.
  return common::Normalize(common::ProjectOnPlane(direction, hit.normal)) * maxDistance;
}

void BaseSnakeMovement::CheckGround(const Vec3& movement, float timeStep, Vec3& resultMovement) {
  const float heightOffset = _config.RaycastHeightOffset();
  const float groundDistance = _config.GroundDistance();
  const float stepLength = movement.Magnitude();
  const Vec3 origin = _position + movement + Vec3::Up() * heightOffset;
  const float extra = _fallSpeed != 0.0f ? _fallSpeed * timeStep : groundDistance;
  RayHit hit;
  if (_groundRay.Cast(*_physics, origin, Vec3::Down(), heightOffset + groundDistance + extra, _layerMask, hit)) {
    // Positive when the ground is nearer than the kept height (push up), negative when farther.
    const float correction = heightOffset + groundDistance - hit.distance;
    resultMovement = common::Normalize(movement + hit.normal * correction) * stepLength;
    _fallSpeed = 0.0f;
    return;
  }
  _fallSpeed += _config.Gravity() * timeStep;
  resultMovement = Vec3{movement.x, movement.y - _fallSpeed * timeStep, movement.z};
}

}  // namespace game::snake::movement
