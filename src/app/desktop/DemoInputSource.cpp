/*
 * Lets the pilot fill the game's frame until the player presses, and the player from then on, with
 * no way back. Until then the player is polled into a private frame, from which only the screen
 * size is passed on.
 */
#include "app/desktop/DemoInputSource.h"

#include <utility>

namespace app::desktop {

DemoInputSource::DemoInputSource(std::shared_ptr<engine::input::IInputSource> pilot,
                                 std::shared_ptr<engine::input::IInputSource> player)
    : _pilot(std::move(pilot)), _player(std::move(player)) {}

void DemoInputSource::Attach(engine::core::World& world, engine::input::InputFrame& frame) {
  _player->Attach(world, frame);
  _watched.SetScreenSize(frame.ScreenWidth(), frame.ScreenHeight());
  _pilot->Attach(world, frame);
}

void DemoInputSource::Poll(engine::input::InputFrame& frame) {
  if (_handedOver) {
    _player->Poll(frame);
    return;
  }
  _watched.BeginFrame();
  _player->Poll(_watched);
  frame.SetScreenSize(_watched.ScreenWidth(), _watched.ScreenHeight());
  if (_watched.PointerWentDown() || _watched.AnyKeyWentDown()) {
    _handedOver = true;
    // Without this the pilot's press would remain held after its last poll.
    if (frame.PointerHeld()) frame.ReleasePointer(frame.PointerPosition());
    return;
  }
  _pilot->Poll(frame);
}

}  // namespace app::desktop
