#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <span>

#include "engine/audio/AudioClip.h"

namespace engine::audio {

// Mixes the sounds that play into mono sample buffers for an audio device: up to kVoices
// effects at once plus one looping music track, under a master volume and a soft limiter, so
// that what comes out always stays inside (-1, 1) however many sounds pile up. It knows no
// device: the desktop app's device pulls Mix from its audio thread and guards every other
// call with the device's lock. Playing and mixing allocate nothing.
class AudioMixer {
 public:
  static constexpr std::size_t kVoices = 16;
  // Where the limiter starts to bend the sum, and the level it bends it toward and never
  // passes, however loud the sum: below full scale, so the device never clips.
  static constexpr float kLimiterKnee = 0.8f;
  static constexpr float kCeiling = 0.98f;

  // Starts `clip` at `volume` (0..1) in a free voice, or in place of the oldest one.
  void Play(std::shared_ptr<const AudioClip> clip, float volume);
  // Loops `clip` at `volume` from its start; null stops the music.
  void SetMusic(std::shared_ptr<const AudioClip> clip, float volume);
  // Muted, the mixer writes silence; sounds go on (and end) unheard.
  void SetMuted(bool muted) { _muted = muted; }
  bool Muted() const { return _muted; }
  void SetMasterVolume(float volume);

  // Fills `out` with the next samples and advances every sound by as many.
  void Mix(std::span<float> out);

  // How many voices are playing `clip` now.
  int CountPlaying(const AudioClip* clip) const;
  int PlayingCount() const;

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    std::size_t position = 0;
    float volume = 0.0f;
    std::uint64_t started = 0;
  };
  static float Limit(float sample);

  std::array<Voice, kVoices> _voices{};
  Voice _music;
  std::uint64_t _plays = 0;
  float _master = 1.0f;
  bool _muted = false;
};

}  // namespace engine::audio
