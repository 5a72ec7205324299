/*
 * Steps the world's time by one frame, using a constant or a measured length.
 */
#include "engine/core/FrameClock.h"

#include <algorithm>

namespace engine::core {

void FrameClock::Advance() {
  if (_fixed) {
    _delta = _fixedStep;
  } else {
    const auto tick = std::chrono::steady_clock::now();
    // The first measured frame has no earlier tick, so it borrows the fixed step.
    const float measured = _hasLastTick ? std::chrono::duration<float>(tick - _lastTick).count() : _fixedStep;
    _delta = std::clamp(measured, 0.0f, _maxDelta);
    _lastTick = tick;
    _hasLastTick = true;
  }
  _now += static_cast<double>(_delta);
  ++_frame;
}

}  // namespace engine::core
