/*
 * Makes tweens and sequences in pooled slots and advances them once per update. A new one waits in
 * _pending, moves to _playing at the next update, and is advanced there by AdvanceRoot, which
 * handles repetitions for both sorts. Killing or finishing changes the phase and raises _anyEnded;
 * the slot itself is given back later, by RemoveEnded after the loop or by StartPending if it
 * never started. Tweens nested in a sequence have no entry in _playing and are released together
 * with their sequence.
 */
#include "engine/tween/TweenSystem.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/GuardedCall.h"

namespace engine::tween {

namespace {
// Room for what a level plays at once (a gate scales each of its parts, the head scales at
// each trigger), so that making a tween or a sequence in a frame allocates nothing.
constexpr std::size_t kTweenRoom = 64;
constexpr std::size_t kSequenceRoom = 32;
constexpr std::size_t kSequenceSteps = 16;
constexpr std::size_t kCurveKeys = 8;
}  // namespace

TweenSystem::TweenSystem(core::World& world) : _world(world) {
  _tweens.Reserve(kTweenRoom, [](TweenState& tween) { tween.ease.ReserveCurve(kCurveKeys); });
  _sequences.Reserve(kSequenceRoom, [](SequenceState& sequence) {
    sequence.steps.reserve(kSequenceSteps);
    sequence.ease.ReserveCurve(kCurveKeys);
  });
  // Tweens and sequences share these lists, so each gets room for 64 + 32 = 96 entries. _starting
  // needs it too, because it trades buffers with _pending.
  for (std::vector<Entry>* list : {&_pending, &_playing, &_starting}) list->reserve(kTweenRoom + kSequenceRoom);
}

TweenSystem::~TweenSystem() = default;

Tween TweenSystem::MoveLocal(core::Transform& target, const common::Vec3& to, float duration) {
  return MakeTween(target, TweenKind::LocalPosition, to, duration);
}

Tween TweenSystem::MoveWorld(core::Transform& target, const common::Vec3& to, float duration) {
  return MakeTween(target, TweenKind::WorldPosition, to, duration);
}

Tween TweenSystem::ScaleLocal(core::Transform& target, const common::Vec3& to, float duration) {
  return MakeTween(target, TweenKind::LocalScale, to, duration);
}

Tween TweenSystem::RotateLocal(core::Transform& target, const common::Vec3& eulerDegrees, float duration,
                               RotateMode mode) {
  Tween made = MakeTween(target, TweenKind::LocalRotation, eulerDegrees, duration);
  // The slot was acquired a moment ago, so this lookup cannot come back null.
  FindTween(made)->rotateMode = mode;
  return made;
}

Tween TweenSystem::MakeTween(core::Transform& target, TweenKind kind, const common::Vec3& to, float duration) {
  const SlotRef ref = _tweens.Acquire();
  TweenState& tween = *_tweens.Find(ref);
  tween.kind = kind;
  tween.target.Reset(&target.Object());
  tween.to = to;
  // A negative or NaN duration fails the comparison and becomes 0, which plays straight to the end
  // value.
  tween.duration = duration > 0.0f ? duration : 0.0f;
  tween.ease.Use(_defaultEase);
  // Waiting until the next update leaves the caller time to configure the tween or put it into a
  // sequence.
  _pending.push_back({false, ref});
  return Tween(this, _life, ref.index, ref.generation);
}

Sequence TweenSystem::NewSequence() {
  const SlotRef ref = _sequences.Acquire();
  _pending.push_back({true, ref});
  return Sequence(this, _life, ref.index, ref.generation);
}

TweenState* TweenSystem::FindTween(const Tween& handle) { return _tweens.Find({handle._index, handle._generation}); }

SequenceState* TweenSystem::FindSequence(const Sequence& handle) {
  return _sequences.Find({handle._index, handle._generation});
}

// Only marks the tween. Its slot stays occupied for now, so a kill from inside a callback leaves
// the state that is being advanced in place.
void TweenSystem::KillTween(TweenState& tween) {
  _anyEnded = true;
  if (tween.IsActive()) tween.phase = PlayPhase::Killed;
}

void TweenSystem::KillSequence(SequenceState& sequence) {
  _anyEnded = true;
  if (sequence.IsActive()) sequence.End(PlayPhase::Killed, _tweens);
}

int TweenSystem::KillById(TweenId id) {
  if (!id.IsSet()) return 0;
  int killed = 0;
  // Sequences go first: ending one also ends its nested tweens, so the pass below does not count
  // them again. A sequence and two of its tweens sharing the id count as 1.
  _sequences.ForEachUsed([&](SequenceState& sequence, SlotRef) {
    if (sequence.id == id && sequence.IsActive()) {
      KillSequence(sequence);
      ++killed;
    }
  });
  _tweens.ForEachUsed([&](TweenState& tween, SlotRef) {
    if (tween.id == id && tween.IsActive()) {
      KillTween(tween);
      ++killed;
    }
  });
  return killed;
}

void TweenSystem::KillAll() {
  _sequences.ForEachUsed([&](SequenceState& sequence, SlotRef) { KillSequence(sequence); });
  _tweens.ForEachUsed([&](TweenState& tween, SlotRef) { KillTween(tween); });
}

std::size_t TweenSystem::ActiveCount() const {
  std::size_t count = 0;
  for (const Entry& entry : _pending) count += IsEntryActive(entry) ? 1 : 0;
  for (const Entry& entry : _playing) count += IsEntryActive(entry) ? 1 : 0;
  return count;
}

bool TweenSystem::IsEntryActive(const Entry& entry) const {
  if (entry.isSequence) {
    const SequenceState* sequence = _sequences.Find(entry.ref);
    return sequence != nullptr && sequence->IsActive();
  }
  const TweenState* tween = _tweens.Find(entry.ref);
  // A nested tween does not count as active here, unlike in its handle: its sequence's entry
  // stands for it.
  return tween != nullptr && (tween->phase == PlayPhase::Pending || tween->phase == PlayPhase::Playing);
}

void TweenSystem::RunStage(core::FrameStage) { Update(_world.DeltaTime()); }

void TweenSystem::Update(float deltaTime) {
  // Runs before the loop so that new entries advance by this frame's time already.
  StartPending();
  // Index loop: callbacks may make new tweens, which wait in _pending for the next update.
  const std::size_t count = _playing.size();
  for (std::size_t i = 0; i < count; ++i) Advance(_playing[i], deltaTime);
  // Removal waits until the loop is over, since it compacts _playing and frees slots the loop may
  // still refer to.
  if (_anyEnded) RemoveEnded();
}

void TweenSystem::StartPending() {
  _starting.swap(_pending);
  for (const Entry& entry : _starting) {
    if (entry.isSequence) {
      SequenceState* sequence = _sequences.Find(entry.ref);
      if (sequence == nullptr) continue;
      if (sequence->phase != PlayPhase::Pending) {
        // Killed before its first update, so it never reaches _playing and RemoveEnded would not
        // find it. This also frees its tweens; their own entries in this list then fail the
        // generation check and are skipped.
        Release(entry);
        continue;
      }
      sequence->phase = PlayPhase::Playing;
      _playing.push_back(entry);
      continue;
    }
    TweenState* tween = _tweens.Find(entry.ref);
    if (tween == nullptr || tween->phase == PlayPhase::Nested) continue;  // its sequence owns it
    if (tween->phase != PlayPhase::Pending) {
      Release(entry);
      continue;
    }
    tween->phase = PlayPhase::Playing;
    _playing.push_back(entry);
  }
  _starting.clear();
}

void TweenSystem::Advance(const Entry& entry, float deltaTime) {
  if (entry.isSequence) {
    SequenceState* sequence = _sequences.Find(entry.ref);
    // A callback run earlier in this same update may have killed it.
    if (sequence == nullptr || sequence->phase != PlayPhase::Playing) return;
    if (sequence->LinkLost()) {
      KillSequence(*sequence);
      return;
    }
    if (AdvanceSequence(*sequence, deltaTime) != Outcome::Finished) return;
    _anyEnded = true;
    // Ended before the callback runs, so inside it the handle already reads as inactive.
    sequence->End(PlayPhase::Finished, _tweens);
    // Moved out: the callback may touch the handle of the sequence it completes.
    const std::function<void()> onComplete = std::move(sequence->onComplete);
    GuardedCall(onComplete);
    return;
  }
  TweenState* tween = _tweens.Find(entry.ref);
  if (tween == nullptr || tween->phase != PlayPhase::Playing) return;
  if (tween->LinkLost()) {
    KillTween(*tween);
    return;
  }
  const Outcome outcome = AdvanceTween(*tween, deltaTime);
  if (outcome == Outcome::Playing) return;
  _anyEnded = true;
  // AdvanceTween has set the phase already, and a killed tween does not report completion.
  if (outcome == Outcome::Killed) return;
  tween->phase = PlayPhase::Finished;
  const std::function<void()> onComplete = std::move(tween->onComplete);
  GuardedCall(onComplete);
}

TweenSystem::Outcome TweenSystem::AdvanceTween(TweenState& tween, float deltaTime) {
  const float duration = tween.duration;
  const auto playTo = [&](float elapsed) {
    if (!tween.started && !tween.Begin()) return false;
    // A zero-length tween has no fraction to compute and goes straight to its end.
    return tween.ApplyAt(duration > 0.0f ? elapsed / duration : 1.0f);
  };
  const auto rewind = [&] { return tween.ApplyStart(); };
  const Outcome outcome = AdvanceRoot(tween, deltaTime, duration, playTo, rewind);
  if (outcome == Outcome::Killed) tween.phase = PlayPhase::Killed;
  return outcome;
}

TweenSystem::Outcome TweenSystem::AdvanceSequence(SequenceState& sequence, float deltaTime) {
  const float duration = sequence.duration;
  const auto playTo = [&](float elapsed) {
    // The ease bends the timeline's clock: with a duration of 4, an eased progress of 0.25 plays
    // to second 1. An ease that dips makes this time run backwards, which PlayTo handles.
    const float eased = duration > 0.0f ? duration * sequence.ease.Apply(elapsed / duration) : 0.0f;
    return sequence.PlayTo(eased, _tweens);
  };
  const auto rewind = [&] { return sequence.Rewind(_tweens); };
  const Outcome outcome = AdvanceRoot(sequence, deltaTime, duration, playTo, rewind);
  if (outcome == Outcome::Killed) KillSequence(sequence);
  return outcome;
}

// Plays `deltaTime` more seconds of a top-level tween or sequence, through as many
// repetitions as that time covers. playTo(elapsed) shows the state at `elapsed` seconds into
// the repetition and rewind() puts the state back at the start; both return false once the
// root got killed.
template <class Root, class PlayTo, class Rewind>
TweenSystem::Outcome TweenSystem::AdvanceRoot(Root& root, float deltaTime, float duration, PlayTo&& playTo,
                                              Rewind&& rewind) {
  // Negative or NaN frame time counts as 0, so elapsed time never runs backwards.
  float remaining = deltaTime > 0.0f ? deltaTime : 0.0f;
  for (int repetition = 0;; ++repetition) {
    const float elapsed = root.elapsed + remaining;
    if (elapsed < duration) {
      root.elapsed = elapsed;
      return playTo(elapsed) ? Outcome::Playing : Outcome::Killed;
    }
    // Time beyond the end carries over. With a duration of 0.5 and a step of 1.2 from 0, two
    // repetitions complete and the third is shown at 0.2, if the loops and the repetition limit
    // allow it.
    remaining = elapsed - duration;
    root.elapsed = duration;
    // The exact end is played before rewinding, so steps and callbacks near the end are not lost
    // when a frame jumps over it.
    if (!playTo(duration)) return Outcome::Killed;
    ++root.completedLoops;
    // Tested before the rewind, so the last repetition leaves its targets at the end state.
    if (root.LastLoopDone()) return Outcome::Finished;
    if (!rewind()) return Outcome::Killed;
    root.elapsed = 0.0f;
    // A zero-length repetition plays once per update.
    if (duration <= 0.0f || repetition + 1 >= kMaxRepetitionsPerUpdate) return Outcome::Playing;
  }
}

void TweenSystem::RemoveEnded() {
  _anyEnded = false;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < _playing.size(); ++i) {
    const Entry entry = _playing[i];
    if (IsEntryActive(entry)) {
      // Active entries slide down over ended ones and keep their order: A, ended, C becomes A, C.
      _playing[kept++] = entry;
    } else {
      Release(entry);
    }
  }
  _playing.resize(kept);
}

void TweenSystem::Release(const Entry& entry) {
  if (!entry.isSequence) {
    // The pool releases by index alone, so the generation is checked first; otherwise a stale
    // entry could free a slot that now holds another tween.
    if (_tweens.Find(entry.ref) != nullptr) _tweens.Release(entry.ref.index);
    return;
  }
  SequenceState* sequence = _sequences.Find(entry.ref);
  if (sequence == nullptr) return;
  // Must come before the sequence's own release, which resets it and clears the steps that refer
  // to these tweens.
  for (const SequenceState::Step& step : sequence->steps)
    if (!step.isCallback && _tweens.Find(step.tween) != nullptr) _tweens.Release(step.tween.index);
  _sequences.Release(entry.ref.index);
}

}  // namespace engine::tween
