#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/Quat.h"
#include "common/Vec3.h"
#include "engine/animation/AnimationControllerAsset.h"
#include "engine/assets/FieldList.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

namespace engine::animation {

// Plays an animation controller asset on its object: keeps the parameter values, the current
// state and its time, animates the local placement of the object and its children from the
// state's clip, and calls the clip's events by name on the components of its object.
//
// The AnimationSystem advances every switched-on controller once per frame, at
// FrameStage::Animation (after the per-frame callbacks, so parameters set in OnFrame are
// seen in the same frame): first the transitions are tried (at most one is taken), then the
// state's time advances by delta time x Speed() x the state's speed, the pose is applied and
// the events passed are called. Track paths are looked up below the object once, at the
// first step after an asset is set; a path that finds nothing is warned about and skipped.
//
// Editor-set fields: "controller", the resource path of the controller asset, and "speed".
class AnimationController : public core::Component {
 public:
  static void DescribeFields(assets::FieldList<AnimationController>& f);

  // The key of a parameter or state name (32-bit FNV-1a). Compute it once and keep it.
  static constexpr int HashName(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
      hash ^= static_cast<std::uint8_t>(c);
      hash *= 16777619u;
    }
    return static_cast<int>(hash);
  }

  AnimationController() = default;

  // Takes the asset (shared: many controllers play one asset) and enters its default state,
  // with every parameter at its default value. nullptr stops animating.
  void SetController(std::shared_ptr<const AnimationControllerAsset> asset);
  const std::shared_ptr<const AnimationControllerAsset>& Controller() const { return _asset; }

  // A trigger stays set until a transition that tests it is taken (or ResetTrigger).
  void SetTrigger(int hash);
  void ResetTrigger(int hash);
  void SetBool(int hash, bool value);
  bool GetBool(int hash) const;
  bool HasParameter(int hash) const;

  // Playback speed, a factor on time for every state; 1 unless changed.
  float Speed() const { return _speed; }
  void SetSpeed(float speed) { _speed = speed; }

  // The current state: its name ("" without an asset), whether it has the hashed name, and
  // seconds since it was entered (already scaled by the speeds).
  const std::string& CurrentStateName() const;
  bool IsInState(int stateHash) const;
  double StateTime() const { return _stateTime; }

  // One step of `deltaTime` seconds; the AnimationSystem calls it every frame.
  void Advance(float deltaTime);

 protected:
  // Registers with the world's AnimationSystem and enters the default state of the asset
  // set in the template, if any.
  void OnCreated() override;

 private:
  struct Binding {
    core::Handle<core::SceneObject> object;  // absent when the path found nothing
    // The last rotation track value turned into a rotation: held poses (a closed jaw) sample
    // the same angles frame after frame. `applied` is that rotation as the transform stores it.
    bool hasRotation = false;
    common::Vec3 eulerValue;
    common::Quat rotation;
    common::Quat applied;
  };

  static void ApplyRotation(Binding& binding, core::Transform& transform, const common::Vec3& degrees);

  int ParameterIndex(int hash) const;
  void WarnUnknownParameter(int hash) const;
  void SetValue(int index, bool value);
  void EnterState(int state);
  bool TryTransitions();
  bool ConditionsHold(const TransitionDefinition& transition) const;
  void TakeTransition(const TransitionDefinition& transition);
  void BindTracks();
  void ApplyPose(const AnimationClip& clip, int clipIndex, float clipTime);
  void FireEvents(const AnimationClip& clip, double from, double to);
  void CallEvent(const AnimationClip& clip, const ClipEvent& event);

  std::shared_ptr<const AnimationControllerAsset> _asset;
  std::vector<char> _values;                  // per parameter
  std::vector<std::vector<Binding>> _bindings;  // per clip, per track
  // Per clip: AnimationClip::HoldsOnePose, so its pose is applied without working out the
  // clip time (a looping clip's is a floating-point remainder).
  std::vector<char> _clipHoldsPose;
  // Per state: the transitions that can leave it (from it or from any state), in the asset's
  // order, so a frame tries only those.
  std::vector<std::vector<int>> _transitionsFrom;
  // Per state: whether a transition that can leave it waits for an exit time, so that its
  // answer depends on the state's time and not only on the parameters.
  std::vector<char> _exitTimedFrom;
  // Moves whenever a parameter's value does. While the state and this stay as they were when
  // no transition could be taken, and none waits for an exit time, none can be taken now.
  unsigned _valuesVersion = 0;
  int _quietState = -1;
  unsigned _quietValues = 0;
  bool _bound = false;
  int _state = -1;
  double _stateTime = 0.0;
  bool _stateFresh = true;  // events at time 0 of the state are still due
  float _speed = 1.0f;
  mutable std::vector<int> _warnedHashes;
};

}  // namespace engine::animation
