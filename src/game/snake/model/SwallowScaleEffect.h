#pragma once

#include "common/INodesScaleEffect.h"

namespace game::snake::model {

// The long plateau that a swallowed snake makes along the swallower's body: full thickness
// 1 + `scale` over the swallowed snake's relative length, with linear ramps of a quarter of
// half that length on both sides. It enters at the head and completes only once its rear
// ramp has left the tail, so it leaves the body gradually. The first 2 % of the body (the
// head end) never thickens.
class SwallowScaleEffect : public common::INodesScaleEffect {
 public:
  // Ramp width as a share of half the plateau length.
  static constexpr float SCALE_SMOOTH_PERCENT = 0.25f;

  // `snakeLength` is the swallowed snake's length relative to the swallower's.
  SwallowScaleEffect(float speed, float scale, float snakeLength);

  bool IsComplete() const override { return _isComplete; }
  void UpdateTime(float timeStep) override;
  float GetEffectScale(float relativelyPosition) override;
  void GetEffectScales(std::span<const float> relativePositions, std::span<float> scales) override;
  void SetActive(bool isActive) override { _isActive = isActive; }
  // Where the centre of the plateau is along the body now (0 head, 1 tail; outside while it enters or leaves).
  float Place() const { return _startPosition + _speed * _workTime; }

 private:
  // Positions below this never thicken: they lie inside the head.
  static constexpr float HEAD_SHARE = 0.02f;

  // The thickness at `relativelyPosition` for the plateau [low, high] with ramps of `ramp`.
  float ScaleIn(float relativelyPosition, float low, float high, float ramp) const;

  float _workTime = 0.0f;
  float _speed;
  float _scale;
  float _effectLength;   // half the plateau's length
  float _startPosition;  // the front ramp starts at the head
  bool _isActive = true;
  bool _isComplete = false;
};

}  // namespace game::snake::model
