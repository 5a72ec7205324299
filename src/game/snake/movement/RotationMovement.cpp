#include "game/snake/movement/RotationMovement.h"

#include "engine/assets/AssetServices.h"
#include "engine/assets/ObjectCopier.h"
#include "engine/core/World.h"

namespace game::snake::movement {

using common::Vec3;
using engine::core::Handle;
using engine::core::SceneObject;
using engine::core::Space;

RotationMovement::RotationMovement(const Vec3& position, SceneObject& mainPoint, SceneObject& exitPoint, float radius,
                                   float forwardSpeed, float rotationSpeed, float length)
    : _mainPointSource(&mainPoint), _mainPoint(CreateBufferForMainPoint(mainPoint)) {
  OnComplete.Reserve(1);  // the snake's handler, again after every restart
  Begin(position, exitPoint, radius, forwardSpeed, rotationSpeed, length);
}

void RotationMovement::Restart(const Vec3& position, SceneObject& mainPoint, SceneObject& exitPoint, float radius,
                               float forwardSpeed, float rotationSpeed, float length) {
  SceneObject* buffer = _mainPoint.Get();
  if (buffer != nullptr && _mainPointSource.Get() == &mainPoint && buffer->Parent() == mainPoint.Parent() &&
      !buffer->IsBeingDestroyed()) {
    PlaceBuffer(*buffer, mainPoint);
  } else {
    _mainPointSource = &mainPoint;
    _mainPoint = CreateBufferForMainPoint(mainPoint);
  }
  OnComplete.Clear();
  _config = configs::MovementConfig{};
  _position = Vec3{};
  _currentLength = 0.0f;
  _isEntry = true;
  _isRotation = true;
  _isExit = true;
  Begin(position, exitPoint, radius, forwardSpeed, rotationSpeed, length);
}

void RotationMovement::Begin(const Vec3& position, SceneObject& exitPoint, float radius, float forwardSpeed,
                             float rotationSpeed, float length) {
  _exitPoint = &exitPoint;
  _radius = radius;
  _forwardSpeed = forwardSpeed;
  _rotationSpeed = rotationSpeed;
  _length = length;
  _rotationDirection = position.x >= 0.0f ? 1.0f : -1.0f;
  const auto& axis = _mainPoint->GetTransform();
  _entryPoint = axis.Position() + axis.Up() * _radius;
}

Handle<SceneObject> RotationMovement::CreateBufferForMainPoint(SceneObject& mainPoint) {
  const auto& registry = mainPoint.GetWorld().System<engine::assets::AssetServices>().Registry();
  SceneObject& copy = engine::assets::ObjectCopier(registry).Copy(mainPoint, mainPoint.Parent(), true);
  PlaceBuffer(copy, mainPoint);
  return Handle<SceneObject>(&copy);
}

void RotationMovement::PlaceBuffer(SceneObject& buffer, const SceneObject& mainPoint) {
  // Position and rotation are set from the world values alone, whatever the copy's local
  // placement was before: a ride's moved copy lands exactly where a new one would.
  const auto& original = mainPoint.GetTransform();
  buffer.GetTransform().SetPositionAndRotation(original.Position(), original.Rotation());
}

void RotationMovement::GetMovementVector(float timeStep, const Vec3& /*input*/, Vec3& movement) {
  movement = Vec3::Zero();
  if (_isEntry) {
    EntryStep(timeStep, movement);
    return;
  }
  if (_isRotation) {
    RotationStep(timeStep, movement);
    return;
  }
  if (_isExit) {
    ExitStep(timeStep, movement);
    if (_isExit) return;
  }
  OnComplete.Raise();
}

Vec3 RotationMovement::StepTowards(const Vec3& target, float timeStep) const {
  return common::Normalize(target - _position) * (_config.ForwardSpeed() * timeStep);
}

bool RotationMovement::Reaches(const Vec3& target, float timeStep) const {
  // Measured before this step's displacement, so the step that ends a phase still moves the
  // head in full. A step longer than twice the arrival distance can hop back and forth over
  // the point for ever, landing each time farther than that distance on the other side: only
  // then does being within this step's reach end the phase too.
  const float distance = common::Distance(target, _position);
  if (distance <= ARRIVAL_DISTANCE) return true;
  const float reach = _config.ForwardSpeed() * timeStep;
  return distance <= reach && reach - distance > ARRIVAL_DISTANCE;
}

void RotationMovement::EntryStep(float timeStep, Vec3& movement) {
  movement = StepTowards(_entryPoint, timeStep);
  if (Reaches(_entryPoint, timeStep)) _isEntry = false;
}

void RotationMovement::RotationStep(float timeStep, Vec3& movement) {
  const float advance = _forwardSpeed * timeStep;
  _currentLength += advance;
  auto& axis = _mainPoint->GetTransform();
  axis.Translate(Vec3::Forward() * advance, Space::Self);
  axis.Rotate(Vec3::Forward(), _rotationDirection * _rotationSpeed * timeStep, Space::Self);
  movement = axis.Position() + axis.Up() * _radius - _position;
  if (_currentLength > _length) _isRotation = false;
}

void RotationMovement::ExitStep(float timeStep, Vec3& movement) {
  const Vec3 exit = _exitPoint->GetTransform().Position();
  movement = StepTowards(exit, timeStep);
  if (Reaches(exit, timeStep)) _isExit = false;
}

}  // namespace game::snake::movement
