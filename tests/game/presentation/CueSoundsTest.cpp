// The bundled sounds as the desktop game plays them: each cue queues the sound content gives
// it, an eat is heard without clipping, a pile of cues never clips, and muted means silence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/sim/SimRunner.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SoundBank.h"
#include "game/presentation/CueSounds.h"

namespace {

using engine::audio::AudioMixer;
using engine::audio::SoundBank;
using game::presentation::Cue;

constexpr Cue kAllCues[] = {Cue::Eat, Cue::GoodGate, Cue::BadGate, Cue::Cut, Cue::Bite, Cue::Finish, Cue::Defeat};
static_assert(std::size(kAllCues) == game::presentation::kCueCount);

class CueSoundsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::vector<engine::assets::AssetError> errors;
    bank = std::make_unique<SoundBank>(SoundBank::Load(
        app::sim::SimRunner::BundledContentDirectory() / "Configs/Sounds.json", "Configs/Sounds.json", errors));
    for (const auto& error : errors) ADD_FAILURE() << error.Message();
  }
  static void TearDownTestSuite() { bank.reset(); }

  // A mixer set up as the game sets it up, music included.
  static AudioMixer GameMixer() {
    AudioMixer mixer;
    mixer.SetMasterVolume(bank->MasterVolume());
    mixer.SetMusic(bank->Music().clip, bank->Music().volume);
    return mixer;
  }
  static std::vector<float> MixSeconds(AudioMixer& mixer, float seconds) {
    std::vector<float> out(static_cast<std::size_t>(seconds * static_cast<float>(bank->SampleRate())));
    // In device-sized pieces, as the audio thread pulls them.
    for (std::size_t at = 0; at < out.size(); at += 1024)
      mixer.Mix(std::span(out).subspan(at, std::min<std::size_t>(1024, out.size() - at)));
    return out;
  }
  static float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    return peak;
  }

  static inline std::unique_ptr<SoundBank> bank;
};

TEST_F(CueSoundsTest, EveryCueQueuesItsOwnSound) {
  for (const Cue cue : kAllCues) {
    SCOPED_TRACE(game::presentation::CueName(cue));
    const SoundBank::Cue* sound = bank->ForEvent(game::presentation::CueName(cue));
    ASSERT_NE(sound, nullptr) << "content gives every cue a sound";
    AudioMixer mixer;
    const Cue one[] = {cue};
    game::presentation::PlayCueSounds(one, *bank, mixer);
    EXPECT_EQ(mixer.PlayingCount(), 1);
    EXPECT_EQ(mixer.CountPlaying(sound->clip.get()), 1);
  }
  EXPECT_NE(bank->ForEvent("eat")->clip, bank->ForEvent("cut")->clip);
}

TEST_F(CueSoundsTest, AnEatIsHeardAndNeverClips) {
  AudioMixer mixer = GameMixer();
  const Cue eat[] = {Cue::Eat};
  game::presentation::PlayCueSounds(eat, *bank, mixer);
  const std::vector<float> heard = MixSeconds(mixer, 0.15f);
  EXPECT_GT(Peak(heard), 0.1f) << "not silent";
  EXPECT_LE(Peak(heard), AudioMixer::kLimiterKnee) << "loud enough without the limiter bending it";
  // Everything at once, twice over, on top of the music: bent, never clipped.
  for (int i = 0; i < 2; ++i) game::presentation::PlayCueSounds(kAllCues, *bank, mixer);
  const std::vector<float> pile = MixSeconds(mixer, 1.0f);
  EXPECT_LT(Peak(pile), 1.0f);
}

TEST_F(CueSoundsTest, MutedIsSilentAndUnmutingBringsTheSoundBack) {
  AudioMixer mixer = GameMixer();
  mixer.SetMuted(true);
  game::presentation::PlayCueSounds(kAllCues, *bank, mixer);
  EXPECT_EQ(Peak(MixSeconds(mixer, 0.2f)), 0.0f);
  mixer.SetMuted(false);
  EXPECT_GT(Peak(MixSeconds(mixer, 0.2f)), 0.0f) << "the music goes on under the mute";
}

}  // namespace
