/*
 * Turns a controller's JSON document into a finished asset, or into a list of the problems found
 * in it. Load reads and parses the text and hands it to FromJson, which runs one AssetReader
 * through four passes: parameters, clips, states, transitions. The order matters, because states
 * look up clips, and transitions look up states and parameters, by name and store the index. The
 * passes fill one shared asset and carry on after an error, so FromJson checks the reader at the
 * end and drops the incomplete result.
 */
#include "engine/animation/AnimationControllerAsset.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimationController.h"

namespace engine::animation {

namespace {

using nlohmann::json;

// Reads one asset, collecting every problem with its JSON path instead of stopping at the first.
class AssetReader {
 public:
  // Copies the file name but keeps only a reference to the error list, so the list must outlive
  // the reader.
  AssetReader(std::string_view file, std::vector<assets::AssetError>& errors) : _file(file), _errors(errors) {}

  bool Failed() const { return _failed; }

  // Marks the whole read as failed as well as adding the entry. An empty path stands for the
  // document root, so a root without "states" is reported at "/".
  void Error(const std::string& path, const std::string& problem) {
    _failed = true;
    _errors.push_back({_file, path.empty() ? "/" : path, problem});
  }

  // The result points into the document and is valid only while that lives unchanged. Null means
  // the key is absent, which is an error only when `required`.
  const json* Member(const json& object, const std::string& path, const char* key, bool required) {
    const auto it = object.find(key);
    if (it != object.end()) return &*it;
    if (required) Error(path, std::string("missing \"") + key + "\"");
    return nullptr;
  }

  // Null covers a missing key and a wrong type alike. A wrong type is reported even for an
  // optional key, so callers can skip on null without reporting anything themselves.
  const json* Array(const json& object, const std::string& path, const char* key, bool required) {
    const json* value = Member(object, path, key, required);
    if (value == nullptr) return nullptr;
    if (!value->is_array()) {
      Error(path + "/" + key, "expected an array");
      return nullptr;
    }
    return value;
  }

  // Writes `out` only on success, so the caller's default survives an absent key or a wrong type.
  // Number and Bool follow the same rule.
  bool String(const json& object, const std::string& path, const char* key, std::string& out, bool required) {
    const json* value = Member(object, path, key, required);
    if (value == nullptr) return false;
    if (!value->is_string()) {
      Error(path + "/" + key, "expected a string");
      return false;
    }
    out = value->get<std::string>();
    return true;
  }

  bool Number(const json& object, const std::string& path, const char* key, float& out, bool required) {
    const json* value = Member(object, path, key, required);
    if (value == nullptr) return false;
    if (!value->is_number()) {
      Error(path + "/" + key, "expected a number");
      return false;
    }
    out = value->get<float>();
    return true;
  }

  // Absence gives false without an error; a caller that needs the key must check the result, as
  // ReadCondition does.
  bool Bool(const json& object, const std::string& path, const char* key, bool& out) {
    const json* value = Member(object, path, key, false);
    if (value == nullptr) return false;
    if (!value->is_boolean()) {
      Error(path + "/" + key, "expected true or false");
      return false;
    }
    out = value->get<bool>();
    return true;
  }

  bool Vector(const json& value, const std::string& path, common::Vec3& out) {
    // Shape and element types are settled before the elements are read by index. [40, 0, 0]
    // passes, while [40, 0] gives one error for the whole value.
    if (!value.is_array() || value.size() != 3 || !std::all_of(value.begin(), value.end(), [](const json& v) {
          return v.is_number();
        })) {
      Error(path, "expected an array of three numbers");
      return false;
    }
    out = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
    return true;
  }

  bool Object(const json& value, const std::string& path) {
    if (value.is_object()) return true;
    Error(path, "expected an object");
    return false;
  }

