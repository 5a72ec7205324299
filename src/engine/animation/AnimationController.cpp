/*
 * Runs a state machine over a shared, read-only asset and writes the sampled poses to scene
 * objects. SetController drops what was derived from the previous asset, and the next Advance
 * rebuilds the lookup tables through BindTracks before anything indexes them. Parameter changes
 * pass through SetValue, whose version counter lets TryTransitions skip a search that would fail
 * again. Event handlers may change the state or the asset in the middle of a step, so FireEvents
 * checks both after each call.
 */
#include "engine/animation/AnimationController.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "common/BitwiseEqual.h"
#include "common/Quat.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine::animation {

namespace {
// CurrentStateName returns a reference, so the empty name needs an object that outlives the call.
const std::string kNoState;
// At most this many repetitions of a looping clip call their events in one step.
constexpr int kMaxEventLoopsPerStep = 16;
}  // namespace

void AnimationController::DescribeFields(assets::FieldList<AnimationController>& f) {
  f.Field("controller", &AnimationController::_asset).Field("speed", &AnimationController::_speed);
}

void AnimationController::OnCreated() {
  GetWorld().System<AnimationSystem>().Register(*this);
  // The template sets only the asset field and leaves _state at -1. A state of 0 or more means
  // SetController has already run, and running it again would throw away the state and its time.
  if (_asset != nullptr && _state < 0) SetController(_asset);
}

void AnimationController::SetController(std::shared_ptr<const AnimationControllerAsset> asset) {
  _asset = std::move(asset);
  _values.clear();
  _bindings.clear();
  _bound = false;
  // Stays at -1 when the asset is null or has no states, which makes Advance return at once.
  _state = -1;
  // Forgets the last fruitless search, which was about the previous asset's states and
  // transitions.
  _quietState = -1;
  ++_valuesVersion;
  if (_asset == nullptr || _asset->states.empty()) return;
  // _values keeps the order of the asset's parameters, so one index serves both lists and the
  // transition conditions.
  for (const ParameterDefinition& parameter : _asset->parameters) _values.push_back(parameter.defaultValue ? 1 : 0);
  EnterState(_asset->defaultState);
}

// Gives -1 after a warning for an unknown key, and for any key while no asset is set; callers must
// test the sign before indexing _values.
int AnimationController::ParameterIndex(int hash) const {
  const int index = _asset != nullptr ? _asset->FindParameter(hash) : -1;
  if (index < 0) WarnUnknownParameter(hash);
  return index;
}

void AnimationController::WarnUnknownParameter(int hash) const {
  // Once per name: parameters are often set every frame.
  if (std::find(_warnedHashes.begin(), _warnedHashes.end(), hash) != _warnedHashes.end()) return;
  _warnedHashes.push_back(hash);
  core::Log::Warning("The animation controller on \"" + Object().Name() + "\" has no parameter with key " +
                     std::to_string(hash));
}

void AnimationController::SetValue(int index, bool value) {
  const char stored = value ? 1 : 0;
  // Setting the same value again leaves the version alone, so a SetBool repeated every frame does
  // not restart the transition search.
  if (_values[index] == stored) return;
  _values[index] = stored;
  ++_valuesVersion;
}

// Stored just like a bool, without a check of the parameter's kind; the difference is that
// TakeTransition clears a trigger.
void AnimationController::SetTrigger(int hash) {
  if (const int index = ParameterIndex(hash); index >= 0) SetValue(index, true);
}

void AnimationController::ResetTrigger(int hash) {
  if (const int index = ParameterIndex(hash); index >= 0) SetValue(index, false);
}

void AnimationController::SetBool(int hash, bool value) {
  if (const int index = ParameterIndex(hash); index >= 0) SetValue(index, value);
}

// An unknown parameter reads as false.
bool AnimationController::GetBool(int hash) const {
  const int index = ParameterIndex(hash);
  return index >= 0 && _values[index] != 0;
}

// Does not warn, so it suits asking whether an asset has a parameter before setting it.
bool AnimationController::HasParameter(int hash) const { return _asset != nullptr && _asset->FindParameter(hash) >= 0; }

const std::string& AnimationController::CurrentStateName() const {
  return _state >= 0 ? _asset->states[_state].name : kNoState;
}

bool AnimationController::IsInState(int stateHash) const {
  return _state >= 0 && _asset->states[_state].hash == stateHash;
}

void AnimationController::EnterState(int state) {
  _state = state;
  _stateTime = 0.0;
  // Lets the next step include events at time 0, also when a state is entered again from itself.
  _stateFresh = true;
}

