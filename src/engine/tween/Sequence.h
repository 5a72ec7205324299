#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "common/Curve.h"
#include "engine/tween/EaseType.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenId.h"

namespace engine::core {
class Tracked;
}

namespace engine::tween {

class SequenceState;

// A handle on a timeline made by TweenSystem::NewSequence. Steps play one after another;
// joined tweens run alongside the step before them.
//
// Life: the sequence starts by itself at the system's next update after it was made
// (advancing by that frame's time) and is discarded when its last step of its last
// repetition ends. Steps can only be added before that first update: later additions are
// refused with a warning in the log, and a refused tween stays a tween on its own, so it plays
// from the next update alongside the sequence.
class Sequence {
 public:
  Sequence() = default;

  // Waiting for its first update or playing; false once it has ended or was killed.
  bool IsActive() const;
  // Seconds of one repetition.
  float Duration() const;

  Sequence& AppendWait(float seconds);
  // The tween plays after the steps before it. A tween can belong to one sequence only, and
  // only before it has started on its own.
  Sequence& Append(const Tween& tween);
  // The tween starts together with the step added last, be it a tween, a wait or a call
  // (at 0 in an empty sequence).
  Sequence& Join(const Tween& tween);
  // Called when the timeline reaches this point.
  Sequence& AppendCall(std::function<void()> callback);

  // Ease over the whole sequence's normalised time (the steps keep their own eases on top);
  // linear unless set.
  Sequence& SetEase(EaseType ease);
  Sequence& SetEase(const common::Curve& curve);
  // Number of plays; -1 plays forever. Each repetition restarts from the state at the start.
  Sequence& SetLoops(int loops);
  Sequence& SetId(TweenId id);
  // Called when the last repetition ends.
  Sequence& OnComplete(std::function<void()> callback);
  // Killed quietly once `owner` (a scene object or a component) is destroyed.
  Sequence& SetLink(const core::Tracked& owner);

  // Stops at once, without completing, with every tween in it; targets stay where they are.
  void Kill();

  bool operator==(const Sequence& other) const {
    return _system == other._system && _index == other._index && _generation == other._generation;
  }

 private:
  friend class TweenSystem;
  Sequence(TweenSystem* system, std::weak_ptr<const int> life, std::uint32_t index, std::uint32_t generation)
      : _system(system), _life(std::move(life)), _index(index), _generation(generation) {}

  SequenceState* State() const;
  // The state only while steps may still be added; otherwise logs a warning that ends with `refused`.
  SequenceState* OpenState(const char* refused) const;
  Sequence& AddTween(const Tween& tween, bool join);

  TweenSystem* _system = nullptr;
  std::weak_ptr<const int> _life;
  std::uint32_t _index = 0;
  std::uint32_t _generation = 0;
};

}  // namespace engine::tween
