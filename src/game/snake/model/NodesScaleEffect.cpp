/*
 * Turns elapsed time into a thickness factor per node. UpdateTime advances the clock while the
 * effect is active, and GetEffectScales places the window for that time and fills the scales.
 * Completion is noted when scales are read, not when time advances.
 */
#include "game/snake/model/NodesScaleEffect.h"

#include <algorithm>
#include <cmath>

namespace game::snake::model {

NodesScaleEffect::NodesScaleEffect(float speed, float maxScale, float effectDistance)
    : _speed(speed), _maxScale(maxScale), _effectDistance(effectDistance), _startPosition(effectDistance * -0.5f) {}

void NodesScaleEffect::UpdateTime(float timeStep) {
  if (_isActive) _workTime += timeStep;
}

float NodesScaleEffect::GetEffectScale(float relativelyPosition) {
  float scale = 1.0f;
  GetEffectScales({&relativelyPosition, 1}, {&scale, 1});
  return scale;
}

void NodesScaleEffect::GetEffectScales(std::span<const float> relativePositions, std::span<float> scales) {
  const std::size_t count = relativePositions.size();
  if (count == 0) return;
  if (_isComplete) {
    std::fill_n(scales.begin(), count, 1.0f);
    return;
  }

  const float position = _startPosition + _speed * _workTime;
  const float half = _effectDistance * 0.5f;
  const float low = position - half;
  const float high = position + half;
  if (position >= 1.0f) {
    // Completes on the first position past the tail, which still sees the unclamped window;
    // every later one reads an effect that is over.
    _isComplete = true;
    // Only the first entry still sees the window, with its centre held at 1; the rest get 1, just
    // as separate GetEffectScale calls in the same order would.
    scales[0] = ScaleIn(relativePositions[0], low, high, 1.0f);
    std::fill_n(scales.begin() + 1, count - 1, 1.0f);
    return;
  }
  for (std::size_t i = 0; i < count; ++i) scales[i] = ScaleIn(relativePositions[i], low, high, position);
}

float NodesScaleEffect::ScaleIn(float relativelyPosition, float low, float high, float centre) const {
  if (relativelyPosition < low || relativelyPosition > high) return 1.0f;
  // With _effectDistance 0.2 and _maxScale 0.5, a node 0.05 from the centre gets (1 - 0.25 * 2) *
  // 0.5 + 1 = 1.25.
  return (1.0f - (std::fabs(relativelyPosition - centre) / _effectDistance) * 2.0f) * _maxScale + 1.0f;
}

}  // namespace game::snake::model
