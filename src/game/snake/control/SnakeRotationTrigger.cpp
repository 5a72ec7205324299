#include "game/snake/control/SnakeRotationTrigger.h"

#include <algorithm>

#include "engine/assets/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/snake/movement/RotationElement.h"

namespace game::snake::control {

namespace {
// Elements met in one level; the list only grows, so room for a level's worth is made once.
constexpr std::size_t kExpectedElements = 32;
}  // namespace

SnakeRotationTrigger::SnakeRotationTrigger() { _usedTriggers.reserve(kExpectedElements); }

void SnakeRotationTrigger::DescribeFields(engine::assets::FieldList<SnakeRotationTrigger>& fields) {
  fields.LayerMask("layerMask", &SnakeRotationTrigger::layerMask)
      .Field("_detectionDistance", &SnakeRotationTrigger::_detectionDistance);
}

void SnakeRotationTrigger::OnCreated() { _physics = &GetWorld().System<engine::physics::PhysicsWorld>(); }

void SnakeRotationTrigger::OnFrame() { Detect(); }

void SnakeRotationTrigger::Detect() {
  const engine::core::Transform& transform = GetTransform();
  // One unit ahead whatever the box's length: the length only stretches the box both ways.
  const common::Quat rotation = transform.Rotation();
  const common::Vec3 centre = transform.Position() + rotation * common::Vec3::Forward();
  const common::Vec3 halfExtents{0.1f, 0.5f, _detectionDistance * 0.5f};
  const int count =
      _elements.Overlap(*_physics, centre, halfExtents, rotation, layerMask, engine::physics::TriggerRule::Include);
  if (count == 0) return;

  engine::physics::Collider* hit = _elements.Found()[0].Get();
  if (hit == nullptr) return;
  // An element is a component of the object hit, so the object tells whether it was met.
  const int id = hit->Object().InstanceId();
  if (std::find(_usedTriggers.begin(), _usedTriggers.end(), id) != _usedTriggers.end()) return;
  movement::RotationElement* element = ElementOn(hit->Object());
  if (element == nullptr) return;
  // Asking may change the element (a falling element starts to tip), so only ask when
  // somebody will ride.
  if (OnTriggered.SubscriberCount() > 0) OnTriggered.Raise(element->GetMovement(_position));
  _usedTriggers.push_back(id);
}

// The object's first rotation element not being destroyed, as GetComponent finds it; the
// search through the components' types is skipped for the object last found to have none.
movement::RotationElement* SnakeRotationTrigger::ElementOn(engine::core::SceneObject& object) {
  if (_lastPlain.object == &object && _lastPlain.instanceId == object.InstanceId() &&
      _lastPlain.componentsVersion == object.ComponentsVersion())
    return nullptr;
  bool anyElement = false;
  for (const auto& component : object.Components()) {
    if (dynamic_cast<const movement::RotationElement*>(component.get()) == nullptr) continue;
    anyElement = true;
    break;
  }
  if (!anyElement) {
    _lastPlain = {&object, object.InstanceId(), object.ComponentsVersion()};
    return nullptr;
  }
  return object.GetComponent<movement::RotationElement>();
}

}  // namespace game::snake::control
