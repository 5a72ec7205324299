#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/tween/PlayableState.h"
#include "engine/tween/SlotPool.h"
#include "engine/tween/TweenEase.h"
#include "engine/tween/TweenState.h"

namespace engine::tween {

// A timeline of tweens and callbacks. Steps are kept in the order they were added, which is
// also the order of their start times (appends go to the end, joins start with the step
// before them), so one pass in that order plays them forward.
class SequenceState : public PlayableState {
 public:
  struct Step {
    bool isCallback = false;
    float start = 0.0f;
    float duration = 0.0f;
    SlotPool<TweenState>::Ref tween;
    std::function<void()> callback;
  };

  std::vector<Step> steps;
  float appendAt = 0.0f;     // where the next appended step starts
  float lastStepAt = 0.0f;   // where the last added step starts; joins start there
  float duration = 0.0f;
  TweenEase ease;            // over the whole sequence's normalised time; linear unless set
  float position = 0.0f;     // eased time last played to
  bool fresh = true;         // nothing played since the start of this repetition

  // Plays from the last position to `target` (eased seconds): tweens crossed are applied and
  // callbacks passed are called, in step order (reverse order when going back). False when
  // the sequence got killed meanwhile, by a callback or because a target was destroyed.
  bool PlayTo(float target, SlotPool<TweenState>& tweens);
  // Puts every tween that has begun back at its start value, last step first, ready for
  // the next repetition. False when a target was destroyed.
  bool Rewind(SlotPool<TweenState>& tweens);

  // Marks the sequence and the tweens it owns as ended with `phase` (Finished or Killed).
  void End(PlayPhase endPhase, SlotPool<TweenState>& tweens);

  void Reset();

 private:
  bool PlayForward(float previous, float target, SlotPool<TweenState>& tweens);
  bool PlayBackward(float previous, float target, SlotPool<TweenState>& tweens);
};

}  // namespace engine::tween
