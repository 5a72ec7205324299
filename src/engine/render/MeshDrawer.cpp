#include "engine/render/MeshDrawer.h"

#include <algorithm>

#include "engine/assets/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/IVisibilityListener.h"
#include "engine/render/MeshHolder.h"
#include "engine/render/VisibilitySystem.h"

namespace engine::render {

void MeshDrawer::DescribeFields(assets::FieldList<MeshDrawer>& f) { f.Field("material", &MeshDrawer::_material); }

MeshHolder* MeshDrawer::Holder() const {
  if (MeshHolder* cached = _holder.Get(); cached != nullptr && !cached->IsBeingDestroyed()) return cached;
  _holder.Reset(Object().GetComponent<MeshHolder>());
  return _holder.Get();
}

bool MeshDrawer::WorldBounds(Bounds& out) const {
  const MeshHolder* holder = Holder();
  if (holder == nullptr || holder->GetMesh() == nullptr) return false;
  out = holder->GetMesh()->GetBounds().Transformed(GetTransform().LocalToWorld());
  return true;
}

bool MeshDrawer::IsVisible() const {
  if (_system != nullptr && _testedInPass != _system->PassSerial()) {
    _visible = _system->SeenByAnyCamera(*this);
    _testedInPass = _system->PassSerial();
  }
  return _visible;
}

bool MeshDrawer::ScanForListeners() const {
  const core::SceneObject& object = Object();
  _listenersScannedAt = object.ComponentsVersion();
  _hasListeners = std::any_of(object.Components().begin(), object.Components().end(), [](const auto& component) {
    return dynamic_cast<const IVisibilityListener*>(component.get()) != nullptr;
  });
  return _hasListeners;
}

void MeshDrawer::OnSwitchedOn() {
  _system = &GetWorld().System<VisibilitySystem>();
  _system->AddDrawer(*this);
  // Not seen until the next pass says otherwise.
  _visible = false;
  _testedInPass = _system->PassSerial();
}

void MeshDrawer::OnSwitchedOff() {
  // The world may be tearing down after its systems: never make one here.
  VisibilitySystem* system = GetWorld().FindSystem<VisibilitySystem>();
  _system = nullptr;
  if (system == nullptr) return;
  system->RemoveDrawer(*this);
  if (_visible) {
    _visible = false;
    // Switched off while seen: listeners still switched on hear it went out of view. Not
    // when the object goes away: nothing is left to react.
    if (Object().ActiveInHierarchy() && !IsBeingDestroyed()) system->Notify(*this, false);
  }
}

}  // namespace engine::render
