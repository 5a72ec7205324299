#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/animation/AnimationClip.h"
#include "engine/assets/AssetError.h"

namespace engine::animation {

enum class ParameterKind { Trigger, Bool };

struct ParameterDefinition {
  std::string name;
  int hash = 0;
  ParameterKind kind = ParameterKind::Bool;
  bool defaultValue = false;
};

// Holds when the parameter has `expected` (a trigger condition expects it set).
struct TransitionCondition {
  int parameter = 0;  // index into the parameters
  bool expected = true;
};

// A move from one state (or from any state) to another: taken when every condition holds
// and, with an exit time, once the state has played that many clip lengths (1 = one play).
// Taking it consumes the triggers it tested.
struct TransitionDefinition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;
  int to = 0;
  std::vector<TransitionCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 0.0f;
};

struct StateDefinition {
  std::string name;
  int hash = 0;
  int clip = -1;  // index into the clips; -1 for a state that animates nothing
  float speed = 1.0f;
};

// The data of an animation controller: parameters, clips, states and transitions, read from
// a JSON data file:
//   {
//     "parameters": [ { "name": "IsOpen", "type": "bool", "default": false },
//                     { "name": "Fail", "type": "trigger" } ],
//     "clips": [ { "name": "Open", "length": 0.3, "loop": false,
//                  "tracks": [ { "path": "Jaw", "property": "localRotation",
//                                "keys": [ { "time": 0, "value": [0, 0, 0] },
//                                          { "time": 0.3, "value": [40, 0, 0] } ] } ],
//                  "events": [ { "time": 0.3, "method": "Opened" } ] } ],
//     "states": [ { "name": "Idle" }, { "name": "Open", "clip": "Open", "speed": 1 } ],
//     "defaultState": "Idle",               (the first state when absent)
//     "transitions": [ { "from": "Idle", "to": "Open",
//                        "conditions": [ { "parameter": "IsOpen", "value": true } ] },
//                      { "from": "*", "to": "Idle", "conditions": [ { "parameter": "Fail" } ] },
//                      { "from": "Open", "to": "Idle", "exitTime": 1 } ]
//   }
// Track properties are "localPosition", "localRotation" (Euler degrees) and "localScale";
// "from": "*" means any state. Transitions are tried in file order, those from any state first.
class AnimationControllerAsset {
 public:
  std::vector<ParameterDefinition> parameters;
  std::vector<AnimationClip> clips;
  std::vector<StateDefinition> states;
  std::vector<TransitionDefinition> transitions;
  int defaultState = 0;

  // Reads the data; on any problem returns nullptr and adds one entry per problem to
  // `errors`, naming `file`, the JSON path and what is wrong.
  static std::shared_ptr<const AnimationControllerAsset> FromJson(const nlohmann::json& json, std::string_view file,
                                                                  std::vector<assets::AssetError>& errors);
  // Reads a file (comments allowed); a missing or malformed file is reported the same way.
  static std::shared_ptr<const AnimationControllerAsset> Load(const std::filesystem::path& file,
                                                              std::vector<assets::AssetError>& errors);

  // The same, with each problem as its message line ("file: /path: problem").
  static std::shared_ptr<const AnimationControllerAsset> FromJson(const nlohmann::json& json, std::string_view file,
                                                                  std::vector<std::string>& errors);
  static std::shared_ptr<const AnimationControllerAsset> Load(const std::filesystem::path& file,
                                                              std::vector<std::string>& errors);

  int FindParameter(int hash) const;
  int FindState(std::string_view name) const;
};

}  // namespace engine::animation
