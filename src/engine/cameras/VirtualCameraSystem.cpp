/*
 * Drives the cameras in a fixed order each frame: all poses are updated, one live camera is
 * chosen, and the blenders then read its fresh pose. The lists hold plain pointers, so components
 * must remove themselves when they switch off.
 */
#include "engine/cameras/VirtualCameraSystem.h"

#include <algorithm>

#include "engine/cameras/CameraBlender.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/World.h"

namespace engine::cameras {

void VirtualCameraSystem::RunStage(core::FrameStage) {
  const float deltaTime = _world.DeltaTime();
  for (VirtualCamera* camera : _cameras) camera->UpdatePose(deltaTime);
  VirtualCamera* live = LiveCamera();
  for (CameraBlender* blender : _blenders) blender->UpdateView(live, deltaTime);
}

VirtualCamera* VirtualCameraSystem::LiveCamera() const {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* camera : _cameras) {
    // Priorities 10, 20, 20 with activation orders 3, 1, 2 select the third camera. The result
    // does not depend on list order.
    const bool better = best == nullptr || camera->Priority() > best->Priority() ||
                        (camera->Priority() == best->Priority() && camera->ActivationOrder() > best->ActivationOrder());
    if (better) best = camera;
  }
  return best;
}

void VirtualCameraSystem::AddCamera(VirtualCamera& camera) {
  // Incremented first, so numbers start at 1, and a camera switched on again gets a new, higher
  // one.
  camera._activationOrder = ++_nextActivation;
  _cameras.push_back(&camera);
}

void VirtualCameraSystem::RemoveCamera(VirtualCamera& camera) { std::erase(_cameras, &camera); }

void VirtualCameraSystem::AddBlender(CameraBlender& blender) { _blenders.push_back(&blender); }

void VirtualCameraSystem::RemoveBlender(CameraBlender& blender) { std::erase(_blenders, &blender); }

}  // namespace engine::cameras