void AnimationController::Advance(float deltaTime) {
  if (_state < 0) return;
  if (!_bound) BindTracks();
  TryTransitions();
  // Looked up only after TryTransitions, which may have changed _state; a newly entered state thus
  // advances and is posed in the same step.
  const StateDefinition& state = _asset->states[_state];
  // The event window leaves out its start, so starting at 0 would miss an event at time 0; minus
  // infinity lets it in.
  const double from = _stateFresh ? -std::numeric_limits<double>::infinity() : _stateTime;
  _stateTime += static_cast<double>(deltaTime) * _speed * state.speed;
  _stateFresh = false;
  if (state.clip < 0) return;
  const AnimationClip& clip = _asset->clips[state.clip];
  ApplyPose(clip, state.clip, _clipHoldsPose[state.clip] ? 0.0f : clip.ClipTime(_stateTime));
  // Time that stands still or runs backwards calls no events. A fresh state is the exception: even
  // a zero step calls its events at time 0.
  if (_stateTime > from && !clip.events.empty()) {
    const std::shared_ptr<const AnimationControllerAsset> playing = _asset;  // an event may swap the asset
    FireEvents(clip, from, _stateTime);
  }
}

bool AnimationController::TryTransitions() {
  if (_state == _quietState && _valuesVersion == _quietValues) return false;
  // The first transition that passes wins, so the order in the asset is the priority.
  for (const int index : _transitionsFrom[_state]) {
    const TransitionDefinition& transition = _asset->transitions[index];
    // A transition from any state into the current one would restart it every frame.
    if (transition.from == TransitionDefinition::kAnyState && transition.to == _state && transition.conditions.empty())
      continue;
    if (!ConditionsHold(transition)) continue;
    TakeTransition(transition);
    return true;
  }
  if (!_exitTimedFrom[_state]) {
    _quietState = _state;
    _quietValues = _valuesVersion;
  }
  return false;
}

bool AnimationController::ConditionsHold(const TransitionDefinition& transition) const {
  for (const TransitionCondition& condition : transition.conditions)
    if ((_values[condition.parameter] != 0) != condition.expected) return false;
  // Conditions must all hold; a transition with neither conditions nor an exit time passes at
  // once.
  if (!transition.hasExitTime) return true;
  const StateDefinition& state = _asset->states[_state];
  const float length = state.clip >= 0 ? _asset->clips[state.clip].length : 0.0f;
  // Exit time is a fraction of the clip length measured on unwrapped state time: with a 2 s clip,
  // 0.75 passes from 1.5 s, and 1.5 from 3 s, halfway through the second repetition of a loop. A
  // state without a clip, or with an empty one, does not wait.
  return length <= 0.0f || _stateTime / length >= transition.exitTime;
}

void AnimationController::TakeTransition(const TransitionDefinition& transition) {
  // Only the triggers this transition tests are used up; bools and other triggers keep their
  // values.
  for (const TransitionCondition& condition : transition.conditions)
    if (_asset->parameters[condition.parameter].kind == ParameterKind::Trigger) SetValue(condition.parameter, false);
  EnterState(transition.to);
}

// Builds the tables that Advance and its helpers index by clip, track and state. It runs once per
// SetController, so children added or renamed later are not looked up again.
void AnimationController::BindTracks() {
  _bound = true;
  _bindings.resize(_asset->clips.size());
  _clipHoldsPose.resize(_asset->clips.size());
  _transitionsFrom.assign(_asset->states.size(), {});
  _exitTimedFrom.assign(_asset->states.size(), 0);
  // Going through the transitions in the outer loop keeps the asset's order in each state's list:
  // if transition 0 is from any state and 1 is from state 2, state 2 gets {0, 1} and the others
  // {0}.
  for (std::size_t t = 0; t < _asset->transitions.size(); ++t) {
    const int from = _asset->transitions[t].from;
    for (std::size_t state = 0; state < _asset->states.size(); ++state) {
      if (from != TransitionDefinition::kAnyState && from != static_cast<int>(state)) continue;
      _transitionsFrom[state].push_back(static_cast<int>(t));
      if (_asset->transitions[t].hasExitTime) _exitTimedFrom[state] = 1;
    }
  }
  for (std::size_t c = 0; c < _asset->clips.size(); ++c) {
    const AnimationClip& clip = _asset->clips[c];
    _bindings[c].resize(clip.tracks.size());
    _clipHoldsPose[c] = clip.HoldsOnePose() ? 1 : 0;
    for (std::size_t t = 0; t < clip.tracks.size(); ++t) {
      const std::string& path = clip.tracks[t].path;
      core::SceneObject* target = path.empty() ? &Object() : Object().FindChild(path);
      if (target == nullptr)
        core::Log::Warning("Animation clip \"" + clip.name + "\" on \"" + Object().Name() + "\": no child at \"" +
                           path + "\"");
      // A missing target is stored too, so bindings stay in step with the clip's tracks and
      // ApplyPose skips it.
      _bindings[c][t].object.Reset(target);
    }
  }
}

