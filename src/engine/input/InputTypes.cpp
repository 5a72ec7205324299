/*
 * Gives the type registry the spellings by which a Key field can be set, each tied to its
 * enumerator.
 */
#include "engine/input/InputTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/input/Key.h"

namespace engine::input {

// A key added to the Key enum needs an entry here as well as one in kNames. None and Count have no
// entry, and neither do the aliases "Return" and "Esc" that KeyFromName takes besides its table.
// Digits drop their enumerator's prefix: "7" stands for Key::Digit7.
void RegisterInputTypes(assets::TypeRegistry& registry) {
  // The names KeyName gives, so content and KeyFromName agree (a test checks both lists).
  registry.AddEnum<Key>(
      "Key",
      {
      {"A", Key::A}, {"B", Key::B}, {"C", Key::C}, {"D", Key::D}, {"E", Key::E}, {"F", Key::F}, {"G", Key::G},
      {"H", Key::H}, {"I", Key::I}, {"J", Key::J}, {"K", Key::K}, {"L", Key::L}, {"M", Key::M}, {"N", Key::N},
      {"O", Key::O}, {"P", Key::P}, {"Q", Key::Q}, {"R", Key::R}, {"S", Key::S}, {"T", Key::T}, {"U", Key::U},
      {"V", Key::V}, {"W", Key::W}, {"X", Key::X}, {"Y", Key::Y}, {"Z", Key::Z}, {"0", Key::Digit0},
      {"1", Key::Digit1}, {"2", Key::Digit2}, {"3", Key::Digit3}, {"4", Key::Digit4}, {"5", Key::Digit5},
      {"6", Key::Digit6}, {"7", Key::Digit7}, {"8", Key::Digit8}, {"9", Key::Digit9}, {"Space", Key::Space},
      {"Enter", Key::Enter}, {"Escape", Key::Escape}, {"Tab", Key::Tab}, {"Backspace", Key::Backspace},
      {"Left", Key::Left}, {"Right", Key::Right}, {"Up", Key::Up}, {"Down", Key::Down}, {"F1", Key::F1},
      {"F2", Key::F2}, {"F3", Key::F3}, {"F4", Key::F4}, {"F5", Key::F5}, {"F6", Key::F6}, {"F7", Key::F7},
      {"F8", Key::F8}, {"F9", Key::F9}, {"F10", Key::F10}, {"F11", Key::F11}, {"F12", Key::F12},
      });
}

}  // namespace engine::input
