#pragma once

#include <memory>

#include "engine/input/IInputSource.h"
#include "engine/input/InputFrame.h"

namespace app::desktop {

// The demo mode of `coil --autopilot`: the autopilot's finger plays until the player presses
// a key or the pointer, and from then on the window's own input has the game. The frame of
// the hand-over lifts the autopilot's finger; the player's press that took over is not passed
// on, so the snake stops until the player presses again.
class DemoInputSource : public engine::input::IInputSource {
 public:
  DemoInputSource(std::shared_ptr<engine::input::IInputSource> pilot,
                  std::shared_ptr<engine::input::IInputSource> player);

  bool HandedOver() const { return _handedOver; }

  void Attach(engine::core::World& world, engine::input::InputFrame& frame) override;
  void Poll(engine::input::InputFrame& frame) override;

 private:
  std::shared_ptr<engine::input::IInputSource> _pilot;
  std::shared_ptr<engine::input::IInputSource> _player;
  // What the player did while the pilot played: read to notice them, not shown to the game.
  engine::input::InputFrame _watched;
  bool _handedOver = false;
};

}  // namespace app::desktop
