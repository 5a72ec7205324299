#pragma once

#include <cstdint>

namespace engine::core {

// The engine stages of a frame that systems (physics, tweens, animation, cameras,
// visibility, rendering, input) run in; the world's own steps sit between them:
//   time, Input, first-frame callbacks, Physics, per-frame callbacks, routines,
//   Tweens, Animation, Cameras, Visibility, Render, destruction.
enum class FrameStage : std::uint32_t {
  Input = 0,
  Physics,
  Tweens,
  Animation,
  Cameras,
  Visibility,
  Render,
  Count
};

constexpr std::uint32_t StageBit(FrameStage stage) { return 1u << static_cast<std::uint32_t>(stage); }

// An engine service owned by a world and run at fixed stages of its frame.
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  // Bit set of the FrameStage values this system runs in.
  virtual std::uint32_t Stages() const = 0;
  virtual void RunStage(FrameStage stage) = 0;
};

}  // namespace engine::core
