#include "game/snake/model/SwallowScaleEffect.h"

#include "common/MathRules.h"

namespace game::snake::model {

SwallowScaleEffect::SwallowScaleEffect(float speed, float scale, float snakeLength)
    : _speed(speed),
      _scale(scale),
      _effectLength(snakeLength * 0.5f),
      _startPosition(-(_effectLength + _effectLength * SCALE_SMOOTH_PERCENT)) {}

void SwallowScaleEffect::UpdateTime(float timeStep) {
  if (_isActive) _workTime += timeStep;
}

float SwallowScaleEffect::GetEffectScale(float relativelyPosition) {
  const float position = _startPosition + _speed * _workTime;
  const float ramp = _effectLength * SCALE_SMOOTH_PERCENT;
  // Done once the rear ramp has passed the tail; the value below is unaffected.
  if (position > _effectLength + 1.0f + ramp) _isComplete = true;

  if (relativelyPosition < HEAD_SHARE) return 1.0f;

  const float low = position - _effectLength;
  const float high = position + _effectLength;
  if (relativelyPosition >= low && relativelyPosition <= high) return 1.0f + _scale;
  if (relativelyPosition >= low - ramp && relativelyPosition < low)
    return 1.0f + _scale * common::InverseLerp(low - ramp, low, relativelyPosition);
  if (relativelyPosition > high && relativelyPosition <= high + ramp)
    return 1.0f + _scale * common::InverseLerp(high + ramp, high, relativelyPosition);
  return 1.0f;
}

}  // namespace game::snake::model
