/*
 * Gives components access to their world and forwards routines and delayed calls to its scheduler,
 * passing the component as owner. Methods callable by name are kept in a small list that is
 * searched linearly, with names kept unique on insertion.
 */
#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine::core {

Component::~Component() = default;

Transform& Component::GetTransform() const { return _object->GetTransform(); }

World& Component::GetWorld() const { return _object->GetWorld(); }

void Component::SetEnabled(bool enabled) {
  // Setting the same value again must not reach the world, so no switch is evaluated twice.
  if (_enabled == enabled) return;
  _enabled = enabled;
  // Before the component is attached there is no world to tell; only the flag is stored.
  if (_object != nullptr) GetWorld().UpdateSwitch(*this);
}

routines::RoutineHandle Component::StartRoutine(routines::Routine routine) {
  World& world = GetWorld();
  // The current time and frame number go along, so the scheduler has a starting point for its
  // waits.
  return world.Routines().Start(*this, std::move(routine), world.Now(), world.Clock().FrameCount());
}

void Component::StopRoutine(routines::RoutineHandle handle) { GetWorld().Routines().Stop(handle); }

void Component::StopAllRoutines() { GetWorld().Routines().StopAll(*this); }

void Component::CallLater(std::string_view method, float seconds) {
  World& world = GetWorld();
  world.Routines().CallLater(*this, method, seconds, world.Now(), world.Clock().FrameCount());
}

void Component::CancelCallLater(std::string_view method) { GetWorld().Routines().CancelCallLater(*this, method); }

void Component::ExposeMethod(std::string name, std::function<void()> method) {
  for (auto& m : _methods)
    if (m.name == name) {
      // Exposing a name again replaces its function, so a lookup finds the latest one.
      m.call = std::move(method);
      return;
    }
  _methods.push_back({std::move(name), std::move(method)});
}

bool Component::InvokeMethod(std::string_view name) {
  for (auto& m : _methods)
    if (m.name == name) {
      m.call();
      return true;
    }
  return false;
}

bool Component::HasMethod(std::string_view name) const {
  return std::any_of(_methods.begin(), _methods.end(), [&](const NamedMethod& m) { return m.name == name; });
}

}  // namespace engine::core
