#include "engine/render/VisibilitySystem.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/IVisibilityListener.h"
#include "engine/render/MeshDrawer.h"

namespace engine::render {

void VisibilitySystem::AddDrawer(MeshDrawer& drawer) { _drawers.push_back(&drawer); }

void VisibilitySystem::RemoveDrawer(MeshDrawer& drawer) {
  const auto it = std::find(_drawers.begin(), _drawers.end(), &drawer);
  if (it == _drawers.end()) return;
  if (_passRunning) {
    // A listener switched a drawer off mid-pass: keep the indices of the running loop.
    *it = nullptr;
    _needsCompaction = true;
  } else {
    _drawers.erase(it);
  }
}

void VisibilitySystem::AddCamera(Camera& camera) { _cameras.push_back(&camera); }

void VisibilitySystem::RemoveCamera(Camera& camera) { std::erase(_cameras, &camera); }

void VisibilitySystem::AddSky(Sky& sky) { _skies.push_back(&sky); }

void VisibilitySystem::RemoveSky(Sky& sky) { std::erase(_skies, &sky); }

void VisibilitySystem::RunStage(core::FrameStage) {
  // A drawer that gained a listener since the last pass takes its state as of that pass
  // first: the listener is to hear of changes from now on.
  for (MeshDrawer* drawer : _drawers)
    if (drawer->_testedInPass != _passSerial && drawer->HasListeners()) drawer->IsVisible();

  // Volumes first: a listener may switch a camera off, which must not shift this pass.
  _volumes.clear();
  for (const Camera* camera : _cameras) _volumes.push_back(camera->ViewVolume());
  ++_passSerial;

  _passRunning = true;
  for (std::size_t i = 0; i < _drawers.size(); ++i) {
    MeshDrawer* drawer = _drawers[i];
    if (drawer == nullptr || !drawer->HasListeners()) continue;  // tested when asked
    const bool seen = SeenByAnyCamera(*drawer);
    drawer->_testedInPass = _passSerial;
    if (seen == drawer->_visible) continue;
    drawer->_visible = seen;
    Notify(*drawer, seen);
  }
  _passRunning = false;
  if (_needsCompaction) Compact();
}

bool VisibilitySystem::SeenByAnyCamera(const MeshDrawer& drawer) const {
  Bounds bounds;
  if (!drawer.WorldBounds(bounds)) return false;
  return std::any_of(_volumes.begin(), _volumes.end(), [&](const Frustum& v) { return v.Intersects(bounds); });
}

void VisibilitySystem::Notify(MeshDrawer& drawer, bool visible) {
  core::SceneObject& object = drawer.Object();
  // Index loop over the object's own list: a listener may add components, or switch another
  // drawer off, which sends a nested notice.
  for (std::size_t i = 0; i < object.Components().size(); ++i) {
    core::Component* component = object.Components()[i].get();
    auto* listener = dynamic_cast<IVisibilityListener*>(component);
    if (listener == nullptr || !component->IsSwitchedOn() || !component->ReceivesFrameCallbacks()) continue;
    if (visible) {
      core::World::Guarded(*component, "OnShown", [&] { listener->OnShown(); });
    } else {
      core::World::Guarded(*component, "OnHidden", [&] { listener->OnHidden(); });
    }
  }
}

void VisibilitySystem::Compact() {
  std::erase(_drawers, nullptr);
  _needsCompaction = false;
}

}  // namespace engine::render
