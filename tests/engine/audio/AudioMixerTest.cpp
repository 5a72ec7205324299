/*
 * Mixes short clips of known samples into small buffers and compares the output with sums worked
 * out by hand, then checks the clips rendered by ToneSynth. Each Mix call moves the playing voices
 * and the music on by the length of the buffer, so later expectations depend on how many samples
 * were mixed before them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/ToneSynth.h"

namespace {

using engine::audio::AudioClip;
using engine::audio::AudioMixer;

// With every sample the same, the expected output is just the sum of value times volume, wherever
// in the clip a voice is.
std::shared_ptr<const AudioClip> Constant(float value, std::size_t count) {
  auto clip = std::make_shared<AudioClip>();
  clip->samples.assign(count, value);
  return clip;
}

std::vector<float> Mix(AudioMixer& mixer, std::size_t count) {
  std::vector<float> out(count, 123.0f);  // Mix overwrites whatever was there
  mixer.Mix(out);
  return out;
}

TEST(AudioMixer, VoicesAddUpAndEndWithTheirClips) {
  AudioMixer mixer;
  const auto a = Constant(0.25f, 4);
  const auto b = Constant(0.125f, 2);
  mixer.Play(a, 1.0f);
  mixer.Play(b, 0.5f);
  // Two samples of 0.25 + 0.125 * 0.5 = 0.3125, then a alone. These values are exact in binary, so
  // they can be compared with ==.
  EXPECT_EQ(Mix(mixer, 3), (std::vector<float>{0.3125f, 0.3125f, 0.25f}));
  EXPECT_EQ(mixer.CountPlaying(b.get()), 0) << "b ended within the buffer";
  // Three of a's four samples are used up, so one is left and the rest of the buffer is silence.
  EXPECT_EQ(Mix(mixer, 2), (std::vector<float>{0.25f, 0.0f}));
  EXPECT_EQ(mixer.PlayingCount(), 0);
}

TEST(AudioMixer, ThePileIsBentBelowFullScaleNeverClipped) {
  AudioMixer mixer;
  const auto loud = Constant(0.9f, 64);
  for (std::size_t i = 0; i < AudioMixer::kVoices; ++i) mixer.Play(loud, 1.0f);
  const auto negative = Constant(-0.9f, 64);
  const std::vector<float> out = Mix(mixer, 64);
  for (float s : out) {
    EXPECT_LE(s, AudioMixer::kCeiling);
    EXPECT_GT(s, AudioMixer::kLimiterKnee);
  }
  // Below the knee nothing is bent; above it louder stays louder, on both sides of zero.
  AudioMixer quiet;
  quiet.Play(Constant(0.5f, 1), 1.0f);
  EXPECT_EQ(Mix(quiet, 1)[0], 0.5f);
  AudioMixer lower;
  lower.Play(negative, 1.0f);
  lower.Play(negative, 1.0f);
  AudioMixer lowest;
  // Four voices sum to -3.6 against -1.8 for two. A hard clip would flatten both to the same
  // value; the limiter has to keep them in order.
  for (int i = 0; i < 4; ++i) lowest.Play(negative, 1.0f);
  const float two = Mix(lower, 1)[0];
  const float four = Mix(lowest, 1)[0];
  EXPECT_GE(four, -AudioMixer::kCeiling);
  EXPECT_LT(four, two);
  EXPECT_LT(two, -AudioMixer::kLimiterKnee);
}

TEST(AudioMixer, AFullMixerGivesTheOldestVoiceToTheNewSound) {
  AudioMixer mixer;
  // Three clips with equal samples but separate objects, because CountPlaying tells them apart by
  // address.
  const auto first = Constant(0.01f, 100);
  const auto other = Constant(0.01f, 100);
  const auto newest = Constant(0.01f, 100);
  mixer.Play(first, 1.0f);
  for (std::size_t i = 1; i < AudioMixer::kVoices; ++i) mixer.Play(other, 1.0f);
  mixer.Play(newest, 1.0f);
  EXPECT_EQ(mixer.CountPlaying(first.get()), 0);
  EXPECT_EQ(mixer.CountPlaying(newest.get()), 1);
  EXPECT_EQ(mixer.PlayingCount(), static_cast<int>(AudioMixer::kVoices));
}

TEST(AudioMixer, MusicLoopsAndMuteSilencesEverything) {
  AudioMixer mixer;
  auto tune = std::make_shared<AudioClip>();
  tune->samples = {0.1f, 0.2f, 0.3f};
  mixer.SetMusic(tune, 0.5f);
  mixer.SetMasterVolume(0.5f);
  // Each sample is scaled by both volumes: 0.1 * 0.5 * 0.5 = 0.025. Seven samples go twice around
  // the tune and one into the third round.
  const std::vector<float> looped = Mix(mixer, 7);
  const std::vector<float> expected = {0.025f, 0.05f, 0.075f, 0.025f, 0.05f, 0.075f, 0.025f};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(looped[i], expected[i]);
  mixer.Play(Constant(0.5f, 10), 1.0f);
  mixer.SetMuted(true);
  for (float s : Mix(mixer, 5)) EXPECT_EQ(s, 0.0f);
  mixer.SetMuted(false);
  // The music has moved on 7 + 5 = 12 samples, four full rounds, so it is back at 0.1; had it
  // paused under the mute, 0.2 would come next. The sound is at its sixth sample of ten.
  EXPECT_FLOAT_EQ(Mix(mixer, 1)[0], (0.5f + 0.1f * 0.5f) * 0.5f) << "sounds went on unheard under the mute";
  mixer.SetMusic(nullptr, 1.0f);
  mixer.Play(nullptr, 1.0f);
  // Four samples of the sound are left, so ten are enough to drain it. After that only the null
  // music and the null clip could be heard, and both must be silent.
  Mix(mixer, 10);
  for (float s : Mix(mixer, 3)) EXPECT_EQ(s, 0.0f);
}

TEST(ToneSynth, NotesFollowEachOtherAtTheirLengthsAndPeakWhereAsked) {
  using engine::audio::ToneNote;
  using engine::audio::Wave;
  const std::vector<ToneNote> notes = {{Wave::Sine, 440, 880, 0.1f, 0.01f, 0.02f, 0.05f, 1.0f},
                                       {Wave::Noise, 440, 440, 0.2f, 0.01f, 0.05f, 0.0f, 0.5f}};
  const auto clip = engine::audio::ToneSynth::Render(notes, 0.6f, 1000);
  // At 1000 samples a second: 100 for the first note, 50 for its gap and 200 for the second note.
  ASSERT_EQ(clip->samples.size(), 350u);
  float peak = 0.0f;
  for (float s : clip->samples) peak = std::max(peak, std::abs(s));
  EXPECT_FLOAT_EQ(peak, 0.6f);
  for (std::size_t i = 100; i < 150; ++i) EXPECT_EQ(clip->samples[i], 0.0f) << "the gap after the first note";
  // Exact equality, although one of the notes is noise.
  EXPECT_EQ(engine::audio::ToneSynth::Render(notes, 0.6f, 1000)->samples, clip->samples) << "the same every time";
}

}  // namespace
