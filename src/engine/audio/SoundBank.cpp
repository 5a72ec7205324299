/*
 * Builds a bank of rendered clips from a JSON description. A small reader pulls checked values out
 * of the JSON and appends each problem to the caller's error list instead of throwing. The bank is
 * filled in a fixed order: the sample rate, then the sounds rendered at that rate, then the events
 * and the music, which look their sounds up by name. Lookups afterwards hand out shared clips, so
 * two events naming one sound use the same samples.
 */
#include "engine/audio/SoundBank.h"

#include "engine/assets/JsonFile.h"
#include "engine/audio/ToneSynth.h"

namespace engine::audio {

namespace {

using nlohmann::json;

// Longest sound a recipe may ask for: the music loop, at most a minute.
constexpr float kLongestSeconds = 60.0f;

// Reads values with checks and leaves it to the caller to drop what failed: an empty result means
// the problem has already been reported. It keeps references to the file name and the error list,
// so both must outlive it.
class Reader {
 public:
  Reader(const std::string& file, std::vector<assets::AssetError>& errors) : _file(file), _errors(errors) {}

  void Fail(const std::string& path, const std::string& problem) { _errors.push_back({_file, path, problem}); }

  // Three outcomes: a missing key gives the fallback without a range check, a good number gives
  // itself, and a wrong type or range is reported and gives nullopt. Both ends of the range are
  // allowed.
  std::optional<float> Number(const json& object, const std::string& path, const char* key, float fallback, float low,
                              float high) {
    const auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_number()) {
      Fail(path + "/" + key, "expected a number, found " + it->dump());
      return std::nullopt;
    }
    const float value = it->get<float>();
    if (value < low || value > high) {
      Fail(path + "/" + key, "expected a number from " + Show(low) + " to " + Show(high) + ", found " + it->dump());
      return std::nullopt;
    }
    return value;
  }

  std::optional<Wave> WaveOf(const json& object, const std::string& path) {
    const auto it = object.find("wave");
    if (it == object.end()) return Wave::Sine;
    static const std::pair<const char*, Wave> kWaves[] = {
        {"sine", Wave::Sine}, {"square", Wave::Square}, {"triangle", Wave::Triangle}, {"saw", Wave::Saw}, {"noise", Wave::Noise}};
    // A value that is not a string skips the search and ends in the same message as an unknown
    // name.
    if (it->is_string())
      for (const auto& [name, wave] : kWaves)
        if (it->get<std::string>() == name) return wave;
    Fail(path + "/wave", "expected \"sine\", \"square\", \"triangle\", \"saw\" or \"noise\", found " + it->dump());
    return std::nullopt;
  }

  std::optional<ToneNote> Note(const json& object, const std::string& path) {
    if (!object.is_object()) {
      Fail(path, "expected a note object, found " + object.dump());
      return std::nullopt;
    }
    ToneNote note;
    const auto wave = WaveOf(object, path);
    const auto from = Number(object, path, "from", 440.0f, 20.0f, 20000.0f);
    // Without "to" the pitch stays at "from". The 440 merely lets reading go on when "from" was
    // wrong, as such a note is dropped below.
    const auto to = Number(object, path, "to", from.value_or(440.0f), 20.0f, 20000.0f);
    const auto seconds = Number(object, path, "seconds", 0.1f, 0.001f, kLongestSeconds);
    const auto attack = Number(object, path, "attack", 0.005f, 0.0f, kLongestSeconds);
    const auto release = Number(object, path, "release", 0.05f, 0.0f, kLongestSeconds);
    const auto gap = Number(object, path, "gap", 0.0f, 0.0f, kLongestSeconds);
    const auto volume = Number(object, path, "volume", 1.0f, 0.0f, 1.0f);
    // Tested once all the fields have been read, so a note with several mistakes gets them all
    // reported in one load.
    if (!wave || !from || !to || !seconds || !attack || !release || !gap || !volume) return std::nullopt;
    // The values go in by position, so their order has to follow ToneNote's own.
    note = {*wave, *from, *to, *seconds, *attack, *release, *gap, *volume};
    return note;
  }

