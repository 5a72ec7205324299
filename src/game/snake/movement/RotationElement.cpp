/*
 * Supplies corkscrew rides to snakes and pools them. GetMovement goes through MakeMovement, which
 * restarts a kept ride or else builds and keeps another. OnFirstFrame puts the first ride in the
 * pool ahead of need. Use counts are the only free-or-busy mark, so a shared_ptr to a ride held
 * anywhere else keeps it out of reuse.
 */
#include "game/snake/movement/RotationElement.h"

#include "engine/assets/AssetServices.h"
#include "engine/assets/Reflection.h"
#include "engine/core/World.h"
#include "game/snake/movement/RotationMovement.h"

namespace game::snake::movement {

RotationElement::RotationElement(engine::core::SceneObject& mainPoint, engine::core::SceneObject& exitPoint,
                                 float radius, float forwardSpeed, float rotationSpeed, float length)
    : _mainPoint(&mainPoint),
      _exitPoint(&exitPoint),
      _radius(radius),
      _forwardSpeed(forwardSpeed),
      _rotationSpeed(rotationSpeed),
      _length(length) {}

void RotationElement::DescribeFields(engine::assets::FieldList<RotationElement>& fields) {
  using Range = engine::assets::FieldRange;
  // Progress divides by the length, and the rotation phase ends only once the forward speed has
  // carried the ride past it, so both need to be above 0. A negative rotation speed just reverses
  // the turn.
  fields.Field("_mainPoint", &RotationElement::_mainPoint)
      .Required()
      .Field("_exitPoint", &RotationElement::_exitPoint)
      .Required()
      .Field("_radius", &RotationElement::_radius)
      .Range(Range::AtLeast(0).Usually(0.1, 20))
      .Field("_forwardSpeed", &RotationElement::_forwardSpeed)
      .Range(Range::Above(0).Usually(0.5, 50))
      .Field("_rotationSpeed", &RotationElement::_rotationSpeed)
      .Range(Range::Any().Usually(-1080, 1080))
      .Field("_length", &RotationElement::_length)
      .Range(Range::Above(0).Usually(0.5, 200));
}

std::shared_ptr<ISnakeMovement> RotationElement::GetMovement(const common::Vec3& position) {
  return MakeMovement(position);
}

void RotationElement::OnFirstFrame() {
  // Only where a ride could be made now: the points set and the world able to copy.
  if (!_rides.empty() || !_mainPoint || !_exitPoint) return;
  if (GetWorld().FindSystem<engine::assets::AssetServices>() == nullptr) return;
  // The zero position is a placeholder: Restart sets the turning direction anew from the real head
  // position.
  _rides.push_back(std::make_shared<RotationMovement>(common::Vec3{}, *_mainPoint, *_exitPoint, _radius,
                                                      _forwardSpeed, _rotationSpeed, _length));
}

std::shared_ptr<RotationMovement> RotationElement::MakeMovement(const common::Vec3& position,
                                                                const RotationMovement* alsoHeldBy) {
  for (const auto& ride : _rides) {
    // The pool's own pointer is one holder; `alsoHeldBy` allows a second for that ride alone. A
    // count of 2 is therefore free for that ride and busy for the others.
    const long holders = ride.get() == alsoHeldBy ? 2 : 1;
    if (ride.use_count() != holders) continue;
    ride->Restart(position, *_mainPoint, *_exitPoint, _radius, _forwardSpeed, _rotationSpeed, _length);
    return ride;
  }
  // The returned copy raises the count to 2, which marks the new ride busy until its holder lets
  // go.
  return _rides.emplace_back(std::make_shared<RotationMovement>(position, *_mainPoint, *_exitPoint, _radius,
                                                                _forwardSpeed, _rotationSpeed, _length));
}

}  // namespace game::snake::movement