 private:
  std::string _file;
  std::vector<assets::AssetError>& _errors;
  // Set by this reader's own errors, so entries already in the shared list do not count.
  bool _failed = false;
};

// At("", "clips", 2) gives "/clips/2"; passing that back with "events" and 0 gives
// "/clips/2/events/0".
std::string At(const std::string& path, const char* key, std::size_t index) {
  return path + "/" + key + "/" + std::to_string(index);
}

void ReadParameters(AssetReader& reader, const json& root, AnimationControllerAsset& asset) {
  const json* list = reader.Array(root, "", "parameters", false);
  if (list == nullptr) return;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const json& item = (*list)[i];
    const std::string path = At("", "parameters", i);
    if (!reader.Object(item, path)) continue;
    ParameterDefinition parameter;
    std::string type;
    if (!reader.String(item, path, "name", parameter.name, true)) continue;
    reader.String(item, path, "type", type, true);
    // A missing type was already reported by String and leaves `type` empty, so the last branch
    // adds no second error for it.
    if (type == "trigger") {
      parameter.kind = ParameterKind::Trigger;
    } else if (type == "bool") {
      parameter.kind = ParameterKind::Bool;
      reader.Bool(item, path, "default", parameter.defaultValue);
    } else if (!type.empty()) {
      reader.Error(path + "/type", "unknown parameter type \"" + type + "\" (expected \"trigger\" or \"bool\")");
    }
    parameter.hash = AnimationController::HashName(parameter.name);
    // Runs before the push, so a parameter is not compared with itself. The comparison is by hash,
    // so two different names with the same hash are refused too.
    if (asset.FindParameter(parameter.hash) >= 0) reader.Error(path + "/name", "duplicate parameter \"" + parameter.name + "\"");
    asset.parameters.push_back(std::move(parameter));
  }
}

// Leaves `out` untouched for an unknown name. ReadTrack goes on regardless, so problems in the
// keys are reported in the same run.
bool ReadProperty(AssetReader& reader, const std::string& text, const std::string& path, ClipProperty& out) {
  if (text == "localPosition") {
    out = ClipProperty::LocalPosition;
  } else if (text == "localRotation") {
    out = ClipProperty::LocalRotation;
  } else if (text == "localScale") {
    out = ClipProperty::LocalScale;
  } else {
    reader.Error(path, "unknown property \"" + text + "\" (expected \"localPosition\", \"localRotation\" or \"localScale\")");
    return false;
  }
  return true;
}

void ReadTrack(AssetReader& reader, const json& item, const std::string& path, AnimationClip& clip) {
  if (!reader.Object(item, path)) return;
  ClipTrack track;
  reader.String(item, path, "path", track.path, false);
  std::string property;
  if (reader.String(item, path, "property", property, true)) ReadProperty(reader, property, path + "/property", track.property);
  if (const json* keys = reader.Array(item, path, "keys", true)) {
    for (std::size_t k = 0; k < keys->size(); ++k) {
      const json& key = (*keys)[k];
      const std::string keyPath = At(path, "keys", k);
      if (!reader.Object(key, keyPath)) continue;
      ClipKey parsed;
      reader.Number(key, keyPath, "time", parsed.time, true);
      if (const json* value = reader.Member(key, keyPath, "value", true)) reader.Vector(*value, keyPath + "/value", parsed.value);
      track.keys.push_back(parsed);
    }
    // Entries that are not objects were skipped above, so a list holding nothing else ends up here
    // too.
    if (track.keys.empty()) reader.Error(path + "/keys", "a track needs at least one key");
  }
  // Keys may stand in any order in the file. The sort is stable, so times 0.3, 0, 0.3 become 0,
  // 0.3, 0.3 with the two equal keys still in file order.
  std::stable_sort(track.keys.begin(), track.keys.end(), [](const ClipKey& a, const ClipKey& b) { return a.time < b.time; });
  clip.tracks.push_back(std::move(track));
}

void ReadClips(AssetReader& reader, const json& root, AnimationControllerAsset& asset) {
  const json* list = reader.Array(root, "", "clips", false);
  if (list == nullptr) return;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const json& item = (*list)[i];
    const std::string path = At("", "clips", i);
    if (!reader.Object(item, path)) continue;
    AnimationClip clip;
    reader.String(item, path, "name", clip.name, true);
    if (reader.Number(item, path, "length", clip.length, true) && clip.length < 0.0f)
      reader.Error(path + "/length", "the length cannot be negative");
    reader.Bool(item, path, "loop", clip.loop);
    if (const json* tracks = reader.Array(item, path, "tracks", false))
      for (std::size_t t = 0; t < tracks->size(); ++t) ReadTrack(reader, (*tracks)[t], At(path, "tracks", t), clip);
    if (const json* events = reader.Array(item, path, "events", false)) {
      for (std::size_t e = 0; e < events->size(); ++e) {
        const json& event = (*events)[e];
        const std::string eventPath = At(path, "events", e);
        if (!reader.Object(event, eventPath)) continue;
        ClipEvent parsed;
        reader.Number(event, eventPath, "time", parsed.time, true);
        reader.String(event, eventPath, "method", parsed.method, true);
        clip.events.push_back(std::move(parsed));
      }
    }
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    // Compares with the clips read before this one. The clip is then added even if it had errors,
    // so a state naming it does not get a misleading "no clip named" error.
    for (const AnimationClip& other : asset.clips)
      if (other.name == clip.name) reader.Error(path + "/name", "duplicate clip \"" + clip.name + "\"");
    asset.clips.push_back(std::move(clip));
  }
}