void AnimationController::ApplyPose(const AnimationClip& clip, int clipIndex, float clipTime) {
  std::vector<Binding>& bindings = _bindings[clipIndex];
  // Tracks are applied in order, so if two drive the same property of one object the later one
  // wins.
  for (std::size_t t = 0; t < clip.tracks.size(); ++t) {
    core::SceneObject* target = bindings[t].object.Get();
    if (target == nullptr) continue;
    const ClipTrack& track = clip.tracks[t];
    const common::Vec3 value = track.Sample(clipTime);
    core::Transform& transform = target->GetTransform();
    switch (track.property) {
      case ClipProperty::LocalPosition:
        transform.SetLocalPosition(value);
        break;
      case ClipProperty::LocalRotation:
        ApplyRotation(bindings[t], transform, value);
        break;
      case ClipProperty::LocalScale:
        transform.SetLocalScale(value);
        break;
    }
  }
}

void AnimationController::ApplyRotation(Binding& binding, core::Transform& transform, const common::Vec3& degrees) {
  // The conversion from angles runs only when the sampled angles differ from the last ones; the
  // flag covers the first call, when nothing is cached.
  if (!binding.hasRotation || !common::BitwiseEqual(binding.eulerValue, degrees)) {
    binding.hasRotation = true;
    binding.eulerValue = degrees;
    binding.rotation = common::Quat::Euler(degrees);
    binding.applied = binding.rotation.Normalized();
  }
  // Setting what the transform already holds would only mark it and its children moved.
  if (common::BitwiseEqual(transform.LocalRotation(), binding.applied)) return;
  transform.SetLocalRotation(binding.rotation);
}

// Calls the events whose times lie in (from, to] of the state's time, repetition by repetition
// for a looping clip; a non-looping clip has its events once.
void AnimationController::FireEvents(const AnimationClip& clip, double from, double to) {
  if (clip.events.empty()) return;
  const int state = _state;
  // Advance holds a shared pointer to this asset during the call, so a new asset cannot reuse its
  // address and the comparison after each event is reliable.
  const AnimationControllerAsset* playing = _asset.get();
  const double length = clip.length;
  const bool repeats = clip.loop && length > 0.0;
  // With length 2, a step from 3.5 to 4.5 covers repetitions 1 and 2. A fresh state starts at
  // minus infinity and so begins at repetition 0.
  const double firstLoop = repeats && from > 0.0 ? std::floor(from / length) : 0.0;
  // Events beyond the cap are dropped, not postponed, because the next step starts from the full
  // new time.
  const double lastLoop = repeats ? std::min(std::floor(to / length), firstLoop + kMaxEventLoopsPerStep) : 0.0;
  for (double loop = firstLoop; loop <= lastLoop; loop += 1.0) {
    for (const ClipEvent& event : clip.events) {
      // An event placed after the clip's end counts as being at the end, so it stays within its
      // own repetition: 2.5 in a 2 s clip becomes 2.
      const double at = loop * length + std::min(static_cast<double>(event.time), length);
      // One step's end is the next step's start, so an event exactly on the boundary is called
      // once, by the earlier step.
      if (at <= from || at > to) continue;
      CallEvent(clip, event);
      if (_state != state || _asset.get() != playing) return;  // an event changed what plays
    }
  }
}

// Calls the method on every component that has it and currently receives frame callbacks, not just
// on the first.
void AnimationController::CallEvent(const AnimationClip& clip, const ClipEvent& event) {
  bool received = false;
  const auto& components = Object().Components();
  // Indexing with a fresh size each turn holds no iterator across the handler, which may change
  // the component list.
  for (std::size_t i = 0; i < components.size(); ++i) {
    core::Component& component = *components[i];
    if (!component.ReceivesFrameCallbacks() || !component.HasMethod(event.method)) continue;
    // Set before the call, so a handler that fails still counts as a receiver.
    received = true;
    core::World::Guarded(component, "Animation event", [&] { component.InvokeMethod(event.method); });
  }
  if (!received)
    core::Log::Warning("Animation event \"" + event.method + "\" of clip \"" + clip.name + "\" on \"" +
                       Object().Name() + "\" has no receiver");
}

}  // namespace engine::animation
