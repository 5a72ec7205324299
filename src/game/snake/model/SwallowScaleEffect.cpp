/*
 * Moves a thickness bump along a body whose positions run from 0 at the head to 1 at the tail.
 * UpdateTime only advances a clock; each query derives the bump's place from it, and a non-empty
 * query is also what marks the effect complete.
 */
#include "game/snake/model/SwallowScaleEffect.h"

#include "common/MathRules.h"

namespace game::snake::model {

// A `snakeLength` of 0.4 gives a half length of 0.2, a ramp of 0.05 and a start of -0.25, so the
// front ramp's tip begins at 0.
SwallowScaleEffect::SwallowScaleEffect(float speed, float scale, float snakeLength)
    : _speed(speed),
      _scale(scale),
      _effectLength(snakeLength * 0.5f),
      _startPosition(-(_effectLength + _effectLength * SCALE_SMOOTH_PERCENT)) {}

void SwallowScaleEffect::UpdateTime(float timeStep) {
  // Inactive only freezes the bump: queries still return its thickness where it stopped.
  if (_isActive) _workTime += timeStep;
}

float SwallowScaleEffect::GetEffectScale(float relativelyPosition) {
  float scale = 1.0f;
  GetEffectScales({&relativelyPosition, 1}, {&scale, 1});
  return scale;
}

void SwallowScaleEffect::GetEffectScales(std::span<const float> relativePositions, std::span<float> scales) {
  if (relativePositions.empty()) return;
  const float position = _startPosition + _speed * _workTime;
  const float ramp = _effectLength * SCALE_SMOOTH_PERCENT;
  // Done once the rear ramp has passed the tail; the values below are unaffected.
  if (position > _effectLength + 1.0f + ramp) _isComplete = true;

  const float low = position - _effectLength;
  const float high = position + _effectLength;
  for (std::size_t i = 0; i < relativePositions.size(); ++i) scales[i] = ScaleIn(relativePositions[i], low, high, ramp);
}

float SwallowScaleEffect::ScaleIn(float relativelyPosition, float low, float high, float ramp) const {
  if (relativelyPosition < HEAD_SHARE) return 1.0f;
  if (relativelyPosition >= low && relativelyPosition <= high) return 1.0f + _scale;
  if (relativelyPosition >= low - ramp && relativelyPosition < low)
    return 1.0f + _scale * common::InverseLerp(low - ramp, low, relativelyPosition);
  // Swapped ends make the ramp fall towards the tail. A zero ramp never gets here, so InverseLerp
  // has no equal ends.
  if (relativelyPosition > high && relativelyPosition <= high + ramp)
    return 1.0f + _scale * common::InverseLerp(high + ramp, high, relativelyPosition);
  return 1.0f;
}

}  // namespace game::snake::model
