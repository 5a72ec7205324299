#include "engine/render/VisibilitySystem.h"

#include <algorithm>

#include "common/BitwiseEqual.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/IVisibilityListener.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/MeshHolder.h"

namespace engine::render {

void VisibilitySystem::AddDrawer(MeshDrawer& drawer) {
  _drawers.push_back(&drawer);
  _listenedStale = true;
  // Switched on by a listener during the pass: the pass reaches it at the end of its list.
  if (_passRunning) _listened.push_back(&drawer);
}

void VisibilitySystem::RemoveDrawer(MeshDrawer& drawer) {
  const auto it = std::find(_drawers.begin(), _drawers.end(), &drawer);
  if (it == _drawers.end()) return;
  _listenedStale = true;
  if (_passRunning) {
    // A listener switched a drawer off mid-pass: keep the indices of the running loop.
    *it = nullptr;
    _needsCompaction = true;
  } else {
    _drawers.erase(it);
  }
  if (const auto listened = std::find(_listened.begin(), _listened.end(), &drawer); listened != _listened.end())
    *listened = nullptr;  // the running pass may be walking it
}

void VisibilitySystem::AddCamera(Camera& camera) { _cameras.push_back(&camera); }

void VisibilitySystem::RemoveCamera(Camera& camera) { std::erase(_cameras, &camera); }

void VisibilitySystem::AddSky(Sky& sky) { _skies.push_back(&sky); }

void VisibilitySystem::RemoveSky(Sky& sky) { std::erase(_skies, &sky); }

void VisibilitySystem::RunStage(core::FrameStage) {
  RefreshListened();
  // A drawer that gained a listener since the last pass takes its state as of that pass
  // first: the listener is to hear of changes from now on.
  for (MeshDrawer* drawer : _listened)
    if (drawer->_testedInPass != _passSerial && drawer->HasListeners()) drawer->IsVisible();

  // Volumes first: a listener may switch a camera off, which must not shift this pass.
  RefreshVolumes();
  ++_passSerial;

  // Drawers without listeners are tested when asked.
  _passRunning = true;
  for (std::size_t i = 0; i < _listened.size(); ++i) {
    MeshDrawer* drawer = _listened[i];
    if (drawer == nullptr || !drawer->HasListeners()) continue;
    const bool seen = SeenByAnyCamera(*drawer);
    drawer->_testedInPass = _passSerial;
    if (seen == drawer->_visible) continue;
    drawer->_visible = seen;
    Notify(*drawer, seen);
  }
  _passRunning = false;
  if (_needsCompaction) Compact();
}

void VisibilitySystem::RefreshListened() {
  if (!_listenedStale && _world.CreationCount() == _creationsSeen) return;
  _listenedStale = false;
  _creationsSeen = _world.CreationCount();
  _listened.clear();
  for (MeshDrawer* drawer : _drawers)
    if (drawer != nullptr && drawer->HasListeners()) _listened.push_back(drawer);
}

VisibilitySystem::CameraView VisibilitySystem::ViewOf(const Camera& camera) {
  const core::Transform& t = camera.GetTransform();
  return {t.Position(), t.Rotation(), camera.FieldOfView(), camera.Aspect(), camera.NearClip(),
          camera.FarClip()};
}

void VisibilitySystem::RefreshVolumes() {
  static_assert(sizeof(CameraView) == 11 * sizeof(float));
  bool same = std::equal(_viewCameras.begin(), _viewCameras.end(), _cameras.begin(), _cameras.end());
  for (std::size_t i = 0; same && i < _cameras.size(); ++i) {
    const CameraView view = ViewOf(*_cameras[i]);
    // Bit for bit: the volume is a function of exactly these values.
    same = common::BitwiseEqual(view, _views[i]);
  }
  if (same) return;
  _viewCameras.assign(_cameras.begin(), _cameras.end());
  _views.clear();
  _volumes.clear();
  for (const Camera* camera : _cameras) {
    _views.push_back(ViewOf(*camera));
    _volumes.push_back(camera->ViewVolume());
  }
  ++_volumesSerial;
}

bool VisibilitySystem::SeenByAnyCamera(const MeshDrawer& drawer) const {
  const MeshHolder* holder = drawer.Holder();
  const Mesh* mesh = holder != nullptr ? holder->GetMesh().get() : nullptr;
  MeshDrawer::VisibilityMemo& memo = drawer._memo;
  const unsigned placement = drawer.GetTransform().Version();
  const bool hasMesh = mesh != nullptr;
  if (memo.volumes == _volumesSerial && memo.placement == placement && memo.hasMesh == hasMesh &&
      (!hasMesh || common::BitwiseEqual(memo.meshBounds, mesh->GetBounds())))
    return memo.seen;
  memo.volumes = _volumesSerial;
  memo.placement = placement;
  memo.hasMesh = hasMesh;
  if (hasMesh) memo.meshBounds = mesh->GetBounds();
  memo.seen = TestAgainstVolumes(drawer);
  return memo.seen;
}

bool VisibilitySystem::TestAgainstVolumes(const MeshDrawer& drawer) const {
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
