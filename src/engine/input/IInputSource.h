#pragma once

namespace engine::core {
class World;
}

namespace engine::input {

class InputFrame;

// Where a world's input comes from: the desktop's window events, or a scripted timeline in
// the headless runner and tests.
class IInputSource {
 public:
  virtual ~IInputSource() = default;

  // Once, when the input system takes the source, before its first Poll: set the screen size
  // here, so that start-up code reading it before the first frame sees the real one.
  virtual void Attach(core::World& world, InputFrame& frame) = 0;
  // Every frame at the input stage: write this frame's pointer, key and screen changes into
  // `frame` (its edges from the last frame are already cleared). Must not allocate.
  virtual void Poll(InputFrame& frame) = 0;
};

}  // namespace engine::input
