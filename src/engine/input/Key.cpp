/*
 * Turns keys into names and back through one table, with two extra spellings accepted on the way
 * back.
 */
#include "engine/input/Key.h"

#include <array>
#include <cctype>

namespace engine::input {

namespace {

// Indexed by the enumerator's value, so the order must follow Key: A to Z take 1 to 26, which puts
// Key::Digit0 at 27, where "0" stands. A name too few would still compile and leave an empty one
// at the end.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "None", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
    "T", "U", "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Space", "Enter",
    "Escape", "Tab", "Backspace", "Left", "Right", "Up", "Down", "F1", "F2", "F3", "F4", "F5", "F6", "F7",
    "F8", "F9", "F10", "F11", "F12"};

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

std::string_view KeyName(Key key) {
  const auto index = static_cast<std::size_t>(key);
  return index < kKeyCount ? kNames[index] : std::string_view("None");
}

std::optional<Key> KeyFromName(std::string_view name) {
  if (EqualIgnoringCase(name, "Return")) return Key::Enter;
  if (EqualIgnoringCase(name, "Esc")) return Key::Escape;
  // Starts at 1, so the text "None" counts as unknown instead of giving Key::None.
  for (std::size_t i = 1; i < kKeyCount; ++i)
    if (EqualIgnoringCase(name, kNames[i])) return static_cast<Key>(i);
  return std::nullopt;
}

}  // namespace engine::input
