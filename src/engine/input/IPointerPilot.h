#pragma once

namespace engine::core {
class World;
}
namespace engine::ui {
class Button;
}

namespace engine::input {

class InputFrame;

// What a pilot wants the finger to do in one frame.
struct PointerIntent {
  // Keep the finger on the screen (pressing it down first if it is up); false lifts it.
  bool hold = false;
  // Pixels to drag sideways this frame while held (positive to the right).
  float dragX = 0.0f;
  // A button to tap instead of steering this frame; the finger stays up.
  ui::Button* click = nullptr;
};

// Something that steers a finger: each frame it reads what it needs and says what the finger
// does. PilotedInputSource turns that into the same pointer presses, drags and releases a
// real finger makes, so the world cannot tell the two apart.
class IPointerPilot {
 public:
  virtual ~IPointerPilot() = default;
  // When the source is attached to `world`, before the first Decide.
  virtual void Attach(core::World& world) = 0;
  // At the input stage of every frame; `frame` holds the finger as it stands so far.
  virtual PointerIntent Decide(const InputFrame& frame) = 0;
};

}  // namespace engine::input
