#pragma once

#include <functional>

#include "engine/core/WorldSystem.h"

namespace engine::core {
class World;
}

namespace app::desktop {

// Runs the desktop's drawing at the world's render stage, after cameras and visibility have
// settled for the frame and before destroyed objects go away.
class RenderStageHook : public engine::core::WorldSystem {
 public:
  explicit RenderStageHook(engine::core::World&) {}

  std::uint32_t Stages() const override { return engine::core::StageBit(engine::core::FrameStage::Render); }
  void RunStage(engine::core::FrameStage) override {
    if (_draw) _draw();
  }
  void SetDraw(std::function<void()> draw) { _draw = std::move(draw); }

 private:
  std::function<void()> _draw;
};

}  // namespace app::desktop
