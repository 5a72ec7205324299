#pragma once

#include "common/Event.h"
#include "common/LayerType.h"
#include "engine/assets/FieldList.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine::physics {
class Collider;
}
namespace game::level {
class CollisionHandler;
}

namespace game::cameras {

// A camera-switch volume: announces a camera number when an object of the masked layers
// enters its relay's volume, and another when it leaves, every time.
class SwitchCameraTrigger : public engine::core::Component {
 public:
  static void DescribeFields(engine::assets::FieldList<SwitchCameraTrigger>& fields);

  common::Event<int> OnEnter;
  common::Event<int> OnExit;

  // Editor-set.
  engine::core::Handle<level::CollisionHandler> _collisionHandler;
  int OnEnterCameraIndex = 0;
  int OnExitCameraIndex = 0;
  common::LayerMask _layerMask = 0;

 protected:
  void OnSwitchedOn() override;
  void OnSwitchedOff() override;

 private:
  void OnEnterTrigger_Handler(engine::physics::Collider& other);
  void OnExitTrigger_Handler(engine::physics::Collider& other);
  bool Counts(const engine::physics::Collider& other) const;
};

}  // namespace game::cameras
