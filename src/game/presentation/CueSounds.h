#pragma once

#include <span>

#include "game/presentation/RunWatcher.h"

namespace engine::audio {
class AudioMixer;
class SoundBank;
}  // namespace engine::audio

namespace game::presentation {

// Starts, for every cue, the sound content gives its event name (CueName) at the event's
// volume; a cue without a sound in the bank stays silent.
void PlayCueSounds(std::span<const Cue> cues, const engine::audio::SoundBank& bank, engine::audio::AudioMixer& mixer);

}  // namespace game::presentation
