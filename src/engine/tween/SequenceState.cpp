/*
 * Moves a timeline between two eased times by applying the tweens and calling the callbacks that
 * lie between them. PlayTo picks the direction and remembers the new position; Rewind prepares the
 * next repetition. The tweens live in the caller's pool and are looked up by reference on each
 * pass, so one that is no longer Nested is passed over.
 */
#include "engine/tween/SequenceState.h"

#include <limits>

#include "common/MathRules.h"
#include "engine/tween/GuardedCall.h"

namespace engine::tween {

namespace {

float LocalTime(const SequenceState::Step& step, float position) {
  // A zero-length step jumps from 0 to 1 at its start, which also avoids dividing by zero.
  // Otherwise a step from 2 lasting 4 reads 0.25 at position 3.
  if (step.duration <= 0.0f) return position >= step.start ? 1.0f : 0.0f;
  return common::Clamp01((position - step.start) / step.duration);
}

}  // namespace

bool SequenceState::PlayTo(float target, SlotPool<TweenState>& tweens) {
  // Minus infinity lets steps that start and end at 0 play on a first pass; a previous position of
  // 0 would skip them as already over.
  const float previous = fresh ? -std::numeric_limits<float>::infinity() : position;
  position = target;
  fresh = false;
  return target >= previous ? PlayForward(previous, target, tweens) : PlayBackward(previous, target, tweens);
}

bool SequenceState::PlayForward(float previous, float target, SlotPool<TweenState>& tweens) {
  for (std::size_t i = 0; i < steps.size(); ++i) {
    Step& step = steps[i];
    const float end = step.start + step.duration;
    if (step.start > target || end <= previous) continue;
    if (step.isCallback) {
      if (step.start <= previous) continue;
      GuardedCall(step.callback);
      if (phase != PlayPhase::Playing) return false;
      continue;
    }
    TweenState* tween = tweens.Find(step.tween);
    if (tween == nullptr || tween->phase != PlayPhase::Nested) continue;  // killed on its own
    if ((!tween->started && !tween->Begin()) || !tween->ApplyAt(LocalTime(step, target))) {
      End(PlayPhase::Killed, tweens);
      return false;
    }
    // Steps that ended at or before previous were skipped above, so this end is reported once per
    // forward crossing.
    if (end <= target && tween->onComplete) {
      GuardedCall(tween->onComplete);
      if (phase != PlayPhase::Playing) return false;
    }
  }
  return true;
}

bool SequenceState::PlayBackward(float previous, float target, SlotPool<TweenState>& tweens) {
  for (std::size_t i = steps.size(); i-- > 0;) {
    Step& step = steps[i];
    if (step.isCallback || step.start >= previous || step.start + step.duration < target) continue;
    TweenState* tween = tweens.Find(step.tween);
    if (tween == nullptr || tween->phase != PlayPhase::Nested || !tween->started) continue;
    if (!tween->ApplyAt(LocalTime(step, target))) {
      End(PlayPhase::Killed, tweens);
      return false;
    }
  }
  return true;
}

bool SequenceState::Rewind(SlotPool<TweenState>& tweens) {
  // Later tweens go first, so when two drive the same property the earlier one's start value is
  // written last and stays.
  for (std::size_t i = steps.size(); i-- > 0;) {
    if (steps[i].isCallback) continue;
    TweenState* tween = tweens.Find(steps[i].tween);
    if (tween == nullptr || tween->phase != PlayPhase::Nested || !tween->started) continue;
    if (!tween->ApplyStart()) {
      End(PlayPhase::Killed, tweens);
      return false;
    }
  }
  position = 0.0f;
  fresh = true;
  return true;
}

void SequenceState::End(PlayPhase endPhase, SlotPool<TweenState>& tweens) {
  phase = endPhase;
  for (const Step& step : steps) {
    if (step.isCallback) continue;
    if (TweenState* tween = tweens.Find(step.tween); tween != nullptr && tween->phase == PlayPhase::Nested)
      tween->phase = endPhase;
  }
}

void SequenceState::Reset() {
  ResetPlayable();
  steps.clear();
  appendAt = 0.0f;
  lastStepAt = 0.0f;
  duration = 0.0f;
  ease.Use(EaseType::Linear);
  position = 0.0f;
  fresh = true;
}

}  // namespace engine::tween