// The -1 for no match equals the StateDefinition value for a state without a clip, so the caller
// has to report a failed lookup itself.
int FindClip(const AnimationControllerAsset& asset, std::string_view name) {
  for (std::size_t i = 0; i < asset.clips.size(); ++i)
    if (asset.clips[i].name == name) return static_cast<int>(i);
  return -1;
}

void ReadStates(AssetReader& reader, const json& root, AnimationControllerAsset& asset) {
  const json* list = reader.Array(root, "", "states", true);
  if (list == nullptr) return;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const json& item = (*list)[i];
    const std::string path = At("", "states", i);
    if (!reader.Object(item, path)) continue;
    StateDefinition state;
    if (!reader.String(item, path, "name", state.name, true)) continue;
    state.hash = AnimationController::HashName(state.name);
    std::string clip;
    if (reader.String(item, path, "clip", clip, false)) {
      state.clip = FindClip(asset, clip);
      if (state.clip < 0) reader.Error(path + "/clip", "no clip named \"" + clip + "\"");
    }
    reader.Number(item, path, "speed", state.speed, false);
    if (asset.FindState(state.name) >= 0) reader.Error(path + "/name", "duplicate state \"" + state.name + "\"");
    asset.states.push_back(std::move(state));
  }
  // Also reached when the entries were all skipped, but not when "states" itself is missing, which
  // Array has already reported.
  if (asset.states.empty()) reader.Error("/states", "a controller needs at least one state");
  // Looked up after the loop, so it may name a state anywhere in the list. When absent, the index
  // stays 0, the first state.
  std::string defaultState;
  if (reader.String(root, "", "defaultState", defaultState, false)) {
    asset.defaultState = asset.FindState(defaultState);
    if (asset.defaultState < 0) reader.Error("/defaultState", "no state named \"" + defaultState + "\"");
  }
}

// Resolves the parameter name to an index and adds the condition to `transition`. An unknown
// parameter ends the call early, because -1 cannot index the parameter list.
void ReadCondition(AssetReader& reader, const json& item, const std::string& path, const AnimationControllerAsset& asset,
                   TransitionDefinition& transition) {
  if (!reader.Object(item, path)) return;
  std::string name;
  if (!reader.String(item, path, "parameter", name, true)) return;
  TransitionCondition condition;
  condition.parameter = asset.FindParameter(AnimationController::HashName(name));
  if (condition.parameter < 0) {
    reader.Error(path + "/parameter", "no parameter named \"" + name + "\"");
    return;
  }
  const bool isTrigger = asset.parameters[condition.parameter].kind == ParameterKind::Trigger;
  // Bool is called first so that "value" is read for triggers too. A trigger may leave it out and
  // keeps the default true; a bool parameter must state it.
  if (!reader.Bool(item, path, "value", condition.expected) && !isTrigger)
    reader.Error(path, "a bool condition needs \"value\"");
  if (isTrigger && !condition.expected) reader.Error(path + "/value", "a trigger condition can only test that it is set");
  transition.conditions.push_back(condition);
}

