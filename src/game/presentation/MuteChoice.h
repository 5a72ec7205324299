#pragma once

#include <memory>

namespace engine::settings {
class SettingsStore;
}

namespace game::presentation {

// Whether the player muted the game, kept in the settings file beside the progress. A stored
// value other than 0 or 1 (a hand-edited or damaged file) reads as muted when non-zero.
class MuteChoice {
 public:
  static constexpr const char* kKey = "Muted";

  explicit MuteChoice(std::shared_ptr<engine::settings::SettingsStore> store);

  bool Muted() const { return _muted; }
  // Keeps the choice and stores it at once.
  void Set(bool muted);
  void Toggle() { Set(!_muted); }

 private:
  std::shared_ptr<engine::settings::SettingsStore> _store;
  bool _muted = false;
};

}  // namespace game::presentation
