/*
 * Adds up playing clips sample by sample into the caller's buffer. Play and SetMusic put clips
 * into voices; Mix reads from each voice's position, moves it on and frees an effect voice that
 * reaches its end. These calls share the voices without any locking here, so callers must keep
 * them from overlapping.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

void AudioMixer::Play(std::shared_ptr<const AudioClip> clip, float volume) {
  if (!clip || clip->samples.empty()) return;
  Voice* slot = &_voices[0];
  for (Voice& voice : _voices) {
    if (!voice.clip) {
      slot = &voice;
      break;
    }
    // Start numbers grow with each play, so with no voice free the loop ends on the lowest one,
    // the oldest sound.
    if (voice.started < slot->started) slot = &voice;
  }
  slot->clip = std::move(clip);
  slot->position = 0;
  slot->volume = std::clamp(volume, 0.0f, 1.0f);
  slot->started = ++_plays;
}

void AudioMixer::SetMusic(std::shared_ptr<const AudioClip> clip, float volume) {
  // An empty clip counts as none, because Mix reads a music sample before it compares the position
  // with the length.
  _music.clip = clip && !clip->samples.empty() ? std::move(clip) : nullptr;
  _music.position = 0;
  _music.volume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioMixer::SetMasterVolume(float volume) { _master = std::clamp(volume, 0.0f, 1.0f); }

float AudioMixer::Limit(float sample) {
  const float size = std::abs(sample);
  if (size <= kLimiterKnee) return sample;
  // A curve that leaves the knee at slope 1 and only nears the ceiling; the cap catches the
  // rounding of a huge sum.
  const float room = kCeiling - kLimiterKnee;
  const float over = size - kLimiterKnee;
  // The room is 0.18, so a sum of 0.98 lies 0.18 over the knee and comes out as 0.8 + 0.18 * 0.18
  // / 0.36 = 0.89.
  return std::copysign(std::min(kLimiterKnee + room * over / (over + room), kCeiling), sample);
}

void AudioMixer::Mix(std::span<float> out) {
  std::fill(out.begin(), out.end(), 0.0f);
  for (Voice& voice : _voices) {
    if (!voice.clip) continue;
    const std::vector<float>& samples = voice.clip->samples;
    // A voice that still holds a clip has its position below the clip's length, so this
    // subtraction cannot wrap.
    const std::size_t count = std::min(out.size(), samples.size() - voice.position);
    for (std::size_t i = 0; i < count; ++i) out[i] += samples[voice.position + i] * voice.volume;
    voice.position += count;
    if (voice.position >= samples.size()) voice.clip = nullptr;
  }
  if (_music.clip) {
    const std::vector<float>& samples = _music.clip->samples;
    for (float& sample : out) {
      sample += samples[_music.position] * _music.volume;
      if (++_music.position >= samples.size()) _music.position = 0;
    }
  }
  // The master volume comes before the limiter, so turning it down also lessens the bending of
  // loud sums.
  for (float& sample : out) sample = _muted ? 0.0f : Limit(sample * _master);
}

int AudioMixer::CountPlaying(const AudioClip* clip) const {
  if (clip == nullptr) return 0;
  return static_cast<int>(
      std::count_if(_voices.begin(), _voices.end(), [clip](const Voice& v) { return v.clip.get() == clip; }));
}

int AudioMixer::PlayingCount() const {
  return static_cast<int>(std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.clip != nullptr; }));
}

}  // namespace engine::audio
