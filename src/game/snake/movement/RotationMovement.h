#pragma once

#include "common/Event.h"
#include "common/Vec3.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "game/snake/movement/ISnakeMovement.h"

namespace game::snake::movement {

// The ride of a snake's head around a rotation element: straight to an entry point on a
// circle around the element's axis, then along a helix around the advancing, turning axis
// for a set length, then straight to the exit point. While installed as the snake's movement
// modifier it alone decides where the head goes.
//
// The axis is a copy of the element's main point (with its children and components, made
// through the world's asset services), put under the same parent at construction, so the
// element's own main point never moves and the axis follows whatever carries the element.
// The copy stays in the scene and goes away with the level. An element keeps the rides it
// has handed out and starts a finished one again (Restart) instead of making another: the
// same copy is then placed on the main point again, which gives it the placement a new
// copy would have.
class RotationMovement final : public ISnakeMovement {
 public:
  // Distance (world units) at which the entry and exit points count as reached. A point within
  // this step's reach counts as well where stepping over it would land farther than this on
  // the other side (a step longer than twice this distance), which would bounce for ever.
  static constexpr float ARRIVAL_DISTANCE = 0.1f;

  // `position` is the head's position when the element was met: its side of the world's
  // x = 0 plane sets the turning direction. `rotationSpeed` is in degrees per second.
  RotationMovement(const common::Vec3& position, engine::core::SceneObject& mainPoint,
                   engine::core::SceneObject& exitPoint, float radius, float forwardSpeed, float rotationSpeed,
                   float length);

  // Starts this ride again as a ride made now with these arguments would start: no
  // subscribers, the default record, the entry phase, the axis copy placed on the main point
  // (a new copy when the old one has gone or the main point is another object or has moved
  // to another parent).
  void Restart(const common::Vec3& position, engine::core::SceneObject& mainPoint, engine::core::SceneObject& exitPoint,
               float radius, float forwardSpeed, float rotationSpeed, float length);

  const configs::MovementConfig& Config() const override { return _config; }
  void SetConfig(const configs::MovementConfig& config) override { _config = config; }
  common::Vec3 Position() const override { return _position; }
  void SetPosition(const common::Vec3& position) override { _position = position; }

  // The share of the ride's length advanced so far (0 during the entry, above 1 after the
  // rotation phase ends).
  float Progress() const { return _currentLength / _length; }

  // Raised from the step in which the exit point is reached and from every step after it,
  // for as long as the movement stays installed.
  common::Event<> OnComplete;

  // `input` is ignored: the ride steers itself.
  void GetMovementVector(float timeStep, const common::Vec3& input, common::Vec3& movement) override;
  void Dispose() override {}

  // The moving copy of the main point that carries the ride's axis.
  engine::core::SceneObject* AxisObject() const { return _mainPoint.Get(); }
  float RotationDirection() const { return _rotationDirection; }

 private:
  static engine::core::Handle<engine::core::SceneObject> CreateBufferForMainPoint(
      engine::core::SceneObject& mainPoint);
  // Places the axis copy where the main point is, keeping the copy's own scale.
  static void PlaceBuffer(engine::core::SceneObject& buffer, const engine::core::SceneObject& mainPoint);
  void Begin(const common::Vec3& position, engine::core::SceneObject& exitPoint, float radius, float forwardSpeed,
             float rotationSpeed, float length);

  common::Vec3 StepTowards(const common::Vec3& target, float timeStep) const;
  bool Reaches(const common::Vec3& target, float timeStep) const;
  void EntryStep(float timeStep, common::Vec3& movement);
  void RotationStep(float timeStep, common::Vec3& movement);
  void ExitStep(float timeStep, common::Vec3& movement);

  configs::MovementConfig _config{};
  common::Vec3 _position;
  engine::core::Handle<engine::core::SceneObject> _mainPointSource;  // what the axis is a copy of
  engine::core::Handle<engine::core::SceneObject> _mainPoint;
  engine::core::Handle<engine::core::SceneObject> _exitPoint;
  common::Vec3 _entryPoint;
  float _radius = 0.0f;
  float _forwardSpeed = 0.0f;
  float _rotationSpeed = 0.0f;
  float _length = 0.0f;
  float _rotationDirection = 1.0f;
  float _currentLength = 0.0f;
  bool _isEntry = true;
  bool _isRotation = true;
  bool _isExit = true;
};

}  // namespace game::snake::movement
