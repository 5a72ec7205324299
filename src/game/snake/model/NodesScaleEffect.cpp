#include "game/snake/model/NodesScaleEffect.h"

#include <cmath>

namespace game::snake::model {

NodesScaleEffect::NodesScaleEffect(float speed, float maxScale, float effectDistance)
    : _speed(speed), _maxScale(maxScale), _effectDistance(effectDistance), _startPosition(effectDistance * -0.5f) {}

void NodesScaleEffect::UpdateTime(float timeStep) {
  if (_isActive) _workTime += timeStep;
}

float NodesScaleEffect::GetEffectScale(float relativelyPosition) {
  if (_isComplete) return 1.0f;

  const float position = _startPosition + _speed * _workTime;
  const float half = _effectDistance * 0.5f;
  float centre = position;
  if (position >= 1.0f) {
    // Completes on the first call past the tail; this call still uses the unclamped window.
    _isComplete = true;
    centre = 1.0f;
  }

  if (relativelyPosition < position - half || relativelyPosition > position + half) return 1.0f;
  return (1.0f - (std::fabs(relativelyPosition - centre) / _effectDistance) * 2.0f) * _maxScale + 1.0f;
}

}  // namespace game::snake::model
