#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/WorldSystem.h"

namespace engine::core {
class World;
}

namespace engine::cameras {

class CameraBlender;
class VirtualCamera;

// Runs the cameras of a world in the Cameras stage of every frame: moves every virtual
// camera that takes part, picks the live one, then lets every camera blender follow it.
class VirtualCameraSystem : public core::WorldSystem {
 public:
  // Cameras switch on and off mid-level (a level's camera tools): room for a level's cameras.
  explicit VirtualCameraSystem(core::World& world) : _world(world) { _cameras.reserve(kKeptCameras); }

  std::uint32_t Stages() const override { return core::StageBit(core::FrameStage::Cameras); }
  void RunStage(core::FrameStage stage) override;

  // The switched-on camera of highest priority, most recently switched on among equals.
  VirtualCamera* LiveCamera() const;
  const std::vector<VirtualCamera*>& Cameras() const { return _cameras; }

  // Registration is done by the components themselves while they are switched on.
  void AddCamera(VirtualCamera& camera);
  void RemoveCamera(VirtualCamera& camera);
  void AddBlender(CameraBlender& blender);
  void RemoveBlender(CameraBlender& blender);

 private:
  core::World& _world;
  static constexpr std::size_t kKeptCameras = 64;
  std::vector<VirtualCamera*> _cameras;
  std::vector<CameraBlender*> _blenders;
  std::uint64_t _nextActivation = 0;
};

}  // namespace engine::cameras
