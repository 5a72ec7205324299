#pragma once

#include "engine/core/WorldSystem.h"

namespace engine::core {
class World;
}

namespace engine::analytics {

// Brings the analytics stand-in up in a world: at the input stage of the first frame after
// it is made (world.System<AnalyticsSystem>(), when the scene loads), it raises
// AnalyticsSdk::Initialized once. A new world makes a new system and so raises it afresh.
class AnalyticsSystem : public core::WorldSystem {
 public:
  explicit AnalyticsSystem(core::World&) {}

  std::uint32_t Stages() const override { return core::StageBit(core::FrameStage::Input); }
  void RunStage(core::FrameStage stage) override;

  bool HasRaisedInitialized() const { return _raised; }

 private:
  bool _raised = false;
};

}  // namespace engine::analytics