  std::shared_ptr<const AudioClip> Sound(const json& object, const std::string& path, int sampleRate) {
    // The order of these tests matters: indexing a const JSON object with a key it lacks is not
    // allowed, so contains must come before object["notes"].
    if (!object.is_object() || !object.contains("notes") || !object["notes"].is_array() || object["notes"].empty()) {
      Fail(path, "expected an object with a non-empty list of \"notes\"");
      return nullptr;
    }
    const auto peak = Number(object, path, "peak", 0.9f, 0.0f, 1.0f);
    std::vector<ToneNote> notes;
    bool ok = peak.has_value();
    float seconds = 0.0f;
    for (std::size_t i = 0; i < object["notes"].size(); ++i) {
      const auto note = Note(object["notes"][i], path + "/notes/" + std::to_string(i));
      // One bad note spoils the sound, but the loop goes on so that the later notes are checked
      // too.
      ok = ok && note.has_value();
      if (note) {
        notes.push_back(*note);
        seconds += note->seconds + note->gapSeconds;
      }
    }
    // Each note passes its own limit alone, yet two notes of 40 s make 80 s and are refused here,
    // before any samples are rendered. The sum counts the gaps as well, including the one after
    // the last note. It is skipped when a note was bad, since the sum would then be incomplete.
    if (ok && seconds > kLongestSeconds) {
      Fail(path + "/notes", "the notes last " + Show(seconds) + " s, more than " + Show(kLongestSeconds) + " s");
      ok = false;
    }
    return ok ? ToneSynth::Render(notes, *peak, sampleRate) : nullptr;
  }

  // Shortens a number for messages. std::to_string writes six decimals, so 0.001 arrives as
  // "0.001000" and loses its zeros, and 60 goes from "60.000000" through "60." to "60". The
  // decimal point stops the trimming before it reaches the zeros of a whole number such as 20000.
  static std::string Show(float value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
  }

 private:
  const std::string& _file;
  std::vector<assets::AssetError>& _errors;
};

}  // namespace

SoundBank SoundBank::Load(const std::filesystem::path& file, const std::string& displayName,
                          std::vector<assets::AssetError>& outErrors) {
  assets::AssetError problem;
  const auto parsed = assets::JsonFile::Read(file, displayName, problem);
  if (!parsed) {
    // An unreadable file costs one error and gives a bank with no sounds and default settings,
    // which can be queried like any other.
    outErrors.push_back(problem);
    return {};
  }
  return FromJson(*parsed, displayName, outErrors);
}

SoundBank SoundBank::FromJson(const nlohmann::json& json, const std::string& displayName,
                              std::vector<assets::AssetError>& outErrors) {
  SoundBank bank;
  Reader reader(displayName, outErrors);
  if (!json.is_object()) {
    reader.Fail("", "expected an object with \"sounds\", \"events\" and \"music\"");
    return bank;
  }
  // Read first because the sounds below are rendered at this rate. A wrong value is reported and
  // the default used; a fraction is cut off, so 22050.5 becomes 22050.
  bank._sampleRate = static_cast<int>(reader.Number(json, "", "sampleRate", kDefaultSampleRate, 8000, 96000)
                                          .value_or(kDefaultSampleRate));
  bank._masterVolume = reader.Number(json, "", "masterVolume", 1.0f, 0.0f, 1.0f).value_or(1.0f);
  if (const auto sounds = json.find("sounds"); sounds != json.end()) {
    if (!sounds->is_object()) reader.Fail("/sounds", "expected an object of sound names to recipes");
    else
      for (const auto& [name, recipe] : sounds->items())
        if (auto clip = reader.Sound(recipe, "/sounds/" + name, bank._sampleRate)) bank._sounds.emplace(name, clip);
  }
  // Resolves a sound name against the bank, so it works just for sounds already stored above. A
  // sound whose recipe failed was not stored; an event naming it is therefore reported as well and
  // left out.
  const auto cueOf = [&](const nlohmann::json& entry, const std::string& path) -> std::optional<Cue> {
    if (!entry.is_object() || !entry.contains("sound") || !entry["sound"].is_string()) {
      reader.Fail(path, "expected {\"sound\": name, \"volume\": 0..1}");
      return std::nullopt;
    }
    const auto clip = bank.Sound(entry["sound"].get<std::string>());
    if (!clip) {
      reader.Fail(path + "/sound", "there is no sound " + entry["sound"].dump() + " under \"sounds\"");
      return std::nullopt;
    }
    const auto volume = reader.Number(entry, path, "volume", 1.0f, 0.0f, 1.0f);
    if (!volume) return std::nullopt;
    return Cue{clip, *volume};
  };
  if (const auto events = json.find("events"); events != json.end()) {
    if (!events->is_object()) reader.Fail("/events", "expected an object of event names to sounds");
    else
      for (const auto& [name, entry] : events->items())
        if (auto cue = cueOf(entry, "/events/" + name)) bank._events.emplace(name, *cue);
  }
  // Without usable music the cue keeps its null clip, which is what callers of Music() have to
  // expect.
  if (const auto music = json.find("music"); music != json.end())
    if (auto cue = cueOf(*music, "/music")) bank._music = *cue;
  return bank;
}

// The result points into the bank's own map and must not be used after the bank is gone.
const SoundBank::Cue* SoundBank::ForEvent(std::string_view event) const {
  const auto it = _events.find(event);
  return it == _events.end() ? nullptr : &it->second;
}

std::shared_ptr<const AudioClip> SoundBank::Sound(std::string_view name) const {
  const auto it = _sounds.find(name);
  return it == _sounds.end() ? nullptr : it->second;
}

}  // namespace engine::audio
