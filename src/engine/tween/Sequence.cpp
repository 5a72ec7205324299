/*
 * Builds a timeline of tweens, waits and callbacks through a handle whose calls chain. State()
 * looks the sequence up again on each call, so once it has ended the setters do nothing. Adding a
 * step goes through OpenState(), which also demands the Pending phase, so the timeline is fixed
 * once playback starts, while ease, loops, id, link and completion can still be changed.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"

namespace engine::tween {

SequenceState* Sequence::State() const {
  if (_system == nullptr || _life.expired()) return nullptr;
  SequenceState* state = _system->FindSequence(*this);
  // A state that is found but finished or killed counts as gone, so callers need only test for
  // null.
  return state != nullptr && state->IsActive() ? state : nullptr;
}

namespace {
// Composed on the stack: levels with head-scale triggers log this mid-level, every few frames.
void WarnRefused(const char* why, const char* refused) {
  char text[256];
  const int length = std::snprintf(text, sizeof text, "%s%s", why, refused);
  if (length < 0) return;
  // snprintf() returns the length the whole text would have had: for 300, min(300, 255) keeps the
  // view inside the buffer.
  core::Log::Warning(std::string_view(text, std::min(static_cast<std::size_t>(length), sizeof text - 1)));
}
}  // namespace

SequenceState* Sequence::OpenState(const char* refused) const {
  SequenceState* state = State();
  if (state == nullptr) {
    WarnRefused("The tween sequence has ended or was killed: ", refused);
    return nullptr;
  }
  if (state->phase != PlayPhase::Pending) {
    WarnRefused("The tween sequence has already started: ", refused);
    return nullptr;
  }
  return state;
}

bool Sequence::IsActive() const { return State() != nullptr; }

float Sequence::Duration() const {
  const SequenceState* state = State();
  return state != nullptr ? state->duration : 0.0f;
}

Sequence& Sequence::AppendWait(float seconds) {
  if (SequenceState* state = OpenState("the appended wait is ignored")) {
    // A Join() after a wait starts together with the wait, not after it. Negative waits count as
    // zero, so the timeline never shrinks.
    state->lastStepAt = state->appendAt;
    state->appendAt += std::max(seconds, 0.0f);
    state->duration = std::max(state->duration, state->appendAt);
  }
  return *this;
}

Sequence& Sequence::Append(const Tween& tween) { return AddTween(tween, false); }

Sequence& Sequence::Join(const Tween& tween) { return AddTween(tween, true); }

Sequence& Sequence::AddTween(const Tween& tween, bool join) {
  SequenceState* state = OpenState("the appended tween is refused and plays on its own");
  if (state == nullptr) return *this;
  TweenState* added = tween.State();
  // A nested tween is no longer Pending, so it cannot end up in two sequences. The system must
  // match because the step stores only an index and a generation.
  if (added == nullptr || added->phase != PlayPhase::Pending || tween._system != _system) {
    core::Log::Warning("A tween that has ended, is playing or belongs to a sequence cannot be appended to another sequence");
    return *this;
  }
  added->phase = PlayPhase::Nested;
  SequenceState::Step step;
  step.start = join ? state->lastStepAt : state->appendAt;
  step.duration = added->duration;
  step.tween = {tween._index, tween._generation};
  state->steps.push_back(std::move(step));
  state->lastStepAt = state->steps.back().start;
  // From 0, appending 2 s moves appendAt to 2; joining 3 s starts at 0 and moves it to 3; joining
  // 1 s leaves it at 3, where the next append starts.
  state->appendAt = std::max(state->appendAt, state->lastStepAt + added->duration);
  state->duration = std::max(state->duration, state->appendAt);
  return *this;
}

Sequence& Sequence::AppendCall(std::function<void()> callback) {
  if (SequenceState* state = OpenState("the appended callback is ignored")) {
    SequenceState::Step step;
    step.isCallback = true;
    step.start = state->appendAt;
    step.callback = std::move(callback);
    state->steps.push_back(std::move(step));
    // A callback takes no time, so appendAt stays, but a following Join() starts at the callback's
    // moment.
    state->lastStepAt = state->appendAt;
  }
  return *this;
}

Sequence& Sequence::SetEase(EaseType ease) {
  if (SequenceState* state = State()) state->ease.Use(ease);
  return *this;
}

Sequence& Sequence::SetEase(const common::Curve& curve) {
  if (SequenceState* state = State()) state->ease.Use(curve);
  return *this;
}

Sequence& Sequence::SetLoops(int loops) {
  // Any negative count becomes -1, which means forever, and 0 becomes 1.
  if (SequenceState* state = State()) state->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
  return *this;
}

Sequence& Sequence::SetId(TweenId id) {
  if (SequenceState* state = State()) state->id = id;
  return *this;
}

Sequence& Sequence::OnComplete(std::function<void()> callback) {
  if (SequenceState* state = State()) state->onComplete = std::move(callback);
  return *this;
}

Sequence& Sequence::SetLink(const core::Tracked& owner) {
  if (SequenceState* state = State()) {
    state->link.Reset(const_cast<core::Tracked*>(&owner));
    // LinkLost() needs this flag to tell a lost owner from a sequence that never had one.
    state->linked = true;
  }
  return *this;
}

void Sequence::Kill() {
  if (SequenceState* state = State()) _system->KillSequence(*state);
}

}  // namespace engine::tween
