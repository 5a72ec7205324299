#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetError.h"
#include "engine/audio/AudioClip.h"

namespace engine::audio {

// The game's sounds as content describes them (docs/content.md, "Sounds"): named sounds, each
// synthesized from a few notes at start-up, which sound each named event plays and how loud,
// the music loop and the master volume. Loading checks the whole file and reports every
// problem with the file and the JSON path; a sound or an event that is wrong is left out and
// the rest still plays.
class SoundBank {
 public:
  struct Cue {
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;
  };

  static constexpr int kDefaultSampleRate = 44100;

  // Reads `file` (shown in messages as `displayName`); problems go to `outErrors`.
  static SoundBank Load(const std::filesystem::path& file, const std::string& displayName,
                        std::vector<assets::AssetError>& outErrors);
  static SoundBank FromJson(const nlohmann::json& json, const std::string& displayName,
                            std::vector<assets::AssetError>& outErrors);

  // The sound an event plays, if content gives it one.
  const Cue* ForEvent(std::string_view event) const;
  std::shared_ptr<const AudioClip> Sound(std::string_view name) const;
  const Cue& Music() const { return _music; }
  float MasterVolume() const { return _masterVolume; }
  int SampleRate() const { return _sampleRate; }

 private:
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> _sounds;
  std::map<std::string, Cue, std::less<>> _events;
  Cue _music;
  float _masterVolume = 1.0f;
  int _sampleRate = kDefaultSampleRate;
};

}  // namespace engine::audio
