/*
 * Looks up each cue's event name in the sound bank and plays the clip found, once for each time
 * the cue is listed.
 */
#include "game/presentation/CueSounds.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/SoundBank.h"

namespace game::presentation {

void PlayCueSounds(std::span<const Cue> cues, const engine::audio::SoundBank& bank, engine::audio::AudioMixer& mixer) {
  for (const Cue cue : cues)
    if (const engine::audio::SoundBank::Cue* sound = bank.ForEvent(CueName(cue))) mixer.Play(sound->clip, sound->volume);
}

}  // namespace game::presentation
