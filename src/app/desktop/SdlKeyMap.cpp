/*
 * Maps SDL key codes to engine keys: runs of consecutive codes by offset, the rest one by one. The
 * offsets need Key to keep its letters, digits and function keys consecutive and in the same
 * order.
 */
#include "app/desktop/SdlKeyMap.h"

namespace app::desktop {

using engine::input::Key;

Key SdlKeyMap::FromSdl(SDL_Keycode code) {
  // SDLK_c is two past SDLK_a, so it becomes the key two past Key::A.
  if (code >= SDLK_a && code <= SDLK_z)
    return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
  if (code >= SDLK_0 && code <= SDLK_9)
    return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
  // SDL places keypad 0 after keypad 9, so the run starts at 1 and the switch handles 0.
  if (code >= SDLK_KP_1 && code <= SDLK_KP_9)
    return static_cast<Key>(static_cast<int>(Key::Digit1) + (code - SDLK_KP_1));
  if (code >= SDLK_F1 && code <= SDLK_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
  switch (code) {
    case SDLK_KP_0: return Key::Digit0;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_TAB: return Key::Tab;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    default: return Key::None;
  }
}

}  // namespace app::desktop
