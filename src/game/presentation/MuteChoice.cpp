/*
 * Reads the mute flag from the settings store once, at construction, and writes it back on each
 * Set; without a store it lives in memory alone.
 */
#include "game/presentation/MuteChoice.h"

#include "engine/settings/SettingsStore.h"

namespace game::presentation {

MuteChoice::MuteChoice(std::shared_ptr<engine::settings::SettingsStore> store) : _store(std::move(store)) {
  if (_store) _muted = _store->GetInt(kKey, 0) != 0;
}

void MuteChoice::Set(bool muted) {
  _muted = muted;
  if (_store) _store->SetInt(kKey, muted ? 1 : 0);
}

}  // namespace game::presentation
