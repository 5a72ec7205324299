#pragma once

#include <SDL_keycode.h>

#include "engine/input/Key.h"

namespace app::desktop {

// SDL's key codes onto the engine's keys, by what is printed on the key.
class SdlKeyMap {
 public:
  // Key::None for keys the game does not know.
  static engine::input::Key FromSdl(SDL_Keycode code);
};

}  // namespace app::desktop
