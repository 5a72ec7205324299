#pragma once

#include <vector>

namespace engine::audio {

// A sound ready to mix: mono samples in [-1, 1] at the mixer's sample rate.
struct AudioClip {
  std::vector<float> samples;
  int sampleRate = 44100;

  float Seconds() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f; }
};

}  // namespace engine::audio
