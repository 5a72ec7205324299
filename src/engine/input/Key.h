#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine::input {

// Keyboard keys the game can ask about, by what is printed on them, independent of any
// window library: the desktop app maps its key codes onto these, content names them by
// KeyName ("C", "1", "Space", "F2").
enum class Key : std::uint8_t {
  None = 0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Space, Enter, Escape, Tab, Backspace,
  Left, Right, Up, Down,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

// "A".."Z", "0".."9", "Space", "Enter", "Escape", "Tab", "Backspace", "Left", "Right", "Up",
// "Down", "F1".."F12"; "None" for Key::None.
std::string_view KeyName(Key key);
// The key of a name, ignoring case; "Return" and "Esc" are accepted too. Empty when unknown.
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace engine::input
