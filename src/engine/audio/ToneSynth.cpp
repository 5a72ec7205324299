/*
 * Renders a list of notes, one after another, into a single clip. For each sample an oscillator
 * gives the wave at the current phase, an envelope shapes its start and end, and the note's volume
 * scales it; silence for the gap follows. A last pass scales the whole clip to the wanted peak, so
 * note volumes set the balance between notes rather than the final loudness.
 */
#include "engine/audio/ToneSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine::audio {

namespace {

float Oscillate(Wave wave, float phase, std::uint32_t& noise) {
  switch (wave) {
    case Wave::Sine: return std::sin(phase * 2.0f * std::numbers::pi_v<float>);
    case Wave::Square: return phase < 0.5f ? 0.7f : -0.7f;  // squares sound louder: evened out
    // Falls from 1 at phase 0 to -1 at 0.5 and climbs back.
    case Wave::Triangle: return 4.0f * std::abs(phase - 0.5f) - 1.0f;
    case Wave::Saw: return 0.8f * (2.0f * phase - 1.0f);
    case Wave::Noise:
      noise = noise * 1664525u + 1013904223u;
      // The upper 24 bits fit a float exactly; divided by 2^23 and shifted down by 1 they cover -1
      // up to just below 1.
      return static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.0f;
  }
  return 0.0f;
}

float Envelope(const ToneNote& note, float t) {
  // The small minimum keeps a zero attack or release from dividing by zero.
  const float attack = std::max(note.attackSeconds, 1e-4f);
  const float release = std::max(note.releaseSeconds, 1e-4f);
  float level = std::min(1.0f, t / attack);
  const float untilEnd = note.seconds - t;
  // Squared, the fade drops quickly at first: halfway through the release the level is 0.25.
  if (untilEnd < release) level *= std::max(0.0f, untilEnd / release) * std::max(0.0f, untilEnd / release);
  return level;
}

}  // namespace

std::shared_ptr<const AudioClip> ToneSynth::Render(const std::vector<ToneNote>& notes, float peak, int sampleRate) {
  auto clip = std::make_shared<AudioClip>();
  clip->sampleRate = sampleRate;
  const float rate = static_cast<float>(sampleRate);
  // A fixed seed makes the same notes give the same samples on each run; the state carries over
  // from note to note, so successive noise notes differ.
  std::uint32_t noise = 0x2545F491u;
  for (const ToneNote& note : notes) {
    const auto count = static_cast<std::size_t>(std::max(0.0f, note.seconds) * rate);
    float phase = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
      const float t = static_cast<float>(i) / rate;
      const float along = note.seconds > 0.0f ? t / note.seconds : 0.0f;
      const float hz = note.fromHz + (note.toHz - note.fromHz) * along;
      clip->samples.push_back(Oscillate(note.wave, phase, noise) * Envelope(note, t) * note.volume);
      // Adding up the phase keeps the wave unbroken while the pitch slides. Dropping the whole
      // part holds it within one cycle, as the oscillator's formulas expect.
      phase += hz / rate;
      phase -= std::floor(phase);
    }
    clip->samples.resize(clip->samples.size() + static_cast<std::size_t>(std::max(0.0f, note.gapSeconds) * rate), 0.0f);
  }
  float loudest = 0.0f;
  for (float s : clip->samples) loudest = std::max(loudest, std::abs(s));
  // A silent clip is left alone, since there is nothing to divide by. Otherwise a loudest sample
  // of 0.5 and a peak of 0.9 multiply each sample by 1.8.
  if (loudest > 0.0f)
    for (float& s : clip->samples) s *= std::clamp(peak, 0.0f, 1.0f) / loudest;
  return clip;
}

}  // namespace engine::audio
