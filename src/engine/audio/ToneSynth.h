#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine::audio {

// The shape of one oscillator.
enum class Wave { Sine, Square, Triangle, Saw, Noise };

// One note of a synthesized sound: a wave gliding from `fromHz` to `toHz` over `seconds`,
// shaped by a linear attack and an exponential-looking release, then `gapSeconds` of silence.
struct ToneNote {
  Wave wave = Wave::Sine;
  float fromHz = 440.0f;
  float toHz = 440.0f;
  float seconds = 0.1f;
  float attackSeconds = 0.005f;
  float releaseSeconds = 0.05f;
  float gapSeconds = 0.0f;
  float volume = 1.0f;  // of this note within the sound, 0..1
};

// Makes the game's sounds at start-up from short recipes, so no recorded audio ships with it.
// The same recipe always gives the same samples (the noise comes from a fixed seed).
class ToneSynth {
 public:
  // The notes one after the other, peaking at `peak` (0..1).
  static std::shared_ptr<const AudioClip> Render(const std::vector<ToneNote>& notes, float peak, int sampleRate);
};

}  // namespace engine::audio
