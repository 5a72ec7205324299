#pragma once

#include <cstdint>
#include <vector>

#include "common/Quat.h"
#include "common/Vec3.h"

#include "engine/core/WorldSystem.h"
#include "engine/render/Frustum.h"

namespace engine::core {
class World;
}

namespace engine::render {

class Camera;
class MeshDrawer;
class Sky;

// Keeps the switched-on cameras and mesh drawers of a world and, every frame in the
// Visibility stage, tests each drawer's world bounds against every camera's view volume.
// A drawer whose result changed sends OnShown / OnHidden to the listeners on its object.
// Works without a GPU; the renderer reads the same lists to draw.
class VisibilitySystem : public core::WorldSystem {
 public:
  explicit VisibilitySystem(core::World& world) : _world(world) {}

  std::uint32_t Stages() const override { return core::StageBit(core::FrameStage::Visibility); }
  void RunStage(core::FrameStage stage) override;

  // Registration is done by the components themselves while they are switched on.
  void AddDrawer(MeshDrawer& drawer);
  void RemoveDrawer(MeshDrawer& drawer);
  void AddCamera(Camera& camera);
  void RemoveCamera(Camera& camera);
  void AddSky(Sky& sky);
  void RemoveSky(Sky& sky);

  // In the order they were switched on. No entry is null outside a visibility pass.
  const std::vector<MeshDrawer*>& Drawers() const { return _drawers; }
  const std::vector<Camera*>& Cameras() const { return _cameras; }
  // The last sky switched on that is still on; nullptr when the world has none.
  const Sky* ActiveSky() const { return _skies.empty() ? nullptr : _skies.back(); }
  // Counts the passes; 0 before the first.
  std::uint64_t PassSerial() const { return _passSerial; }


 private:
  friend class MeshDrawer;

  // Sends the notice for a drawer whose visibility has just changed to `visible`.
  void Notify(MeshDrawer& drawer, bool visible);
  bool SeenByAnyCamera(const MeshDrawer& drawer) const;
  bool TestAgainstVolumes(const MeshDrawer& drawer) const;
  // Refills the list of drawers with listeners when a drawer was switched on or off or
  // anything was made in the world (a listener may have joined a drawer's object) since.
  void RefreshListened();
  // Refills the view volumes when a camera was switched on or off, moved, turned or changed
  // its lens since the last pass; they are the same otherwise.
  void RefreshVolumes();
  void Compact();

  // Everything a camera's view volume is made from, compared bit for bit (floats only: no
  // padding to compare).
  struct CameraView {
    common::Vec3 position;
    common::Quat rotation;
    float fieldOfView = 0.0f;
    float aspect = 0.0f;
    float nearClip = 0.0f;
    float farClip = 0.0f;
  };
  static CameraView ViewOf(const Camera& camera);

  core::World& _world;
  std::vector<MeshDrawer*> _drawers;
  std::vector<Camera*> _cameras;
  std::vector<Sky*> _skies;
  // The drawers whose objects had listeners when it was filled, in the order of _drawers.
  // It may hold a drawer whose listener has gone since, never lack one that has one.
  std::vector<MeshDrawer*> _listened;
  bool _listenedStale = true;
  int _creationsSeen = -1;  // the world's creation count when _listened was filled
  std::vector<Frustum> _volumes;                 // one per camera, as of the last pass
  std::vector<const Camera*> _viewCameras;       // the cameras _volumes were made for
  std::vector<CameraView> _views;                // and what they were made from
  std::uint64_t _volumesSerial = 1;              // changes whenever _volumes do
  std::uint64_t _passSerial = 0;
  bool _passRunning = false;
  bool _needsCompaction = false;
};

}  // namespace engine::render
