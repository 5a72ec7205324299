/*
 * Filters the enter and exit events of a collision handler by layer and passes them on as camera
 * numbers. It listens only between OnSwitchedOn and OnSwitchedOff.
 */
#include "game/cameras/SwitchCameraTrigger.h"

#include "engine/assets/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/level/CollisionHandler.h"

namespace game::cameras {

void SwitchCameraTrigger::DescribeFields(engine::assets::FieldList<SwitchCameraTrigger>& fields) {
  fields.Field("_collisionHandler", &SwitchCameraTrigger::_collisionHandler)
      .Field("OnEnterCameraIndex", &SwitchCameraTrigger::OnEnterCameraIndex)
      .Field("OnExitCameraIndex", &SwitchCameraTrigger::OnExitCameraIndex)
      .LayerMask("_layerMask", &SwitchCameraTrigger::_layerMask);
}

void SwitchCameraTrigger::OnSwitchedOn() {
  _collisionHandler->OnEnter.Subscribe<&SwitchCameraTrigger::OnEnterTrigger_Handler>(this);
  _collisionHandler->OnExit.Subscribe<&SwitchCameraTrigger::OnExitTrigger_Handler>(this);
}

void SwitchCameraTrigger::OnSwitchedOff() {
  // The handler may already be gone when this component is switched off, and then there is nothing
  // to unsubscribe from.
  if (level::CollisionHandler* relay = _collisionHandler.Get()) {
    relay->OnEnter.Unsubscribe<&SwitchCameraTrigger::OnEnterTrigger_Handler>(this);
    relay->OnExit.Unsubscribe<&SwitchCameraTrigger::OnExitTrigger_Handler>(this);
  }
}

// Adding a layer bit that the mask already has leaves the mask unchanged. With mask 6, bit 2 gives
// 6 and counts, while bit 8 gives 14 and does not.
bool SwitchCameraTrigger::Counts(const engine::physics::Collider& other) const {
  const common::LayerMask layerBit = common::MaskOfLayer(other.Object().Layer());
  return (_layerMask | layerBit) == _layerMask;
}

void SwitchCameraTrigger::OnEnterTrigger_Handler(engine::physics::Collider& other) {
  if (Counts(other)) OnEnter.Raise(OnEnterCameraIndex);
}

void SwitchCameraTrigger::OnExitTrigger_Handler(engine::physics::Collider& other) {
  if (Counts(other)) OnExit.Raise(OnExitCameraIndex);
}

}  // namespace game::cameras
