#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "common/Curve.h"
#include "common/Vec3.h"
#include "engine/tween/EaseType.h"
#include "engine/tween/TweenId.h"

namespace engine::core {
class Tracked;
}

namespace engine::tween {

class TweenSystem;
class TweenState;

// A handle on one tween made by the TweenSystem. Copies refer to the same tween. Once the
// tween has ended (played out, killed, its target destroyed) or the system is gone, the
// handle reads as inactive and its setters do nothing.
//
// A tween on its own starts at the system's next update after it was made (advancing by that
// frame's time), unless it was appended to a sequence before then.
class Tween {
 public:
  Tween() = default;

  // Waiting for its first update, playing, or inside a sequence that is still active.
  bool IsActive() const;

  // Ease over the tween's normalised time; new tweens take the system's default ease.
  Tween& SetEase(EaseType ease);
  // An authored curve from normalised time (0..1) to normalised progress.
  Tween& SetEase(const common::Curve& curve);
  Tween& SetId(TweenId id);
  // Starts from `value` (a position or scale; Euler degrees for rotations) instead of the
  // target's value at the first update. The target takes the value now.
  Tween& SetStart(const common::Vec3& value);
  // Number of plays; -1 plays forever. Each repetition restarts from the start value.
  // Ignored for a tween inside a sequence, which follows the sequence's loops.
  Tween& SetLoops(int loops);
  // Called when a tween on its own has played its last repetition; inside a sequence, each
  // time the sequence passes the tween's end.
  Tween& OnComplete(std::function<void()> callback);
  // Killed quietly once `owner` (a scene object or a component) is destroyed.
  Tween& SetLink(const core::Tracked& owner);

  // Stops at once without completing; the target stays where it is. Inside a sequence the
  // tween's step does nothing from then on while the sequence goes on.
  void Kill();

  bool operator==(const Tween& other) const {
    return _system == other._system && _index == other._index && _generation == other._generation;
  }

 private:
  friend class TweenSystem;
  friend class Sequence;
  Tween(TweenSystem* system, std::weak_ptr<const int> life, std::uint32_t index, std::uint32_t generation)
      : _system(system), _life(std::move(life)), _index(index), _generation(generation) {}

  TweenState* State() const;

  TweenSystem* _system = nullptr;
  std::weak_ptr<const int> _life;
  std::uint32_t _index = 0;
  std::uint32_t _generation = 0;
};

}  // namespace engine::tween
