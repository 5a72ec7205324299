#include "engine/render/MeshDrawer.h"

#include "engine/assets/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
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

void MeshDrawer::OnSwitchedOn() { GetWorld().System<VisibilitySystem>().AddDrawer(*this); }

void MeshDrawer::OnSwitchedOff() {
  // The world may be tearing down after its systems: never make one here.
  VisibilitySystem* system = GetWorld().FindSystem<VisibilitySystem>();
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