void ReadTransitions(AssetReader& reader, const json& root, AnimationControllerAsset& asset) {
  const json* list = reader.Array(root, "", "transitions", false);
  if (list == nullptr) return;
  // Any-state transitions are collected apart so they can go first while each group keeps its file
  // order. Idle to Open, * to Idle, Open to Idle is stored as * to Idle, Idle to Open, Open to
  // Idle.
  std::vector<TransitionDefinition> fromAny;
  std::vector<TransitionDefinition> fromState;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const json& item = (*list)[i];
    const std::string path = At("", "transitions", i);
    if (!reader.Object(item, path)) continue;
    TransitionDefinition transition;
    std::string from;
    std::string to;
    // "*" skips the lookup and leaves `from` at kAnyState. A failed lookup yields the same -1, so
    // the error recorded here is what stops a misspelt state from passing as any state.
    if (reader.String(item, path, "from", from, true) && from != "*") {
      transition.from = asset.FindState(from);
      if (transition.from < 0) reader.Error(path + "/from", "no state named \"" + from + "\"");
    }
    if (reader.String(item, path, "to", to, true)) {
      transition.to = asset.FindState(to);
      if (transition.to < 0) reader.Error(path + "/to", "no state named \"" + to + "\"");
    }
    if (const json* conditions = reader.Array(item, path, "conditions", false))
      for (std::size_t c = 0; c < conditions->size(); ++c)
        ReadCondition(reader, (*conditions)[c], At(path, "conditions", c), asset, transition);
    // Presence is kept apart from the value, so an explicit "exitTime": 0 counts as an exit time
    // and satisfies the check below.
    transition.hasExitTime = reader.Number(item, path, "exitTime", transition.exitTime, false);
    if (transition.conditions.empty() && !transition.hasExitTime)
      reader.Error(path, "a transition needs conditions or an exit time");
    (transition.from == TransitionDefinition::kAnyState ? fromAny : fromState).push_back(std::move(transition));
  }
  asset.transitions = std::move(fromAny);
  asset.transitions.insert(asset.transitions.end(), fromState.begin(), fromState.end());
}

}  // namespace

// Appends to `errors` without clearing it. A root that is not an object ends the read at once,
// before the passes look up keys in it.
std::shared_ptr<const AnimationControllerAsset> AnimationControllerAsset::FromJson(
    const nlohmann::json& json, std::string_view file, std::vector<assets::AssetError>& errors) {
  AssetReader reader(file, errors);
  if (!reader.Object(json, "")) return nullptr;
  auto asset = std::make_shared<AnimationControllerAsset>();
  ReadParameters(reader, json, *asset);
  ReadClips(reader, json, *asset);
  ReadStates(reader, json, *asset);
  ReadTransitions(reader, json, *asset);
  if (reader.Failed()) return nullptr;
  return asset;
}

std::shared_ptr<const AnimationControllerAsset> AnimationControllerAsset::Load(
    const std::filesystem::path& file, std::vector<assets::AssetError>& errors) {
  const std::string source = file.generic_string();
  std::ifstream in(file);
  if (!in) {
    errors.push_back({source, "", "cannot open the file"});
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json parsed;
  try {
    // The arguments after the text mean no callback, throw on bad syntax and ignore comments. The
    // catch below relies on the throwing.
    parsed = nlohmann::json::parse(text.str(), nullptr, true, true);
  } catch (const nlohmann::json::parse_error& e) {
    errors.push_back({source, "", std::string("not valid JSON: ") + e.what()});
    return nullptr;
  }
  return FromJson(parsed, source, errors);
}

namespace {

void AppendMessages(const std::vector<assets::AssetError>& errors, std::vector<std::string>& messages) {
  for (const assets::AssetError& error : errors) messages.push_back(error.Message());
}

}  // namespace

// The type of `found` selects the overload that does the work. A successful read leaves it empty,
// so `errors` then gains nothing.
std::shared_ptr<const AnimationControllerAsset> AnimationControllerAsset::FromJson(const nlohmann::json& json,
                                                                                   std::string_view file,
                                                                                   std::vector<std::string>& errors) {
  std::vector<assets::AssetError> found;
  auto asset = FromJson(json, file, found);
  AppendMessages(found, errors);
  return asset;
}

// Goes through the other Load, so failures to open or parse become message lines too.
std::shared_ptr<const AnimationControllerAsset> AnimationControllerAsset::Load(const std::filesystem::path& file,
                                                                               std::vector<std::string>& errors) {
  std::vector<assets::AssetError> found;
  auto asset = Load(file, found);
  AppendMessages(found, errors);
  return asset;
}

// Conditions store the returned index, so the parameters must keep their order once transitions
// have been read.
int AnimationControllerAsset::FindParameter(int hash) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].hash == hash) return static_cast<int>(i);
  return -1;
}

// Compares names, not the stored hashes. The -1 for no match equals kAnyState, so callers must
// check for it.
int AnimationControllerAsset::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace engine::animation
