#pragma once

#include <chrono>
#include <cstdint>

namespace engine::core {

// The world's time. In fixed mode (headless runs and tests) every frame lasts exactly the
// fixed step; in measured mode (the desktop game) a frame lasts the wall-clock time since the
// previous one, clamped to the maximum so a stall does not tunnel objects through triggers.
class FrameClock {
 public:
  static constexpr float kDefaultFixedStep = 1.0f / 60.0f;
  static constexpr float kDefaultMaxDelta = 0.1f;

  void UseFixedStep(float step) {
    _fixed = true;
    _fixedStep = step;
  }
  void UseMeasuredTime(float maxDelta = kDefaultMaxDelta) {
    _fixed = false;
    _maxDelta = maxDelta;
    _hasLastTick = false;
  }
  bool IsFixed() const { return _fixed; }
  float FixedStep() const { return _fixedStep; }

  // Starts a new frame.
  void Advance();

  // Seconds the current frame stands for.
  float DeltaTime() const { return _delta; }
  // Seconds since the world started, at the current frame.
  double Now() const { return _now; }
  // Frames started so far; the first frame is 1.
  std::int64_t FrameCount() const { return _frame; }

 private:
  bool _fixed = true;
  float _fixedStep = kDefaultFixedStep;
  float _maxDelta = kDefaultMaxDelta;
  float _delta = 0.0f;
  double _now = 0.0;
  std::int64_t _frame = 0;
  bool _hasLastTick = false;
  std::chrono::steady_clock::time_point _lastTick;
};

}  // namespace engine::core
